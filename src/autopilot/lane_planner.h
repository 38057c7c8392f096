#pragma once
// The look-ahead of an ordinary run. Everything the world does to the runner
// across the lanes is deterministic: the lane key moves the target one lane
// per frame, the lateral spring follows it, and the items come toward the
// runner at the stage's speed. So a plan, a desired lane for each coming
// frame, can be played forward exactly against the items that have spawned.
// A beam of plans is grown in short decision steps; plans that end alike
// (same lane, sapling and shields, nearly the same place) keep only the best.
//
// Planning runs ten times a second, so its working storage is kept between
// plans: the beam's plans are small fixed records, the items each has used
// are bits in a shared pool, and a plan's decisions are links to its
// parent's rather than copies. And when the last plan was followed through
// its first decision step and nothing new has spawned, the beam is carried
// on instead of grown anew: the plans that began as the followed one did are
// still exact, and only one decision step is added at the far end. A new
// spawn, a plan left, or a few such steps in a row bring a whole new search.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "autopilot/best_of_kind.h"
#include "course/item_kind.h"
#include "engine/scene/handles.h"
#include "world/damped_spring.h"

namespace qor {

class RunnerWorld;

class LanePlanner {
 public:
  // `dt`: the length of one frame, seconds, as the frame driver runs them.
  explicit LanePlanner(float dt);

  // Plans from the world's present state and writes the desired lane of each
  // coming frame into `plan`. `underWay` is the rest of the plan being
  // followed (empty for none); played against what is seen now it stays a
  // candidate, since its lane changes fall between the decision steps and it
  // may pass where no new plan does. `followed`: the frames played of the
  // last plan since it was made. Returns whether the chosen plan still meets
  // a hazard within 0.3 s.
  bool Plan(const RunnerWorld& world, std::span<const int32_t> underWay, size_t followed,
            std::vector<int32_t>& plan);

  // Whether what has spawned since the last plan, `followed` frames ago,
  // may meet the plan, so that planning should not wait for the next
  // decision step.
  bool MustLookAgain(const RunnerWorld& world, size_t followed) const;

  // Frames planned ahead, and frames per decision step.
  int32_t Frames() const { return frames_; }
  int32_t FramesPerDecision() const { return perDecision_; }

  // Plans made by a whole search, and by carrying the beam on.
  int64_t Searches() const { return searches_; }
  int64_t Continuations() const { return continuations_; }

 private:
  // An item that has spawned and can still be met.
  struct Seen {
    Kind kind = Kind::Litter;
    float x = 0;
    float z = 0;
    float radius = 0;
    float crossingX = 0;  // animals
    float crossingSpeed = 0;
    float direction = 0;
  };

  // The frames that test a seen item, [firstTested, endTested), and the one
  // that passes a pit's depth (the frame count for none).
  struct SeenFrames {
    size_t firstTested = 0;
    size_t endTested = 0;
    size_t passed = 0;
  };

  // A plan's state after its last frame.
  struct Candidate {
    float x = 0;
    float velocity = 0;
    float score = 0;
    int32_t target = 0;
    int32_t shield = 0;
    int32_t deathFrame = -1;
    int32_t lastLane = -1;  // the desired lane of its last decision step, -1 for none
    bool sapling = false;
    bool dead = false;
    uint32_t link = NoLink;  // its last decision, into links_
    uint32_t used = 0;       // the first word of its used-item bits in its pool
  };

  // One decision: its lane, the decision before it, and where the runner
  // stands after its step.
  struct Link {
    uint32_t parent = NoLink;
    int32_t lane = 0;
    float x = 0;
    float velocity = 0;
    int32_t target = 0;
    int32_t shield = 0;
    bool sapling = false;
  };

  // The plans that end alike: lane, sapling, shields, place and death.
  struct Likeness {
    int32_t target = 0;
    bool sapling = false;
    int32_t shield = 0;
    int32_t place = 0;
    bool dead = false;
    bool operator==(const Likeness&) const = default;
  };

  static constexpr uint32_t NoLink = 0xFFFFFFFFu;

  bool SearchAnew(const RunnerWorld& world, std::span<const int32_t> underWay,
                  std::vector<int32_t>& plan);
  // Whether the plan is doomed, or nothing when the beam cannot be carried on.
  std::optional<bool> CarryOn(const RunnerWorld& world, std::vector<int32_t>& plan);
  bool OnlyFarSpawns(const RunnerWorld& world, size_t followed) const;
  void Survey(const RunnerWorld& world);
  Candidate Start(const RunnerWorld& world, uint64_t* used) const;
  void Search(const Candidate& start);
  void Grow(int32_t step);
  void KeepBest();
  // One frame of a plan headed for `lane`, as the world would run it; `f`
  // counts from the last whole search.
  void PlayFrame(Candidate& p, uint64_t* used, int32_t f, int32_t lane) const;
  // The decision `depth` steps after the last whole search's start on the
  // way to `link`, or NoLink.
  uint32_t DecisionAt(uint32_t link, int32_t depth);
  void WriteDecisions(const Candidate& chosen, std::vector<int32_t>& plan);
  // Notes the chosen plan, to carry it on next time.
  void Chose(const RunnerWorld& world, const Candidate& chosen, bool fromBeam);

  float dt_;
  DampedSpring spring_;
  int32_t frames_;  // a whole number of decision steps
  int32_t perDecision_;
  int32_t steps_;         // decision steps planned ahead
  int32_t surveyFrames_;  // frames ahead surveyed: the plan's, and those it is carried on into

  std::vector<float> moved_;  // the distance the track moves before each frame
  std::vector<Seen> seen_;
  // The items each frame tests for contact and the pits it passes, as
  // ranges of `testedItems_` and `passedItems_` (frame f: [at[f], at[f+1])).
  std::vector<uint32_t> testedAt_;
  std::vector<uint16_t> testedItems_;
  std::vector<uint32_t> passedAt_;
  std::vector<uint16_t> passedItems_;
  std::vector<SeenFrames> spans_;
  std::vector<uint32_t> testedFill_;
  std::vector<uint32_t> passedFill_;
  size_t words_ = 1;  // words of used-item bits per plan

  std::vector<Candidate> beam_;
  std::vector<Candidate> grown_;
  std::vector<uint64_t> usedPools_[2];  // the beam's bits and its children's, in turn
  size_t pool_ = 0;                     // the beam's pool
  std::vector<Link> links_;
  BestOfKind<Likeness> bestOfKind_;  // the best plan of each likeness, into grown_
  std::vector<uint32_t> chain_;    // the decisions leading to one plan, last first
  std::vector<uint64_t> scratch_;  // the used-item bits of the plan under way
  std::vector<int32_t> underWay_;  // its lanes, frame by frame

  // What carrying the beam on needs: the decision steps followed since the
  // last whole search, the plan chosen, and the newest item when it was.
  int32_t carried_ = 0;
  bool canCarryOn_ = false;
  uint32_t chosenLink_ = NoLink;
  engine::NodeHandle newest_;
  int64_t searches_ = 0;
  int64_t continuations_ = 0;
};

}  // namespace qor
