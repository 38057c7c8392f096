#include "autopilot/verified_planner.h"

#include <algorithm>

namespace qor {
namespace {

// The frame driver's step: the float nearest to 1/30 s, as it accumulates it.
constexpr float StepSeconds = 1.0f / 30;

// 78 steps: at the fastest stage still short of the 160 units ahead that
// have spawned, so the plan uses only what the player can see.
constexpr int32_t HorizonSteps = 78;
constexpr int32_t StepsPerBlock = 3;
constexpr size_t MaxFrames = 4096;  // very short frames shorten the horizon instead
constexpr int32_t MaxStepsPerFrame = 64;
constexpr size_t BeamWidth = 64;
// A plan that loses is looked for again in a wider beam before any jump.
constexpr size_t WideBeamWidth = 400;
// Blocks a beam is carried on in a row before a whole new search. The plan
// under way stays in the beam, so carrying on never loses a plan that
// passes; the whole search, several times dearer, only looks afresh.
constexpr int32_t CarriedBlocks = 128;

// Values in half points, the unit a litter item scores in. A loss outweighs
// everything, and a later loss less than an earlier one, so that a doomed
// plan still runs as long as it can. A jump outweighs any shield and a
// shield any points: a jump is taken only when nothing else survives.
constexpr double Loss = -1e12;
constexpr double LossPerStepSurvived = 1e8;
constexpr double JumpCost = 1e6;
constexpr double ShieldCost = 1e4;
constexpr double WinReward = 100;
constexpr double SaplingHeld = 6;      // less than planting one (at least 10) is worth
constexpr double JumpLateness = 0.5;   // per step of waiting: a later jump keeps options open
constexpr double EdgeLaneCost = 0.05;  // per step in an outer lane: saplings are nearer the middle
constexpr double LaneChangeCost = 0.1;

bool Lost(const VerifiedState& state) {
  return state.ended && !state.Won();
}

int32_t HalfPoints(const VerifiedState& state) {
  return 2 * state.score + state.remainder;
}

}  // namespace

VerifiedPlanner::VerifiedPlanner(float dt) : dt_(dt) {
  frameSteps_.reserve(MaxFrames);
  lastFrameSteps_.reserve(MaxFrames);
  plan_.reserve(MaxFrames);
  beam_.reserve(WideBeamWidth + 1);
  grown_.reserve(WideBeamWidth * 8);
}

// The frame driver adds the frame time to its accumulator and takes a step
// for every whole 1/30 s in it; the same float arithmetic gives the same
// count for every coming frame.
void VerifiedPlanner::BuildSchedule(float accumulator) {
  frameSteps_.clear();
  blockStart_.assign(1, 0);
  stepsBefore_.assign(1, 0);
  int32_t total = 0;
  int32_t inBlock = 0;
  float pending = accumulator;
  while (total < HorizonSteps && frameSteps_.size() < MaxFrames) {
    pending += dt_;
    int32_t steps = 0;
    while (pending >= StepSeconds && steps < MaxStepsPerFrame) {
      pending -= StepSeconds;
      ++steps;
    }
    frameSteps_.push_back(steps);
    total += steps;
    inBlock += steps;
    if (inBlock >= StepsPerBlock && blockStart_.size() < MaxBlocks) {
      blockStart_.push_back(frameSteps_.size());
      stepsBefore_.push_back(total);
      inBlock = 0;
    }
  }
  if (blockStart_.back() != frameSteps_.size()) {
    blockStart_.push_back(frameSteps_.size());
    stepsBefore_.push_back(total);
  }
}

size_t VerifiedPlanner::FirstBlockFrames() const {
  return blockStart_.size() > 1 ? blockStart_[1] : frameSteps_.size();
}

// Every step of a frame runs toward the frame's target, which a key press
// moves by one lane; a jump asked for goes into the block's first step.
void VerifiedPlanner::PlayBlock(VerifiedRun& sim, Node& node, size_t block, int32_t lane, bool jump,
                                std::vector<PlannedFrame>* out) const {
  bool first = true;
  for (size_t f = blockStart_[block]; f < blockStart_[block + 1]; ++f) {
    if (node.target < lane) ++node.target;
    if (node.target > lane) --node.target;
    for (int32_t s = 0; s < frameSteps_[f] && !sim.State().ended; ++s) {
      sim.Step(node.target, jump && first);
      first = false;
      if (node.target == 0 || node.target == 3) ++node.edgeSteps;
    }
    if (out) {
      out->push_back(
          PlannedFrame{node.target, jump && f == blockStart_[block], frameSteps_[f], sim.State()});
    }
  }
}

double VerifiedPlanner::Value(const VerifiedState& state, const Node& node) const {
  if (Lost(state)) return Loss + LossPerStepSurvived * (state.tick - root_.tick);
  double value = HalfPoints(state) - HalfPoints(root_);
  if (state.ended) value += WinReward;
  if (state.hasSapling) value += SaplingHeld;
  value -= ShieldCost * static_cast<double>(static_cast<int64_t>(root_.shield) - state.shield);
  value -= JumpCost * static_cast<double>(static_cast<int64_t>(root_.jumps) - state.jumps);
  if (node.jumpStep >= 0) value += JumpLateness * node.jumpStep;
  value -= EdgeLaneCost * node.edgeSteps + LaneChangeCost * node.laneChanges;
  return value;
}

// Plans that end in the same lane, near the same place, with the same
// sapling, shields and jump, play on alike: only the best of them is kept.
uint64_t VerifiedPlanner::Key(const VerifiedState& state, const Node& node) const {
  const auto spent = [](int64_t from, int64_t left) {
    return static_cast<uint64_t>(std::clamp<int64_t>(from - left, 0, 15));
  };
  const auto place = static_cast<uint64_t>(std::clamp(state.x / 128 + 64, 0, 255));
  uint64_t key = static_cast<uint64_t>(node.target & 3);
  key = key << 8 | place;
  key = key << 1 | (state.hasSapling ? 1u : 0u);
  key = key << 4 | spent(root_.shield, state.shield);
  key = key << 4 | spent(root_.jumps, state.jumps);
  key = key << 5 | static_cast<uint64_t>(std::clamp(state.jumpIndex + 1, 0, 31));
  key = key << 2 | (state.ended ? 1u : 0u) << 1 | (Lost(state) ? 1u : 0u);
  return key;
}

// The best of each key, then the best `width` of those, best first. Ties go
// to the earlier plan so that planning repeats exactly.
void VerifiedPlanner::KeepBest(size_t width) {
  const auto better = [this](uint32_t a, uint32_t b) {
    const double p = grown_[a].value;
    const double q = grown_[b].value;
    return p != q ? p > q : a < b;
  };
  bestOfKind_.Begin(grown_.size());
  for (uint32_t i = 0; i < grown_.size(); ++i)
    bestOfKind_.Offer(i, grown_[i].key, grown_[i].key, better);
  std::vector<uint32_t>& ranked = bestOfKind_.Best();
  const size_t kept = std::min(ranked.size(), width);
  const auto cut = ranked.begin() + static_cast<std::ptrdiff_t>(kept);
  std::nth_element(ranked.begin(), cut, ranked.end(), better);
  std::sort(ranked.begin(), cut, better);
  beam_.clear();
  bool keptUnderWay = false;
  for (size_t i = 0; i < kept; ++i) {
    beam_.push_back(grown_[ranked[i]]);
    keptUnderWay = keptUnderWay || beam_.back().underWay;
  }
  // The plan under way, if it fell out, goes back in at its rank.
  if (grownUnderWay_ >= 0 && !keptUnderWay) {
    const auto way = static_cast<uint32_t>(grownUnderWay_);
    const auto at = std::lower_bound(ranked.begin(), cut, way, better) - ranked.begin();
    beam_.insert(beam_.begin() + at, grown_[way]);
  }
}

namespace {

// A pooled copy of `from`: the pool's runs keep their storage between plans,
// so copying one allocates nothing once the pool has grown.
VerifiedRun& Slot(std::vector<VerifiedRun>& pool, size_t index, const VerifiedRun& from) {
  if (index < pool.size()) {
    pool[index] = from;
  } else {
    pool.push_back(from);
  }
  return pool[index];
}

}  // namespace

VerifiedPlanner::Node VerifiedPlanner::Search(const VerifiedRun& now, int32_t target, bool jumps,
                                              size_t width) {
  beamPool_ = 0;
  Slot(pools_[beamPool_], 0, now);
  Node start;
  start.target = target;
  start.underWay = haveWay_;
  start.value = Value(now.State(), start);
  beam_.assign(1, start);
  const size_t blocks = blockStart_.size() - 1;
  for (size_t b = 0; b < blocks; ++b)
    Grow(b, target, jumps, width);
  return beam_.front();
}

// Every plan of the beam tries each lane (and, with `jumps`, a jump) for
// block `block`; a plan whose run has ended is carried as it is.
void VerifiedPlanner::Grow(size_t b, int32_t target, bool jumps, size_t width) {
  const size_t next = 1 - beamPool_;
  grown_.clear();
  grownUnderWay_ = -1;
  uint32_t used = 0;
  for (const Node& parent : beam_) {
    const VerifiedRun& from = pools_[beamPool_][parent.sim];
    const VerifiedState& state = from.State();
    const int32_t held = b > 0 ? parent.lanes[b - 1] : target;
    if (state.ended) {
      Slot(pools_[next], used, from);
      Node& carried = grown_.emplace_back(parent);
      carried.sim = used++;
      carried.lanes[b] = static_cast<int8_t>(held);
      carried.value = Value(state, carried);
      carried.key = Key(state, carried);
      if (carried.underWay) grownUnderWay_ = carried.sim;
      continue;
    }
    const bool canJump = jumps && state.jumpIndex < 0 && state.jumps > 0;
    for (int32_t lane = 0; lane < 4; ++lane) {
      for (int32_t jump = 0; jump <= (canJump ? 1 : 0); ++jump) {
        VerifiedRun& sim = Slot(pools_[next], used, from);
        Node& child = grown_.emplace_back(parent);
        child.sim = used++;
        child.lanes[b] = static_cast<int8_t>(lane);
        if (lane != held) ++child.laneChanges;
        if (jump) {
          child.jumpStep = stepsBefore_[b];
          child.jumpBlock = static_cast<int32_t>(b);
        }
        PlayBlock(sim, child, b, lane, jump != 0, nullptr);
        child.value = Value(sim.State(), child);
        child.lost = Lost(sim.State());
        child.key = Key(sim.State(), child);
        child.underWay = parent.underWay && lane == way_.lanes[b] &&
                         (jump != 0) == (static_cast<int32_t>(b) == way_.jumpBlock);
        if (child.underWay) grownUnderWay_ = child.sim;
      }
    }
  }
  KeepBest(width);
  beamPool_ = next;
}

VerifiedPlanner::Node VerifiedPlanner::Replay(const VerifiedRun& now, int32_t target,
                                              const Node& plan, std::vector<PlannedFrame>* out) {
  VerifiedRun& sim = Slot(scratch_, 0, now);
  Node played;
  played.target = target;
  played.lanes = plan.lanes;
  played.jumpBlock = plan.jumpBlock;
  if (out) out->clear();
  const size_t blocks = blockStart_.size() - 1;
  for (size_t b = 0; b < blocks; ++b) {
    const int32_t lane = plan.lanes[b];
    if (lane != (b > 0 ? plan.lanes[b - 1] : target)) ++played.laneChanges;
    const bool jump = static_cast<int32_t>(b) == plan.jumpBlock;
    if (jump) played.jumpStep = stepsBefore_[b];
    PlayBlock(sim, played, b, lane, jump, out);
  }
  played.value = Value(sim.State(), played);
  played.lost = Lost(sim.State());
  return played;
}

const std::vector<PlannedFrame>& VerifiedPlanner::Plan(const VerifiedRun& now, int32_t target,
                                                       float accumulator, bool followed) {
  root_ = now.State();
  target = std::clamp(target, 0, 3);
  if (followed && CarryOn(now, target, accumulator)) {
    ++continuations_;
    return plan_;
  }
  ++searches_;
  carried_ = 0;
  BuildSchedule(accumulator);
  // The last plan, a block on, which the searches keep in their beams.
  haveWay_ = followed && haveChosen_;
  if (haveWay_) {
    const size_t blocks = blockStart_.size() - 1;
    way_ = Node{};
    for (size_t b = 0; b < blocks; ++b) {
      const bool known = b + 1 < blocks;  // the last block holds the lane before it
      way_.lanes[b] = known ? chosen_.lanes[b + 1] : way_.lanes[b > 0 ? b - 1 : 0];
    }
    if (blocks == 1) way_.lanes[0] = chosen_.lanes[0];
    way_.jumpBlock = chosen_.jumpBlock > 0 ? chosen_.jumpBlock - 1 : -1;
  }
  Node best = Search(now, target, false, BeamWidth);
  // The beam stays this search's only while no wider search follows.
  bool beamChosen = true;
  if (best.lost) {
    beamChosen = false;
    const Node wider = Search(now, target, false, WideBeamWidth);
    if (wider.value > best.value) best = wider;
  }
  // Jumps widen the search; they are looked for only when nothing else lives.
  if (best.lost && root_.jumps > 0) {
    const Node jumping = Search(now, target, true, WideBeamWidth);
    if (jumping.value > best.value) best = jumping;
  }
  // The beams keep the last plan only where they may jump as it does.
  if (haveWay_ && way_.jumpBlock >= 0) {
    const Node replayed = Replay(now, target, way_, nullptr);
    if (replayed.value > best.value) {
      best = replayed;
      beamChosen = false;
    }
  }
  chosen_ = Replay(now, target, best, &plan_);
  haveChosen_ = true;
  canCarryOn_ = beamChosen && !chosen_.lost && chosen_.jumpBlock < 0;
  return plan_;
}

// The world ran the chosen plan's first block as planned, so the plans of
// the beam that began with the same block are still exact from here, each a
// block shorter: they gain a block at the far end instead of a whole new
// search. The step schedule must be the old one a block on, and a plan that
// loses or spends a shield brings the whole search, with its wider beams
// and jumps.
bool VerifiedPlanner::CarryOn(const VerifiedRun& now, int32_t target, float accumulator) {
  if (!canCarryOn_ || carried_ >= CarriedBlocks) return false;
  lastFrameSteps_ = frameSteps_;
  lastBlockStart_ = blockStart_;
  BuildSchedule(accumulator);
  const size_t blocks = blockStart_.size() - 1;
  if (blocks < 2 || blocks != lastBlockStart_.size() - 1) return false;
  for (size_t b = 0; b + 1 < blocks; ++b) {
    const size_t frames = blockStart_[b + 1] - blockStart_[b];
    if (lastBlockStart_[b + 2] - lastBlockStart_[b + 1] != frames) return false;
    for (size_t f = 0; f < frames; ++f) {
      if (frameSteps_[blockStart_[b] + f] != lastFrameSteps_[lastBlockStart_[b + 1] + f]) {
        return false;
      }
    }
  }
  const int8_t taken = chosen_.lanes[0];
  std::erase_if(beam_, [taken](const Node& node) { return node.lanes[0] != taken; });
  if (beam_.empty()) return false;
  // The chosen plan is under way, and its last block holds the lane before it.
  const auto end = static_cast<std::ptrdiff_t>(blocks);
  haveWay_ = true;
  way_ = Node{};
  std::copy(chosen_.lanes.begin() + 1, chosen_.lanes.begin() + end, way_.lanes.begin());
  way_.lanes[blocks - 1] = way_.lanes[blocks - 2];
  bool found = false;
  for (Node& node : beam_) {
    node.underWay = !found && std::equal(node.lanes.begin(), node.lanes.begin() + end,
                                         chosen_.lanes.begin());
    found = found || node.underWay;
    std::copy(node.lanes.begin() + 1, node.lanes.begin() + end, node.lanes.begin());
  }
  Grow(blocks - 1, target, false, BeamWidth);
  const Node& best = beam_.front();
  if (best.lost || pools_[beamPool_][best.sim].State().shield < root_.shield) return false;
  ++carried_;
  chosen_ = Replay(now, target, best, &plan_);
  canCarryOn_ = !chosen_.lost;
  return true;
}

}  // namespace qor
