// The determinism guard: fixture courses and replays whose state after every
// step is pinned as a hash. A change that alters any step of the simulation
// fails here at the first step that diverged.
//
// The fixtures live in fixtures/: NAME.course.json, NAME.replay.json and
// NAME.steps (one hash per step taken). After an intended change of the
// simulation, rerun this test with QOR_UPDATE_FIXTURES=1 to rewrite the
// .steps files (and to create missing fixtures), and review the diff.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/verified_fixtures.h"
#include "verified/replay_rerun.h"
#include "verified/verified_json.h"

namespace qor {
namespace {

using engine::Json;
using engine::MissingFields;

// FNV-1a over the public state and the ids touched in the step.
uint64_t StepHash(const VerifiedState& state, const std::vector<int32_t>& hits) {
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](int64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= static_cast<uint64_t>(value >> (8 * byte)) & 0xffu;
      hash *= 1099511628211ull;
    }
  };
  for (const int32_t value :
       {state.tick, state.travel, state.x, state.stage, state.score, state.banked, state.completed,
        state.shield, state.jumps, state.jumpIndex, state.remainder, state.distanceRemainder,
        state.cursor, static_cast<int32_t>(state.hasSapling), static_cast<int32_t>(state.ended)}) {
    mix(value);
  }
  for (const int32_t id : hits)
    mix(id);
  return hash;
}

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string FixturePath(const std::string& name, const char* suffix) {
  return std::string(QOR_TEST_DATA_DIR) + "/fixtures/" + name + suffix;
}

bool Updating() {
  return std::getenv("QOR_UPDATE_FIXTURES") != nullptr;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path);
  file << text;
}

struct Fixture {
  const char* name;
  int32_t shield;
  int32_t jumps;
  int32_t finalTick;      // pinned: the number of steps taken
  const char* finalHash;  // pinned: the hash after the last step
  // How a missing fixture is made (only with QOR_UPDATE_FIXTURES).
  testing::CourseShape shape;
  int32_t ticks;
  bool planned;  // planner replay; otherwise a fixed zig-zag with jumps
};

VerifiedReplay ZigZag(int32_t ticks) {
  VerifiedReplay replay;
  replay.ticks = ticks;
  for (int32_t tick = 1; tick <= ticks; tick += 40) {
    replay.inputs.push_back({tick, (tick / 40) % 4, tick % 120 == 81});
  }
  return replay;
}

void MakeMissingFixture(const Fixture& fixture) {
  const std::string coursePath = FixturePath(fixture.name, ".course.json");
  if (!ReadText(coursePath).empty()) return;
  auto course = std::make_shared<VerifiedCourse>(testing::MakeCourse(fixture.shape));
  const VerifiedReplay replay =
      fixture.planned ? testing::PlanReplay(course, fixture.shield, fixture.jumps, fixture.ticks)
                      : ZigZag(fixture.ticks);
  WriteText(coursePath, ToJson(*course).dump() + "\n");
  WriteText(FixturePath(fixture.name, ".replay.json"), ToJson(replay).dump() + "\n");
}

class Determinism : public ::testing::TestWithParam<Fixture> {};

TEST_P(Determinism, EveryStepMatchesThePinnedHashes) {
  const Fixture& fixture = GetParam();
  if (Updating()) MakeMissingFixture(fixture);

  const auto course = std::make_shared<VerifiedCourse>(engine::ReadRecord<VerifiedCourse>(
      Json::parse(ReadText(FixturePath(fixture.name, ".course.json"))), MissingFields::Refuse));
  const auto replay = engine::ReadRecord<VerifiedReplay>(
      Json::parse(ReadText(FixturePath(fixture.name, ".replay.json"))), MissingFields::Refuse);

  VerifiedRun run(course, fixture.shield, fixture.jumps);
  std::vector<std::string> hashes;
  RerunReplay(run, replay, [&](const VerifiedRun& model, const std::vector<int32_t>& hits) {
    hashes.push_back(Hex(StepHash(model.State(), hits)));
  });

  const std::string stepsPath = FixturePath(fixture.name, ".steps");
  if (Updating()) {
    std::string text;
    for (const std::string& hash : hashes)
      text += hash + "\n";
    WriteText(stepsPath, text);
    std::printf("%s: final tick %d, final hash %s\n", fixture.name, run.State().tick,
                hashes.empty() ? "" : hashes.back().c_str());
  }

  std::istringstream pinned(ReadText(stepsPath));
  std::string expected;
  for (size_t step = 0; step < hashes.size(); ++step) {
    ASSERT_TRUE(std::getline(pinned, expected)) << "more steps than pinned: " << step + 1;
    ASSERT_EQ(hashes[step], expected) << "first divergence at step " << step + 1;
  }
  EXPECT_FALSE(std::getline(pinned, expected)) << "fewer steps than pinned";
  EXPECT_EQ(run.State().tick, fixture.finalTick);
  ASSERT_FALSE(hashes.empty());
  EXPECT_EQ(hashes.back(), fixture.finalHash);
}

