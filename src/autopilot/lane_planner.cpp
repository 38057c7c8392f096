#include "autopilot/lane_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "course/lane_geometry.h"
#include "course/stage_plan.h"
#include "engine/scene/node.h"
#include "world/contact_geometry.h"
#include "world/damped_spring.h"
#include "world/runner_world.h"

namespace qor {
namespace {

// The world's contact rules, as the frame advance applies them.
using contact::ContactWindow;
using contact::PitPassedDepth;
using contact::RunnerHalfWidth;

// The planner's own choices.
constexpr float HorizonSeconds = 2.6f;
constexpr float DecisionSeconds = 0.1f;
constexpr float Clearance = 0.3f;  // kept from every hazard when the course allows
constexpr size_t BeamWidth = 150;  // narrower beams lose the dash to a late sapling
constexpr int32_t MaxPlanFrames = 2000;
constexpr int32_t CarriedSteps = 10;  // decision steps a beam is carried on before a whole search
constexpr float Death = -1e6f;

constexpr float LitterReward = 1;
constexpr float SaplingReward = 12;
constexpr float SpareSaplingReward = 0.3f;
constexpr float PlantReward = 40;
constexpr float DroppedSaplingCost = 15;
constexpr float ShieldCost = 300;
constexpr float CloseCost = 20;        // at zero clearance, falling off to none at Clearance
constexpr float EdgeLaneCost = 0.02f;  // per frame headed for an outer lane
constexpr float LaneChangeCost = 0.05f;

bool Used(const uint64_t* used, size_t i) {
  return (used[i / 64] >> (i % 64) & 1u) != 0;
}

void MarkUsed(uint64_t* used, size_t i) {
  used[i / 64] |= uint64_t{1} << (i % 64);
}

}  // namespace

LanePlanner::LanePlanner(float dt)
    : dt_(dt),
      spring_(RunnerWorld::MovementSmoothTime, MinLateralSpeed, dt),
      perDecision_(std::max(1, static_cast<int32_t>(std::lround(DecisionSeconds / dt)))) {
  // Very short frames shorten the horizon rather than make a plan unbounded.
  const int32_t frames =
      std::min(MaxPlanFrames, static_cast<int32_t>(std::ceil(HorizonSeconds / dt)));
  steps_ = (frames + perDecision_ - 1) / perDecision_;
  frames_ = steps_ * perDecision_;
  surveyFrames_ = frames_ + CarriedSteps * perDecision_;
}

// The distance the track moves before each frame, the same for every plan,
// and what has spawned and can still be met, with the frames it is tested in.
void LanePlanner::Survey(const RunnerWorld& world) {
  const RunSession& session = *world.rig.run;
  const auto frames = static_cast<size_t>(surveyFrames_);
  moved_.assign(frames + 1, 0.0f);
  {
    float travel = world.motion.travel;
    float speed = world.track.plan.speed;
    bool switched = false;
    for (size_t f = 0; f < frames; ++f) {
      moved_[f + 1] = moved_[f] + speed * dt_;
      travel += speed * dt_;
      if (!switched && travel > world.track.stageEnd && session.Stage() < StageCount) {
        speed = StagePlan::For(session.Stage() + 1).speed;
        switched = true;
      }
    }
  }

  // The track only comes closer, so an item is tested in one run of frames
  // and passes a pit's depth in at most one.
  spans_.clear();
  seen_.clear();
  for (const Item& item : world.track.items) {
    const engine::Node* node = item.root.Get();
    if (!node || item.used) continue;
    const float z = node->Position().z;
    if (z < PitPassedDepth - 1 || z > moved_.back() + ContactWindow + 1) continue;
    if (seen_.size() >= std::numeric_limits<uint16_t>::max()) break;
    seen_.push_back(Seen{item.kind, node->Position().x, z, item.radius, item.crossingX,
                         item.crossingSpeed, item.direction});
    SeenFrames at{frames, frames, frames};
    for (size_t f = 0; f < frames; ++f) {
      const float before = z - moved_[f];
      const float after = z - moved_[f + 1];
      if (before >= -ContactWindow && after <= ContactWindow) {
        if (at.firstTested == frames) at.firstTested = f;
        at.endTested = f + 1;
      }
      if (item.kind == Kind::Pit && !item.passed && before >= PitPassedDepth &&
          after < PitPassedDepth) {
        at.passed = f;
      }
    }
    spans_.push_back(at);
  }

  // Each frame's items in the order they were seen.
  testedAt_.assign(frames + 1, 0);
  passedAt_.assign(frames + 1, 0);
  for (const SeenFrames& at : spans_) {
    for (size_t f = at.firstTested; f < at.endTested; ++f)
      ++testedAt_[f + 1];
    if (at.passed < frames) ++passedAt_[at.passed + 1];
  }
  for (size_t f = 0; f < frames; ++f) {
    testedAt_[f + 1] += testedAt_[f];
    passedAt_[f + 1] += passedAt_[f];
  }
  testedItems_.resize(testedAt_.back());
  passedItems_.resize(passedAt_.back());
  testedFill_.assign(testedAt_.begin(), testedAt_.end() - 1);
  passedFill_.assign(passedAt_.begin(), passedAt_.end() - 1);
  for (size_t i = 0; i < spans_.size(); ++i) {
    const SeenFrames& at = spans_[i];
    for (size_t f = at.firstTested; f < at.endTested; ++f)
      testedItems_[testedFill_[f]++] = static_cast<uint16_t>(i);
    if (at.passed < frames) passedItems_[passedFill_[at.passed]++] = static_cast<uint16_t>(i);
  }
  words_ = std::max<size_t>(1, (seen_.size() + 63) / 64);
}

LanePlanner::Candidate LanePlanner::Start(const RunnerWorld& world, uint64_t* used) const {
  Candidate start;
  start.x = world.rig.runner->Position().x;
  start.velocity = world.motion.xVelocity;
  start.target = world.motion.targetLane;
  start.sapling = world.rig.run->HasSapling();
  start.shield = world.rig.run->Shield();
  std::fill(used, used + words_, 0);
  return start;
}

void LanePlanner::PlayFrame(Candidate& p, uint64_t* used, int32_t f, int32_t lane) const {
  if (p.target < lane) ++p.target;
  if (p.target > lane) --p.target;
  p.x = spring_.Step(p.x, LaneX(p.target), p.velocity);
  if (p.target == 0 || p.target == 3) p.score -= EdgeLaneCost;
  const auto frame = static_cast<size_t>(f);
  const float depth = moved_[frame + 1];
  for (uint32_t t = testedAt_[frame]; t < testedAt_[frame + 1]; ++t) {
    const uint16_t i = testedItems_[t];
    if (Used(used, i)) continue;
    const Seen& item = seen_[i];
    const float z = item.z - depth;
    const float itemX =
        item.kind != Kind::Animal
            ? item.x
            : contact::CrossingX(item.crossingX, item.direction, z, item.crossingSpeed);
    const float apart = std::fabs(itemX - p.x);
    const float reach = item.radius + RunnerHalfWidth;
    const Contact effect = TraitsOf(item.kind).contact;
    const bool danger = effect == Contact::Harm || (effect == Contact::Plant && !p.sapling);
    if (apart >= reach) {
      if (danger && apart < reach + Clearance) {
        p.score -= CloseCost * (reach + Clearance - apart) / Clearance;
      }
      continue;
    }
    MarkUsed(used, i);
    switch (effect) {
      case Contact::Collect:
        p.score += LitterReward;
        break;
      case Contact::PickUp:
        p.score += p.sapling ? SpareSaplingReward : SaplingReward;
        p.sapling = true;
        break;
      case Contact::Plant:
        if (p.sapling) {
          p.sapling = false;
          p.score += PlantReward;
        } else {
          p.dead = true;
        }
        break;
      case Contact::Harm:
        if (p.shield > 0) {
          --p.shield;
          p.score -= ShieldCost;
        } else {
          p.dead = true;
        }
        break;
    }
    if (p.dead) {
      p.deathFrame = f;
      p.score = Death + static_cast<float>(f);
      break;
    }
  }
  for (uint32_t t = passedAt_[frame]; t < passedAt_[frame + 1]; ++t) {
    if (!Used(used, passedItems_[t]) && p.sapling) {
      p.sapling = false;
      p.score -= DroppedSaplingCost;
    }
  }
}

// Every live plan of the beam tries each lane for one decision step; a plan
// already lost is carried as it is.
void LanePlanner::Grow(int32_t step) {
  const size_t next = 1 - pool_;
  const std::vector<uint64_t>& from = usedPools_[pool_];
  std::vector<uint64_t>& to = usedPools_[next];
  to.resize(std::max(to.size(), beam_.size() * 4 * words_));
  grown_.clear();
  const int32_t first = step * perDecision_;
  const int32_t last = std::min(surveyFrames_, first + perDecision_);
  for (const Candidate& parent : beam_) {
    const uint64_t* parentUsed = from.data() + parent.used;
    if (parent.dead) {
      Candidate& carried = grown_.emplace_back(parent);
      carried.used = static_cast<uint32_t>((grown_.size() - 1) * words_);
      std::copy(parentUsed, parentUsed + words_, to.data() + carried.used);
      continue;
    }
    for (int32_t lane = 0; lane < 4; ++lane) {
      Candidate& p = grown_.emplace_back(parent);
      p.used = static_cast<uint32_t>((grown_.size() - 1) * words_);
      uint64_t* used = to.data() + p.used;
      std::copy(parentUsed, parentUsed + words_, used);
      p.link = static_cast<uint32_t>(links_.size());
      links_.push_back(Link{parent.link, static_cast<int8_t>(lane)});
      if (parent.lastLane >= 0 && parent.lastLane != lane) p.score -= LaneChangeCost;
      p.lastLane = lane;
      for (int32_t f = first; f < last && !p.dead; ++f)
        PlayFrame(p, used, f, lane);
      links_[p.link].x = p.x;
      links_[p.link].velocity = p.velocity;
      links_[p.link].target = p.target;
      links_[p.link].shield = p.shield;
      links_[p.link].sapling = p.sapling;
    }
  }
  pool_ = next;
}

// The best plan of each likeness, in the order the likenesses first came,
// then the best of those, best first. Ties go to the earlier plan: the
// standard library's sort leaves the order of equals to its own algorithm,
// which differs between libraries, and planning must repeat exactly on every
// target.
void LanePlanner::KeepBest() {
  bestOfKind_.Begin(grown_.size());
  for (uint32_t i = 0; i < grown_.size(); ++i) {
    const Candidate& p = grown_[i];
    const Likeness like{p.target, p.sapling, p.shield,
                        static_cast<int32_t>(std::lround(p.x / 0.25f)), p.dead};
    uint64_t hash = static_cast<uint32_t>(like.place);
    hash = hash * 31 + static_cast<uint32_t>(like.target);
    hash = hash * 31 + static_cast<uint32_t>(like.shield);
    hash = hash * 4 + (like.sapling ? 2u : 0u) + (like.dead ? 1u : 0u);
    bestOfKind_.Offer(i, like, hash,
                      [this](uint32_t a, uint32_t b) { return grown_[a].score > grown_[b].score; });
  }
  std::vector<uint32_t>& ranked = bestOfKind_.Best();
  std::sort(ranked.begin(), ranked.end(), [this](uint32_t a, uint32_t b) {
    const float p = grown_[a].score;
    const float q = grown_[b].score;
    return p != q ? p > q : a < b;
  });
  beam_.clear();
  for (size_t i = 0; i < std::min(ranked.size(), BeamWidth); ++i)
    beam_.push_back(grown_[ranked[i]]);
}

void LanePlanner::Search(const Candidate& start) {
  beam_.assign(1, start);
  links_.clear();
  for (int32_t s = 0; s < steps_; ++s) {
    Grow(s);
    KeepBest();
  }
}

uint32_t LanePlanner::DecisionAt(uint32_t link, int32_t depth) {
  chain_.clear();
  for (uint32_t at = link; at != NoLink; at = links_[at].parent)
    chain_.push_back(at);
  const auto from = static_cast<size_t>(depth);
  return from < chain_.size() ? chain_[chain_.size() - 1 - from] : NoLink;
}

// The chosen plan's decisions from now on: those before were followed.
void LanePlanner::WriteDecisions(const Candidate& chosen, std::vector<int32_t>& plan) {
  chain_.clear();
  for (uint32_t at = chosen.link; at != NoLink; at = links_[at].parent)
    chain_.push_back(at);
  const size_t followed = std::min(chain_.size(), static_cast<size_t>(carried_));
  plan.clear();
  for (size_t i = chain_.size() - followed; i-- > 0;) {
    plan.insert(plan.end(), static_cast<size_t>(perDecision_), links_[chain_[i]].lane);
  }
}

void LanePlanner::Chose(const RunnerWorld& world, const Candidate& chosen, bool fromBeam) {
  canCarryOn_ = fromBeam && !chosen.dead;
  chosenLink_ = chosen.link;
  newest_ = world.track.items.empty() ? engine::NodeHandle() : world.track.items.back().root;
}

bool LanePlanner::MustLookAgain(const RunnerWorld& world, size_t followed) const {
  return !canCarryOn_ || !OnlyFarSpawns(world, followed);
}

bool LanePlanner::Plan(const RunnerWorld& world, std::span<const int32_t> underWay, size_t followed,
                       std::vector<int32_t>& plan) {
  if (followed == static_cast<size_t>(perDecision_)) {
    if (const std::optional<bool> doomed = CarryOn(world, plan)) {
      ++continuations_;
      return *doomed;
    }
  }
  ++searches_;
  return SearchAnew(world, underWay, plan);
}

bool LanePlanner::SearchAnew(const RunnerWorld& world, std::span<const int32_t> underWay,
                             std::vector<int32_t>& plan) {
  carried_ = 0;
  Survey(world);
  std::vector<uint64_t>& pool = usedPools_[pool_];
  pool.resize(std::max(pool.size(), words_));
  const Candidate start = Start(world, pool.data());
  Search(start);
  const Candidate& chosen = beam_.front();

  // The rest of the plan under way, played against what is seen now.
  Candidate previous = start;
  underWay_.clear();
  if (!underWay.empty()) {
    scratch_.assign(words_, 0);
    for (int32_t f = 0; f < frames_; ++f) {
      const int32_t lane = underWay[std::min(static_cast<size_t>(f), underWay.size() - 1)];
      underWay_.push_back(lane);
      if (!previous.dead) PlayFrame(previous, scratch_.data(), f, lane);
    }
  }

  const auto soon = static_cast<int32_t>(0.3f / dt_);
  if (!underWay_.empty() && (!previous.dead || chosen.dead) && previous.score >= chosen.score) {
    // Often the same plan: while its first step is the search's, the beam
    // can still be carried on.
    const int32_t firstLane = links_[DecisionAt(chosen.link, 0)].lane;
    const bool sameStep =
        !chosen.dead && std::all_of(underWay_.begin(), underWay_.begin() + perDecision_,
                                    [firstLane](int32_t lane) { return lane == firstLane; });
    Chose(world, chosen, sameStep && !previous.dead);
    plan.assign(underWay_.begin(), underWay_.end());
    return previous.dead && previous.deathFrame <= soon;
  }
  Chose(world, chosen, true);
  WriteDecisions(chosen, plan);
  return chosen.dead && chosen.deathFrame <= soon;
}

// Whether everything spawned since the last plan lies beyond every frame
// surveyed, so that no plan of the beam can meet it. Items spawn at the back
// of the world's list.
bool LanePlanner::OnlyFarSpawns(const RunnerWorld& world, size_t followed) const {
  size_t first = world.track.items.size();
  if (newest_.IsLive()) {
    while (first > 0 && !(world.track.items[first - 1].root == newest_))
      --first;
    if (first == 0) return false;
  } else {
    first = 0;
  }
  const float sinceSurvey =
      moved_[std::min(moved_.size() - 1, static_cast<size_t>(carried_ * perDecision_) + followed)];
  for (size_t i = first; i < world.track.items.size(); ++i) {
    const engine::Node* node = world.track.items[i].root.Get();
    if (node && node->Position().z + sinceSurvey <= moved_.back() + ContactWindow + 2) return false;
  }
  return true;
}

// The world ran the chosen plan's first decision step as planned, and
// nothing has spawned since: the plans of the beam that took the same step
// are still exact, each a step shorter. They gain a step at the far end.
std::optional<bool> LanePlanner::CarryOn(const RunnerWorld& world, std::vector<int32_t>& plan) {
  if (!canCarryOn_ || carried_ >= CarriedSteps) return std::nullopt;
  if (!OnlyFarSpawns(world, static_cast<size_t>(perDecision_))) return std::nullopt;
  const uint32_t taken = DecisionAt(chosenLink_, carried_);
  if (taken == NoLink) return std::nullopt;
  const Link& step = links_[taken];
  if (world.rig.runner->Position().x != step.x || world.motion.xVelocity != step.velocity ||
      world.motion.targetLane != step.target || world.rig.run->HasSapling() != step.sapling ||
      world.rig.run->Shield() != step.shield) {
    return std::nullopt;
  }
  std::erase_if(beam_, [&](const Candidate& p) { return DecisionAt(p.link, carried_) != taken; });
  if (beam_.empty()) return std::nullopt;
  ++carried_;
  Grow(steps_ - 1 + carried_);
  KeepBest();
  const Candidate& chosen = beam_.front();
  Chose(world, chosen, true);
  WriteDecisions(chosen, plan);
  return chosen.dead &&
         chosen.deathFrame - carried_ * perDecision_ <= static_cast<int32_t>(0.3f / dt_);
}

}  // namespace qor
