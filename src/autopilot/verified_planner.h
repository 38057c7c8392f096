#pragma once
// The look-ahead of a verified run. The fixed-point simulation decides every
// contact, and the frame driver's step timing follows from the frame length
// alone, so a plan can be played forward exactly on copies of the world's
// simulation. A plan is a lane for each coming frame (the lane keys move the
// target one lane per frame, and every step of a frame runs toward that
// frame's lane) plus, as a last resort, a jump. A beam of plans is grown in
// decision blocks of a few steps; plans that end alike keep only the best.
// When the last plan was followed through its first block, its beam is
// carried on a block rather than searched anew. The plan being followed
// stays in every beam whatever its value: a narrow beam that dropped it
// might find nothing else that passes, and fall back on a wide search.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "autopilot/best_of_kind.h"
#include "verified/verified_run.h"

namespace qor {

// One frame of a plan: what to press before it and what the simulation looks
// like after it.
struct PlannedFrame {
  int32_t lane = 2;     // the target lane for this frame, 0..3
  bool jump = false;    // ask for a jump in this frame
  int32_t steps = 0;    // simulation steps the frame takes
  VerifiedState after;  // the simulation's state after the frame
};

class VerifiedPlanner {
 public:
  // `dt`: the frame time the world advances by, seconds (already capped).
  explicit VerifiedPlanner(float dt);

  // Plans from `now` with the world's target lane `target` (0..3) and step
  // accumulator `accumulator` (seconds) at the start of the coming frame.
  // `followed`: the previous plan was played exactly through its first
  // block, so its remainder is still a candidate. The plan stays valid until
  // the next call.
  const std::vector<PlannedFrame>& Plan(const VerifiedRun& now, int32_t target, float accumulator,
                                        bool followed);

  // Frames of the plan's first decision block: the plan is worth following
  // that far before planning again.
  size_t FirstBlockFrames() const;

  // Plans made by a whole search, and by carrying the beam on a block.
  int64_t Searches() const { return searches_; }
  int64_t Continuations() const { return continuations_; }

 private:
  static constexpr size_t MaxBlocks = 32;

  struct Node {
    uint32_t sim = 0;  // index of its simulation in the current pool
    int32_t target = 2;
    int32_t edgeSteps = 0;
    int32_t laneChanges = 0;
    int32_t jumpStep = -1;   // steps from now to the jump's first step, -1 for none
    int32_t jumpBlock = -1;  // the block the jump starts, -1 for none
    double value = 0;
    bool lost = false;  // the plan loses within the horizon
    bool underWay = false;  // on the way of the plan being followed
    uint64_t key = 0;
    std::array<int8_t, MaxBlocks> lanes{};
  };

  void BuildSchedule(float accumulator);
  Node Search(const VerifiedRun& now, int32_t target, bool jumps, size_t width);
  void Grow(size_t block, int32_t target, bool jumps, size_t width);
  bool CarryOn(const VerifiedRun& now, int32_t target, float accumulator);
  // Plays block `block` toward `lane`; with `out`, appends its frames.
  void PlayBlock(VerifiedRun& sim, Node& node, size_t block, int32_t lane, bool jump,
                 std::vector<PlannedFrame>* out) const;
  double Value(const VerifiedState& state, const Node& node) const;
  uint64_t Key(const VerifiedState& state, const Node& node) const;
  void KeepBest(size_t width);
  // Plays a whole plan from `now`; with `out`, writes its frames.
  Node Replay(const VerifiedRun& now, int32_t target, const Node& plan,
              std::vector<PlannedFrame>* out);

  float dt_;
  std::vector<int32_t> frameSteps_;   // steps each coming frame takes
  std::vector<size_t> blockStart_;    // first frame of each block, and one past the last
  std::vector<int32_t> stepsBefore_;  // steps before each block
  VerifiedState root_;

  std::vector<VerifiedRun> pools_[2];  // the beam's runs and their children's, in turn
  size_t beamPool_ = 0;
  std::vector<Node> beam_;
  std::vector<Node> grown_;
  int64_t grownUnderWay_ = -1;  // the plan under way among grown_, -1 for none
  BestOfKind<uint64_t> bestOfKind_;  // the best plan of each key, into grown_

  std::vector<PlannedFrame> plan_;
  std::vector<VerifiedRun> scratch_;  // one run, for replaying a chosen plan
  Node chosen_;                       // the plan last returned
  bool haveChosen_ = false;
  // The last plan a block on, while it is being followed: the beam keeps it
  // whatever its value, so a search never drops a plan that still passes.
  Node way_;
  bool haveWay_ = false;

  // Carrying the beam on: whether it can be, the blocks carried since the
  // last whole search, and the schedule of the last plan.
  bool canCarryOn_ = false;
  int32_t carried_ = 0;
  std::vector<int32_t> lastFrameSteps_;
  std::vector<size_t> lastBlockStart_;
  int64_t searches_ = 0;
  int64_t continuations_ = 0;
};

}  // namespace qor
