#pragma once
// The central behaviour of the game: it owns one run (or one shop preview).
// Its state is a few records, each declared in the folder of its concern:
// the launch, the verified driver, the scene's parts it plays through, the
// runner's motion, the run's flow, the track and its pools, and the loadout.
// Its member functions are spread over the folders of their concerns:
// start-up, frame advance, presentation, input and messages here in world/,
// road, items, environment and bursts in track/, loadout and showcase in
// loadout/, and the verified driver's pool stocking in verified/. Its public
// face is small: the records, whether the world is active, how high a jump
// clears an item, and the host's commands; its steps are private, reached by
// its frames, its verified driver and, one at a time, by tests.
//
// Frame of reference: the runner stays at depth z = 0 and moves across x
// (lanes) and in y (jumps); the track moves toward -z. An object at journey
// distance d sits at z = d - travel. Lane n is centred at x = (n - 1.5) * 2.15.

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "course/journey.h"
#include "course/lane_geometry.h"
#include "course/pickup_plan.h"
#include "course/stage_environment.h"
#include "course/stage_plan.h"
#include "engine/animation/animator.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/components/audio_source.h"
#include "engine/components/camera.h"
#include "engine/components/light.h"
#include "engine/components/particle_system.h"
#include "engine/core/color.h"
#include "engine/core/subtractive_random.h"
#include "engine/scene/behaviour.h"
#include "launch/game_launch.h"
#include "launch/run_event.h"
#include "loadout/art_library.h"
#include "rig/bag_pose.h"
#include "rig/generic_carry_rig.h"
#include "rules/run_session.h"
#include "track/sapling_beacon.h"
#include "track/shown_items.h"
#include "track/track_item.h"
#include "verified/verified_driver.h"
#include "loadout/loadout_state.h"
#include "track/track_pools.h"
#include "track/track_state.h"
#include "world/lane_gesture.h"
#include "world/run_flow.h"
#include "world/runner_motion.h"
#include "world/runner_rig.h"
#include "world/presentation.h"
#include "world/run_session_component.h"

namespace qor {

class RunnerWorld : public engine::Behaviour {
 public:
  RunnerWorld();

  static constexpr float MovementSmoothTime = 0.115f;  // seconds, the lateral spring
  static constexpr float FrameTimeCap = 0.05f;         // seconds a frame advances at most

  // --- State, by concern ---------------------------------------------------
  GameLaunch launch;        // read first at start-up
  VerifiedDriver verified;  // drives a verified run; empty in an ordinary one
  RunnerRig rig;            // the scene's parts the world plays through
  RunnerMotion motion;      // the runner along, across and up
  RunFlow flow;             // countdown, pause, sound, a fall, shake, HUD clock
  TrackState track;         // the course's progress and the live road
  TrackPools pools;         // what the road builds from and gives back to
  LoadoutState loadout;     // the shield, the companion, the music, the shop item

  // A run exists, is not paused, has not ended, and the countdown is over.
  bool WorldActive() const;
  // How high the runner clears `item` now (frame_advance.cpp).
  float JumpClearance(const Item& item) const;

  // --- Host commands (world_input.cpp) --------------------------------------
  void Jump(std::string_view value);
  void Pause(std::string_view value);
  void Sound(std::string_view value);
  void Leave(std::string_view value);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnApplicationPause(bool applicationPaused) override;
  bool OnHostCommand(std::string_view command, std::string_view argument) override;

 private:
  // The verified driver plays a verified run through the world's own steps;
  // tests drive those steps one at a time (tests/support/runner_world_peer.h).
  friend struct VerifiedDriver;
  friend class RunnerWorldPeer;

  static constexpr int32_t MaxSpilledLitter = 12;  // pieces a lost run's bag spills at most

  // --- Start-up and stages (world_startup.cpp) ------------------------------
  void BuildRunner();
  void PlaceCamera();
  void BeginStage();

  // --- Frame advance (frame_advance.cpp) -----------------------------------
  void Advance(float dt);
  void MoveRunnerAcross(float dt);
  void WalkItems(float step);
  bool StepItem(size_t index, float step);  // false once the run ended in a hit
  void CrossingWalk(Item& item, float z);
  void StreamAhead();
  void CompleteStageIfPassed();

  // --- Input (world_input.cpp) ----------------------------------------------
  void InputStep();

  // --- Host messages (host_messages.cpp) -----------------------------------
  void Send(const RunEvent& e);
  void HudNow();
  void HudTick();
  void ShowReward(float points, bool planting, const glm::vec3& position);

