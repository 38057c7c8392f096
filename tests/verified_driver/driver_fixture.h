#pragma once
// A world playing a verified course, with the host's messages captured and
// small helpers to build courses by hand and read back sent replays.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "verified/verified_records.h"
#include "world/world_fixture.h"

namespace qor::testing {

// Ten stage ends `stageLength` thousandths apart and no items.
VerifiedCourse EmptyCourse(int32_t stageLength = 1'000'000);

// Appends an item with `id` its index; radius and height as the spawner uses.
VerifiedItem& AddItem(VerifiedCourse& course, Kind kind, int32_t lane, int32_t z,
                      int32_t stage = 1);

// The launch text of a verified run of `course`.
std::string LaunchText(const VerifiedCourse& course, int32_t shield = 0, int32_t jumps = 0,
                       const std::string& runId = "run-7");

// One sent "replay" message, read back.
struct SentReplay {
  VerifiedReplay replay;
  std::string runId;
};
SentReplay ReadReplay(const std::string& message);

// The frame time that makes each frame take exactly one step.
inline constexpr float OneStep = 1.0f / 30;

class DriverFixture : public WorldFixture {
 public:
  // Starts the run and runs out the countdown; no step has been taken.
  RunnerWorld& Play(const VerifiedCourse& course, int32_t shield = 0, int32_t jumps = 0);

  const VerifiedState& Sim() const { return world->verified.sim->State(); }
  std::vector<SentReplay> Replays() const;
};

}  // namespace qor::testing
