#pragma once
// A small scene for tests of the runner world: a main camera, the sun, a sky
// material, a catalogue with a few simple models, a capturing host, and the
// world's node. Start() runs the first frame, in which the world starts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_record.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "host/capture_bridge.h"
#include "loadout/art_library.h"
#include "support/log_capture.h"
#include "world/runner_world.h"

namespace qor::testing {

class WorldFixture {
 public:
  WorldFixture();
  ~WorldFixture();

  // Installs the launch text and runs the first frame.
  RunnerWorld& Start(std::optional<std::string> launchText = std::nullopt, float dt = 1.0f / 60);

  // Runs `count` frames of `dt` seconds, with fresh one-frame input each.
  void Frames(int count, float dt = 1.0f / 60);
  // Presses `key` in the next frame and runs it.
  void PressKey(engine::Key key, float dt = 1.0f / 60);

  // Runs frames until the countdown is over.
  void PastCountdown();
  // Removes the spawned items and pits and spawns no more, for tests that
  // place their own.
  void QuietRoad();

  // The messages of a type, parsed.
  std::vector<std::string> MessagesOfType(const std::string& type) const;
  // The "type" of each message, in order.
  std::vector<std::string> MessageTypes() const;

  // A litter, rock or other item placed on the road at depth z in `lane`.
  Item& PlaceItem(Kind kind, int32_t lane, float z, float radius = 0.43f);
  // A pit in `lane` on a road section of its own centred at depth z.
  Item& PlacePit(int32_t lane, float z);

  engine::Scene scene;
  LogCapture log;
  std::unique_ptr<host::CaptureBridge> host;
  std::unique_ptr<host::ScopedBridge> installed;
  ArtLibrary* art = nullptr;
  RunnerWorld* world = nullptr;
  engine::InputState& input = engine::GlobalInput();
};

}  // namespace qor::testing
