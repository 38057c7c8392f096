#pragma once
// The authoritative model of a verified run: a fixed-point simulation that
// advances in steps of 1/30 s. Given the course, the starting shields and
// jumps, and per step the lane aimed at and whether a jump was asked for, it
// decides every contact, point, stage and the end of the run. It reads
// nothing else and computes only in integers, so the host re-running a replay
// gets the same result, step for step, on any machine.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "course/stage_table.h"
#include "course/run_goal.h"
#include "verified/verified_records.h"

namespace qor {

// The simulation's public state after a step. Lengths in thousandths.
struct VerifiedState {
  int32_t tick = 0;               // steps taken
  int32_t travel = 0;             // distance run from the start
  int32_t x = 1075;               // runner's sideways position (1075: lane 2)
  int32_t stage = 1;              // stage being run, 1..StageCount
  int32_t score = 0;              // whole points, never above 1000
  int32_t banked = 0;             // points secured by the last completed stage
  int32_t completed = 0;          // last completed stage, 0 if none
  int32_t shield = 0;             // shields left
  int32_t jumps = 0;              // jumps left
  int32_t jumpIndex = -1;         // step of the jump in progress, 0..25, or -1
  int32_t remainder = 0;          // carried half point, 0 or 1
  int32_t distanceRemainder = 0;  // carried thousandths of travel, 0..29
  int32_t cursor = 0;             // first course item still worth scanning
  bool hasSapling = false;        // the runner carries a sapling
  bool ended = false;             // lost, or won after the last stage

  // The run ended with the last stage completed.
  bool Won() const { return ended && WinsRun(completed); }

  friend bool operator==(const VerifiedState&, const VerifiedState&) = default;
};

class VerifiedRun final {
 public:
  // Thousandths per second of running, by stage - 1.
  static constexpr std::array<int32_t, StageCount> Speeds = StageColumn(&StageRow::speedMilli);
  // Half points per litter item, by stage - 1.
  static constexpr std::array<int32_t, StageCount> Values = StageColumn(&StageRow::litterHalves);
  // Height of the runner in each of the 26 steps of a jump, thousandths:
  // 3200 * sin(pi * (i + 1) / 26), rounded.
  static constexpr std::array<int32_t, 26> JumpHeights = {
      386,  766,  1135, 1487, 1818, 2122, 2395, 2634, 2833, 2992, 3107, 3177, 3200,
      3177, 3107, 2992, 2833, 2634, 2395, 2122, 1818, 1487, 1135, 766,  386,  0};

  // `shield` and `jumps` are kept as given, without clamping.
  VerifiedRun(std::shared_ptr<const VerifiedCourse> course, int32_t shield, int32_t jumps);
  VerifiedRun(const VerifiedRun&) = default;
  VerifiedRun(VerifiedRun&&) noexcept = default;
  // A planner copies runs of one course into each other by the hundred
  // thousand: what they share is taken over only when it differs, and the
  // lists keep their storage.
  VerifiedRun& operator=(const VerifiedRun& other);
  VerifiedRun& operator=(VerifiedRun&&) noexcept = default;

  // Advances one step towards `lane` (0..3), starting a jump if `jump` asks for
  // one and one is possible. Returns the ids of the items touched in this
  // step, in course order; the list is reused and stays valid until the next
  // Step. After the end nothing changes and the list is empty.
  //
  // A malformed course (fewer stage ends than stages, an animal whose stage
  // lies outside 1..StageCount) throws std::out_of_range where the bad value is first used.
  const std::vector<int32_t>& Step(int32_t lane, bool jump);

  const VerifiedState& State() const { return state_; }
  const VerifiedCourse& Course() const { return *course_; }

  // The centre of lane `lane`, thousandths.
  static constexpr int64_t LaneX(int64_t lane) { return lane * 2150 - 3225; }

 private:
  void AssignUsedSlots();
  void MoveSideways(int32_t lane);
  int32_t StartJumpAndHeight(bool jump);
  void RunForward();
  void ScanItems(int32_t height);
  void TouchItem(const VerifiedItem& item);
  void Fail();
  void AdvanceCursor();
  void EndStageIfPassed();
  void AdvanceJump();
  void Add(int32_t half);

  std::shared_ptr<const VerifiedCourse> course_;
  VerifiedState state_;
  // `used` is a set of item ids. Items sharing an id share one slot, so a
  // course whose ids repeat behaves as the set would; the slots are fixed at
  // construction and a step allocates nothing. The slot map never changes, so
  // copies of a run (a planner looking ahead) share it and copy only the
  // flags, one bit per slot.
  std::shared_ptr<const std::vector<uint32_t>> slotOfItem_;
  std::vector<uint64_t> usedSlots_;  // bit slot % 64 of word slot / 64: touched or passed
  std::vector<int32_t> touched_;
};

}  // namespace qor
