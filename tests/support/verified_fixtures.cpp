/*
 * Lays out a course row by row from a seeded generator, and plays one with a greedy planner that
 * tries each lane, with and without a jump, on copies of the simulation before each real step. The
 * planner draws no random numbers, so its replay depends on its arguments alone. The order of the
 * generator's draws shapes a course: adding, dropping or moving a draw changes the rows after it.
 */
#include "support/verified_fixtures.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/subtractive_random.h"
#include "verified/verified_run.h"

namespace qor::testing {
namespace {

VerifiedItem MakeItem(int32_t kind, int32_t lane, int32_t z, int32_t stage) {
  VerifiedItem item;
  item.kind = kind;
  item.lane = lane;
  item.z = z;
  item.stage = stage;
  item.radius = kind == 4 ? 900 : (kind == 5 ? 700 : 550);
  item.height = (kind == 0 || kind == 3) ? 0 : (kind == 4 ? 200 : 1100);
  item.direction = kind == 5 ? (lane < 2 ? -1 : 1) : 0;
  return item;
}

// An end belongs to its own stage: with ends 60000 and 120000, z 60000 is stage 1 and 60001 is
// stage 2. Anything past the last end counts as the last stage.
int32_t StageAt(const std::vector<int32_t>& ends, int32_t z) {
  for (size_t i = 0; i < ends.size(); ++i) {
    if (z <= ends[i]) return static_cast<int32_t>(i) + 1;
  }
  return StageCount;
}

}  // namespace

VerifiedCourse MakeCourse(const CourseShape& shape) {
  engine::SubtractiveRandom random(shape.seed);
  VerifiedCourse course;
  course.version = 1;
  course.seed = shape.seed;
  for (int32_t stage = 1; stage <= StageCount; ++stage) {
    // Worked out in 64 bits and capped, so that long stages cannot overflow the 32-bit ends.
    const int64_t end = static_cast<int64_t>(shape.stageLength) * std::min(stage, StageCount - 1) +
                        (stage == StageCount ? shape.lastStageLength : 0);
    course.ends.push_back(static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX)));
  }

  // Litter on a fixed grid; hazard rows a fixed number of steps of running
  // apart, so that every row can be passed at every stage.
  const int64_t courseEnd = course.ends.back();
  int64_t nextHazard = 20000;
  int32_t hazardRows = 0;
  // `itemSpacing` must be positive or the loop never ends. A 64-bit z can step past a course end
  // near INT32_MAX without wrapping.
  for (int64_t z = 12000; z < courseEnd; z += shape.itemSpacing) {
    const auto rowZ = static_cast<int32_t>(z);
    const int32_t stage = StageAt(course.ends, rowZ);
    if (z < nextHazard) {
      course.items.push_back(MakeItem(0, random.Next(4), rowZ, stage));
      continue;
    }
    // The least distance to the next hazard row: at a speed of 9000, 45 steps make 45 * 9000 / 30
    // = 13500. The row then falls on the first grid step at or beyond it.
    nextHazard = z + static_cast<int64_t>(shape.hazardGapTicks) *
                         VerifiedRun::Speeds[static_cast<size_t>(stage - 1)] / 30;
    const int32_t safe = random.Next(4);
    // A sapling at z 21000 gets its pit at 33000 / 6000 * 6000 = 30000. The pit may lie across a
    // stage end, so its stage is looked up separately.
    if (++hazardRows % shape.gardenEvery == 0) {
      // A sapling in the safe lane, then a pit on the next section centre.
      const int32_t pitZ = static_cast<int32_t>((z + 12000) / 6000 * 6000);
      course.items.push_back(MakeItem(3, safe, rowZ, stage));
      course.items.push_back(MakeItem(4, safe, pitZ, StageAt(course.ends, pitZ)));
      VerifiedWave wave;
      wave.distance = pitZ;
      wave.stage = StageAt(course.ends, pitZ);
      wave.safe = safe;
      wave.pit = safe;
      wave.garden = true;
      wave.mandatory = true;
      course.waves.push_back(wave);
      continue;
    }
    for (int32_t lane = 0; lane < 4; ++lane) {
      if (lane == safe) continue;
      const int32_t kind = std::array<int32_t, 4>{1, 2, 5, 2}[static_cast<size_t>(random.Next(4))];
      course.items.push_back(MakeItem(kind, lane, rowZ, stage));
    }
  }
  // Pits were added ahead of nearer rows, so the items need sorting before ids are given out. A
  // stable sort keeps items of equal z in the order they were added.
  std::stable_sort(course.items.begin(), course.items.end(),
                   [](const VerifiedItem& a, const VerifiedItem& b) { return a.z < b.z; });
  for (size_t i = 0; i < course.items.size(); ++i)
    course.items[i].id = static_cast<int32_t>(i);
  return course;
}

namespace {

// How good holding (lane, jump) for the next steps looks: survival first,
// then points, then a sapling in hand.
int64_t Outlook(const VerifiedRun& from, int32_t lane, bool jump, int32_t horizon) {
  VerifiedRun run = from;
  const int32_t startTick = run.State().tick;
  run.Step(lane, jump);
  for (int32_t i = 1; i < horizon && !run.State().ended; ++i)
    run.Step(lane, false);
  const VerifiedState& state = run.State();
  // A run that ends by completing the last stage gets the full horizon, so finishing never looks
  // worse than running on. Losing after 10 of 36 steps gives 10 million against 36 million for
  // surviving. The one taken off for a jump makes a useless jump lose the tie.
  const bool lost = state.ended && state.completed < StageCount;
  const int64_t survived = lost ? state.tick - startTick : horizon;
  return survived * 1'000'000 + state.score * 100 + state.shield * 10 + (state.hasSapling ? 5 : 0) -
         (jump ? 1 : 0);
}

}  // namespace

VerifiedReplay PlanReplay(std::shared_ptr<const VerifiedCourse> course, int32_t shield,
                          int32_t jumps, int32_t ticks) {
  VerifiedRun run(std::move(course), shield, jumps);
  VerifiedReplay replay;
  int32_t recordedLane = 2;
  constexpr int32_t Horizon = 36;
  while (run.State().tick < ticks && !run.State().ended) {
    int32_t bestLane = recordedLane;
    bool bestJump = false;
    // Holding the lane is the score to beat, and only a strictly better one replaces it, so ties
    // add no input.
    int64_t best = Outlook(run, bestLane, false, Horizon);
    for (int32_t lane = 0; lane < 4; ++lane) {
      for (const bool jump : {false, true}) {
        const int64_t outlook = Outlook(run, lane, jump, Horizon);
        if (outlook > best) {
          best = outlook;
          bestLane = lane;
          bestJump = jump;
        }
      }
    }
    // An input carries the tick its step will reach, so the first step is tick 1. A held lane is
    // not repeated, but a jump lasts one step and is recorded each time.
    const int32_t tick = run.State().tick + 1;
    if (bestLane != recordedLane || bestJump) {
      replay.inputs.push_back(VerifiedInput{tick, bestLane, bestJump});
      recordedLane = bestLane;
    }
    run.Step(bestLane, bestJump);
  }
  replay.ticks = run.State().tick;
  return replay;
}

}  // namespace qor::testing