  // --- What both kinds of run show (presentation.cpp) -----------------------
  // Counts the start countdown down; true while it lasts, and in the frame in
  // which it ends: nothing moves in those frames.
  bool CountingDown(float dt);
  void PaceRunner();  // the runner model's stride to the stage's speed
  void ShowJump();    // a jump's start: its clock, clip and burst
  // Brings the camera toward its seat behind the runner; `shaking` lets a
  // knock shake it.
  void FollowWithCamera(float dt, bool shaking);
  void DropChunksBehind();

  // --- Collisions (collisions.cpp) -------------------------------------------
  void Hit(Item& item);
  // Whether the runner plants the pit / a shield absorbs the hazard. An
  // ordinary run asks the rule state, which ends the run when not; in a
  // verified run the simulation has decided, and the rule state follows it
  // only through ApplyVerified.
  bool PlantsPit(const Item& item);
  bool ShieldHolds(const Item& item);
  void Fail(bool pit);  // shows a lost run; the caller has ended it
  void DropSapling();
  engine::Color CollectionColour() const;
  // The runner's free hand out toward a collected item, by pose or carry rig.
  void ReachFor(const glm::vec3& position);
  // One shot on the effects source.
  void PlayEffect(const engine::AudioClipPtr& clip, float volume);

  // --- Journey (track/journey_build.cpp) -----------------------------------
  void BuildJourney();
  void TintStageGround();  // the per-stage road and ground materials
  void BuildPickups();
  void SpawnPickups();
  void SpawnWave();

  // --- Road (track/road_streaming.cpp, track/section_assembly.cpp) ----------
  void SpawnRoad();
  // The road and soil materials for a section at `distance` in `stage`: the
  // stage's own, or over a stage's first 36 units a pair blending from the
  // previous stage's colours.
  std::array<engine::MaterialPtr, 2> GroundAt(float distance, int32_t stage);
  // A new pair of `stage`'s road and soil blending in from the previous
  // stage's colours (stage 2..StageCount).
  std::array<engine::MaterialPtr, 2> BlendedGround(int32_t stage) const;
  int32_t StageAt(float distance) const;  // 1..StageCount
  // Builds one road section centred at z `center` (6 long), with a pit in
  // `pitLane` (-1: none), and appends its Chunk.
  void AddChunk(float center, float length, int32_t pitLane);
  float RoadWidth() const;  // the road piece's, its lanes and margin

  // --- Pools filled at start-up (track/road_pools.cpp) ----------------------
  // Fills the pools at start-up, so that no frame of the run allocates: a
  // road of every kind of stage built out of sight and given straight back,
  // then every model's stock, each new copy given its first life, then room
  // for what frames would grow. The generator and the look are left as they
  // were.
  void RehearseRoad();
  void BuildRehearsedRoad();
  // What the first life of a copy of each kind adds to it.
  using FirstLife = std::function<void(engine::Node&)>;
  struct FirstLives {
    FirstLife house, lamp, glow, walker, animal, hazard, litter, sapling, pit, arrow, section;
  };
  FirstLives FirstLivesOnTheRoad();
  void StockModels(const FirstLives& lives);
  void MakeRoomForFrames();
  // Brings the pool of `model` up to `wanted` copies, each new one given
  // `firstLife`.
  void StockPool(const engine::NodeHandle& model, size_t wanted, const FirstLife& firstLife = nullptr);
  size_t QuarterMore(const engine::NodeHandle& model) const;  // a quarter more than waits
  // A verified run knows its items: each model's pool gets as many as the
  // road ever holds of it at once.
  void StockVerifiedCourse(const FirstLives& lives);
  const engine::Node& DangerRingTemplate();
  const engine::Node& PitArrowTemplate();

  // --- Items (track/item_spawning.cpp) --------------------------------------
  // One item of `kind` from `model` at world position `pos`.
  void SpawnItem(const ModelTemplate& model, Kind kind, const glm::vec3& pos, float radius);
  // A crossing animal for `lane`, `z` ahead of the runner.
  void SpawnAnimal(int32_t lane, float z);
  void RefreshGuides();
  // The rock actually spawned for `model`: an urban obstacle, the launch's
  // obstacle style, or now and then a thorn bush.
  ModelTemplate RockTemplate(const ModelTemplate& model);

  // --- Environment and bursts (track/environment.cpp, particle_bursts.cpp) --
  void SetLook(const StageEnvironment& look);
  void BlendEnvironment(float dt);
  void UpdateFog();
  engine::ComponentHandle<engine::ParticleSystem> CreateEffect();
  void Burst(const glm::vec3& p, const engine::Color& c, int32_t n);

  // --- Loadout and showcase (loadout/) ---------------------------------------
  void InitLoadout();
  void StepLoadout(float dt);
  void BeginShowcase();
  void ShowcaseStep(float dt);
};

}  // namespace qor