// The lane and jump request of every step of a replay, as a re-run reads it.
struct StepInput {
  int32_t lane;
  bool jump;
};

std::vector<StepInput> StepInputs(const VerifiedReplay& replay) {
  std::vector<StepInput> steps;
  int32_t lane = 2;
  size_t next = 0;
  for (int32_t tick = 1; tick <= replay.ticks; ++tick) {
    bool jump = false;
    if (next < replay.inputs.size() && replay.inputs[next].tick == tick) {
      lane = replay.inputs[next].lane;
      jump = replay.inputs[next].jump;
      ++next;
    }
    steps.push_back({lane, jump});
  }
  return steps;
}

// A copy of the simulation taken before any step carries everything the
// step reads: stepped with the same input it touches the same items and
// reaches the same state as the original, and so does it at the next step.
// (A planner looking ahead, and a host resuming a saved re-run, rely on it.)
TEST_P(Determinism, ACopyTakenAtEveryStepStepsInSync) {
  const Fixture& fixture = GetParam();
  const auto course = std::make_shared<VerifiedCourse>(engine::ReadRecord<VerifiedCourse>(
      Json::parse(ReadText(FixturePath(fixture.name, ".course.json"))), MissingFields::Refuse));
  const auto replay = engine::ReadRecord<VerifiedReplay>(
      Json::parse(ReadText(FixturePath(fixture.name, ".replay.json"))), MissingFields::Refuse);

  VerifiedRun run(course, fixture.shield, fixture.jumps);
  std::optional<VerifiedRun> previousCopy;
  const std::vector<StepInput> steps = StepInputs(replay);
  for (size_t step = 0; step < steps.size() && !run.State().ended; ++step) {
    VerifiedRun copy = run;
    const std::vector<int32_t> hits = run.Step(steps[step].lane, steps[step].jump);
    const std::vector<int32_t>& copyHits = copy.Step(steps[step].lane, steps[step].jump);
    ASSERT_EQ(copy.State(), run.State()) << "state diverged at step " << step + 1;
    ASSERT_EQ(copyHits, hits) << "touched items diverged at step " << step + 1;
    // The copy of the step before, stepped on by itself, keeps in step too.
    if (previousCopy) {
      const std::vector<int32_t> lateHits = previousCopy->Step(steps[step].lane, steps[step].jump);
      ASSERT_EQ(previousCopy->State(), run.State())
          << "the earlier copy diverged at step " << step + 1;
      ASSERT_EQ(lateHits, hits) << "the earlier copy touched other items at step " << step + 1;
    }
    previousCopy = copy;
  }
  EXPECT_EQ(run.State().tick, fixture.finalTick);
}

std::string FixtureName(const ::testing::TestParamInfo<Fixture>& info) {
  return info.param.name;
}

// A won run through all ten stages; a run that spends its shields and jumps
// zig-zagging into hazards until it is lost in stage 3; a longer won run with
// a shield and two jumps over a denser course.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Determinism,
    ::testing::Values(
        Fixture{"won", 0, 0, 901, "f67ab2d5ac2a3374", {11, 60000, 60000, 2500, 40, 3}, 5000, true},
        Fixture{
            "shields", 3, 3, 143, "4be886b549aac493", {23, 20000, 20000, 1500, 12, 5}, 3000, false},
        Fixture{
            "long", 1, 2, 2493, "c53cd9f167e12793", {37, 150000, 600000, 2000, 50, 4}, 9000, true}),
    FixtureName);

}  // namespace
}  // namespace qor
