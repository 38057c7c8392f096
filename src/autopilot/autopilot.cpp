// The planner behind the autopilot. Everything the world does to the runner
// across the lanes is deterministic: the lane key moves the target one lane
// per frame, the lateral spring follows it, and the items come toward the
// runner at the stage's speed. So a plan, a desired lane for each coming
// frame, can be played forward exactly against the items that have spawned.
// A beam of plans is grown in short decision steps; plans that end alike
// (same lane, sapling and shields, nearly the same place) keep only the best.

#include "autopilot/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <tuple>

#include "autopilot/verified_tally.h"
#include "course/lane_geometry.h"
#include "course/stage_plan.h"
#include "engine/input/input_state.h"
#include "engine/scene/node.h"
#include "world/damped_spring.h"

namespace qor {
namespace {

// The world's contact rules, as the frame advance applies them.
constexpr float ContactWindow = 0.45f;
constexpr float RunnerHalfWidth = 0.29f;
constexpr float PitPassedDepth = -0.8f;
constexpr float CrossingSpeed = 2.8f;
constexpr float CrossingReach = 6.2f;

// The planner's own choices.
constexpr float HorizonSeconds = 2.6f;
constexpr float DecisionSeconds = 0.1f;
constexpr float Clearance = 0.3f;  // kept from every hazard when the course allows
constexpr size_t BeamWidth = 150;  // narrower beams lose the dash to a late sapling
constexpr int32_t MaxPlanFrames = 2000;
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

struct Seen {
  Kind kind = Kind::Litter;
  float x = 0;
  float z = 0;
  float radius = 0;
  float crossingX = 0;  // animals
  float crossingSpeed = 0;
  float direction = 0;
};

struct Plan {
  float x = 0;
  float velocity = 0;
  int32_t target = 0;
  bool sapling = false;
  int32_t shield = 0;
  float score = 0;
  bool dead = false;
  int32_t deathFrame = -1;
  std::vector<uint8_t> used;
  std::vector<int8_t> decisions;  // the desired lane of each decision step
};

bool Deadly(Kind kind) {
  return kind == Kind::Forbidden || kind == Kind::Rock || kind == Kind::Animal;
}

float SeenX(const Seen& item, float z) {
  if (item.kind != Kind::Animal) return item.x;
  return std::clamp(
      item.crossingX - CrossingSpeed * z * item.direction / std::max(item.crossingSpeed, 1.0f),
      -CrossingReach, CrossingReach);
}

}  // namespace

Autopilot::Autopilot(float dt)
    : dt_(std::clamp(dt, 1e-4f, RunnerWorld::FrameTimeCap)),
      frameSeconds_(std::min(dt, RunnerWorld::FrameTimeCap)) {}

void Autopilot::Step(RunnerWorld& world) {
  if (world.verified) {
    if (!verifiedPilot_) verifiedPilot_.emplace(frameSeconds_);
    verifiedPilot_->Step(world);
    return;
  }
  if (!world.WorldActive() || !world.runner.IsLive()) return;
  if (planAt_ % std::max<size_t>(1, static_cast<size_t>(std::lround(DecisionSeconds / dt_))) == 0 ||
      world.items.size() > seenItems_ || planAt_ >= plan_.size()) {
    Replan(world);
  }
  seenItems_ = world.items.size();
  if (plan_.empty()) return;
  const int32_t desired = plan_[std::min(planAt_, plan_.size() - 1)];
  ++planAt_;
  engine::InputState& input = engine::GlobalInput();
  if (desired < world.targetLane) input.PressKey(engine::Key::LeftArrow);
  if (desired > world.targetLane) input.PressKey(engine::Key::RightArrow);

  // Nothing else passes: a jump, when one is left, is the last resort.
  if (planDoomed_ && world.run->Jumps() > 0 && world.jumpClock <= 0) world.Jump("");
}

void Autopilot::Replan(const RunnerWorld& world) {
  const RunSession& session = *world.run;
  // Very short frames shorten the horizon rather than make a plan unbounded.
  const int32_t frames =
      std::min(MaxPlanFrames, static_cast<int32_t>(std::ceil(HorizonSeconds / dt_)));
  const int32_t perDecision = std::max(1, static_cast<int32_t>(std::lround(DecisionSeconds / dt_)));

  // The distance the track moves before each frame; the same for every plan.
  std::vector<float> moved(static_cast<size_t>(frames) + 1, 0.0f);
  {
    float travel = world.travel;
    float speed = world.plan.speed;
    bool switched = false;
    for (int32_t f = 0; f < frames; ++f) {
      moved[static_cast<size_t>(f) + 1] = moved[static_cast<size_t>(f)] + speed * dt_;
      travel += speed * dt_;
      if (!switched && travel > world.stageEnd && session.Stage() < 10) {
        speed = StagePlan::For(session.Stage() + 1).speed;
        switched = true;
      }
    }
  }

  // What has spawned and can still be met, with the frames it is tested in.
  std::vector<Seen> seen;
  std::vector<std::vector<uint16_t>> tested(static_cast<size_t>(frames));
  std::vector<std::vector<uint16_t>> passed(static_cast<size_t>(frames));
  for (const Item& item : world.items) {
    const engine::Node* node = item.root.Get();
    if (!node || item.used) continue;
    const float z = node->Position().z;
    if (z < PitPassedDepth - 1 || z > moved.back() + ContactWindow + 1) continue;
    if (seen.size() >= std::numeric_limits<uint16_t>::max()) break;
    const auto index = static_cast<uint16_t>(seen.size());
    seen.push_back(Seen{item.kind, node->Position().x, z, item.radius, item.crossingX,
                        item.crossingSpeed, item.direction});
    for (int32_t f = 0; f < frames; ++f) {
      const float before = z - moved[static_cast<size_t>(f)];
      const float after = z - moved[static_cast<size_t>(f) + 1];
      if (before >= -ContactWindow && after <= ContactWindow) {
        tested[static_cast<size_t>(f)].push_back(index);
      }
      if (item.kind == Kind::Pit && !item.passed && before >= PitPassedDepth &&
          after < PitPassedDepth) {
        passed[static_cast<size_t>(f)].push_back(index);
      }
    }
  }

  // One frame of a plan headed for `lane`, as the world would run it.
  const auto frameOf = [&](Plan& p, int32_t f, int32_t lane) {
    if (p.target < lane) ++p.target;
    if (p.target > lane) --p.target;
    p.x = SmoothDamp(p.x, LaneX(p.target), p.velocity, RunnerWorld::MovementSmoothTime,
                     MinLateralSpeed, dt_);
    if (p.target == 0 || p.target == 3) p.score -= EdgeLaneCost;
    const float depth = moved[static_cast<size_t>(f) + 1];
    for (const uint16_t i : tested[static_cast<size_t>(f)]) {
      if (p.used[i]) continue;
      const Seen& item = seen[i];
      const float apart = std::fabs(SeenX(item, item.z - depth) - p.x);
      const float reach = item.radius + RunnerHalfWidth;
      const bool danger = Deadly(item.kind) || (item.kind == Kind::Pit && !p.sapling);
      if (apart >= reach) {
        if (danger && apart < reach + Clearance) {
          p.score -= CloseCost * (reach + Clearance - apart) / Clearance;
        }
        continue;
      }
      p.used[i] = 1;
      switch (item.kind) {
        case Kind::Litter:
          p.score += LitterReward;
          break;
        case Kind::Sapling:
          p.score += p.sapling ? SpareSaplingReward : SaplingReward;
          p.sapling = true;
          break;
        case Kind::Pit:
          if (p.sapling) {
            p.sapling = false;
            p.score += PlantReward;
          } else {
            p.dead = true;
          }
          break;
        default:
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
    for (const uint16_t i : passed[static_cast<size_t>(f)]) {
      if (!p.used[i] && p.sapling) {
        p.sapling = false;
        p.score -= DroppedSaplingCost;
      }
    }
  };

  Plan start;
  start.x = world.runner->Position().x;
  start.velocity = world.xVelocity;
  start.target = world.targetLane;
  start.sapling = session.HasSapling();
  start.shield = session.Shield();
  start.used.assign(seen.size(), 0);
  std::vector<Plan> beam{start};

  const int32_t steps = (frames + perDecision - 1) / perDecision;
  for (int32_t s = 0; s < steps; ++s) {
    std::vector<Plan> grown;
    grown.reserve(beam.size() * 4);
    for (const Plan& parent : beam) {
      if (parent.dead) {
        grown.push_back(parent);
        continue;
      }
      for (int32_t lane = 0; lane < 4; ++lane) {
        Plan p = parent;
        p.decisions.push_back(static_cast<int8_t>(lane));
        if (!parent.decisions.empty() && parent.decisions.back() != lane) p.score -= LaneChangeCost;
        const int32_t first = s * perDecision;
        const int32_t last = std::min(frames, first + perDecision);
        for (int32_t f = first; f < last && !p.dead; ++f)
          frameOf(p, f, lane);
        grown.push_back(std::move(p));
      }
    }
    // Plans that end alike keep only the best of them.
    std::map<std::tuple<int32_t, bool, int32_t, int32_t, bool>, size_t> best;
    std::vector<Plan> kept;
    for (Plan& p : grown) {
      const auto key = std::make_tuple(p.target, p.sapling, p.shield,
                                       static_cast<int32_t>(std::lround(p.x / 0.25f)), p.dead);
      auto found = best.find(key);
      if (found == best.end()) {
        best.emplace(key, kept.size());
        kept.push_back(std::move(p));
      } else if (p.score > kept[found->second].score) {
        kept[found->second] = std::move(p);
      }
    }
    std::sort(kept.begin(), kept.end(),
              [](const Plan& a, const Plan& b) { return a.score > b.score; });
    if (kept.size() > BeamWidth) kept.resize(BeamWidth);
    beam = std::move(kept);
  }

  // The rest of the plan under way, played against what is seen now: its
  // lane changes fall between this plan's decision steps, so it may pass
  // where no new plan does.
  Plan previous = start;
  std::vector<int32_t> kept;
  if (planAt_ < plan_.size()) {
    for (int32_t f = 0; f < frames; ++f) {
      const int32_t lane = plan_[std::min(planAt_ + static_cast<size_t>(f), plan_.size() - 1)];
      kept.push_back(lane);
      if (!previous.dead) frameOf(previous, f, lane);
    }
  }

  const Plan& chosen = beam.front();
  if (!kept.empty() && (!previous.dead || chosen.dead) && previous.score >= chosen.score) {
    planDoomed_ = previous.dead && previous.deathFrame <= static_cast<int32_t>(0.3f / dt_);
    plan_ = std::move(kept);
  } else {
    planDoomed_ = chosen.dead && chosen.deathFrame <= static_cast<int32_t>(0.3f / dt_);
    plan_.clear();
    for (const int8_t lane : chosen.decisions) {
      for (int32_t k = 0; k < perDecision; ++k)
        plan_.push_back(lane);
    }
  }
  planAt_ = 0;
}

void Autopilot::Observe(const RunnerWorld& world) {
  // A verified run's tally comes from its replay when the summary is made.
  if (world.verified || !world.run.IsLive()) return;
  const RunSession& session = *world.run;
  for (const Item& item : world.items) {
    const engine::Node* node = item.root.Get();
    if (!node || item.kind != Kind::Pit || !item.used) continue;
    const bool counted =
        std::any_of(usedPits_.begin(), usedPits_.end(),
                    [node](const engine::NodeHandle& h) { return h.Get() == node; });
    if (counted) continue;
    usedPits_.push_back(node);
    // A pit entered without a sapling ends the run instead.
    if (!session.Ended() || session.Won()) ++planted_;
  }
  if (session.Ended() && !session.Won() && lostTo_.empty()) {
    static constexpr std::array<const char*, 6> Names = {
        "litter", "a forbidden item", "a rock", "a sapling", "a pit", "an animal"};
    lostTo_ = "the end of the run";
    for (const Item& item : world.items) {
      const engine::Node* node = item.root.Get();
      if (!node || !item.used || std::fabs(node->Position().z) > 2) continue;
      if (item.kind == Kind::Litter || item.kind == Kind::Sapling) continue;
      std::ostringstream text;
      text << Names.at(static_cast<size_t>(item.kind)) << " in stage " << session.Stage()
           << " at x " << node->Position().x << ", runner at x " << world.runner->Position().x;
      lostTo_ = text.str();
    }
  }
  std::erase_if(usedPits_, [](const engine::NodeHandle& h) { return !h.IsLive(); });
}

std::string Autopilot::Summary(const RunnerWorld& world) const {
  std::ostringstream text;
  int32_t stages = 0;
  float score = 0;
  int32_t litter = 0;
  if (world.run.IsLive()) {
    const RunSession& session = *world.run;
    stages = session.Won() ? session.Stage() : session.Stage() - 1;
    score = session.Score();
    litter = session.BagCount();
  }
  int32_t planted = planted_;
  std::string lostTo = lostTo_;
  if (world.verified) {
    // The rule state copies the simulation's totals; the replay tells the
    // contacts apart.
    const VerifiedTally tally = TallyVerifiedRun(world);
    litter = tally.litter;
    planted = tally.planted;
    lostTo = tally.lostTo;
  }
  text << "autopilot: stages " << stages << ", score " << score << ", litter " << litter
       << ", saplings planted " << planted;
  if (!lostTo.empty()) text << ", lost to " << lostTo;
  return text.str();
}

}  // namespace qor
