#include "verified/verified_run.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

#include "course/item_kind.h"

namespace qor {
namespace {

// An item is looked at while it lies within this many thousandths ahead of or
// behind the runner; further behind it has been passed.
constexpr int64_t ContactWindow = 450;
// Items more than this far behind are never scanned again.
constexpr int64_t CursorLag = 1000;
// Half of the runner's width, added to an item's radius for contact.
constexpr int64_t RunnerHalfWidth = 290;
// An animal crosses sideways at 2.8 units per second and never leaves the road's surroundings.
constexpr int64_t AnimalCrossingSpeed = 2800;
constexpr int64_t AnimalReach = 6200;
constexpr int32_t ScoreCap = 1000;

// Course values are arbitrary 32-bit integers, so the positions derived from
// them are computed in 64 bits. On every course whose values fit the 32-bit
// arithmetic the results are the same; on hostile ones nothing overflows.
int32_t StageSpeed(int32_t stage) {
  if (stage < 1 || stage > StageCount) {
    throw std::out_of_range("verified course: stage " + std::to_string(stage) + " is outside 1.." +
                            std::to_string(StageCount));
  }
  return VerifiedRun::Speeds[static_cast<size_t>(stage - 1)];
}

bool IsKind(const VerifiedItem& item, Kind kind) {
  return item.kind == static_cast<int32_t>(kind);
}

}  // namespace

VerifiedRun::VerifiedRun(std::shared_ptr<const VerifiedCourse> course, int32_t shield,
                         int32_t jumps)
    : course_(std::move(course)) {
  if (!course_) throw std::invalid_argument("VerifiedRun needs a course");
  state_.shield = shield;
  state_.jumps = jumps;

  AssignUsedSlots();
  touched_.reserve(16);
}

VerifiedRun& VerifiedRun::operator=(const VerifiedRun& other) {
  if (course_ != other.course_) course_ = other.course_;
  if (slotOfItem_ != other.slotOfItem_) slotOfItem_ = other.slotOfItem_;
  state_ = other.state_;
  usedSlots_ = other.usedSlots_;
  touched_ = other.touched_;
  return *this;
}

// Ids normally equal indices, and then an item's slot is its index. Otherwise
// items are sorted by id once and each distinct id gets one slot.
void VerifiedRun::AssignUsedSlots() {
  const std::vector<VerifiedItem>& items = course_->items;
  auto slotOfItem = std::make_shared<std::vector<uint32_t>>(items.size());
  slotOfItem_ = slotOfItem;
  bool idsAreIndices = true;
  for (size_t i = 0; i < items.size() && idsAreIndices; ++i) {
    idsAreIndices = items[i].id == static_cast<int64_t>(i);
  }
  if (idsAreIndices) {
    std::iota(slotOfItem->begin(), slotOfItem->end(), 0u);
    usedSlots_.assign((items.size() + 63) / 64, 0);
    return;
  }
  std::vector<std::pair<int32_t, uint32_t>> byId(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    byId[i] = {items[i].id, static_cast<uint32_t>(i)};
  std::sort(byId.begin(), byId.end());
  uint32_t slots = 0;
  for (size_t i = 0; i < byId.size(); ++i) {
    if (i > 0 && byId[i].first != byId[i - 1].first) ++slots;
    (*slotOfItem)[byId[i].second] = slots;
  }
  usedSlots_.assign(items.empty() ? 0 : (static_cast<size_t>(slots) + 64) / 64, 0);
}

const std::vector<int32_t>& VerifiedRun::Step(int32_t lane, bool jump) {
  touched_.clear();
  if (state_.ended) return touched_;
  ++state_.tick;
  MoveSideways(lane);
  const int32_t height = StartJumpAndHeight(jump);
  RunForward();
  ScanItems(height);
  AdvanceCursor();
  EndStageIfPassed();
  AdvanceJump();
  return touched_;
}

// A third of the remaining distance, rounded up, at least 1 and at most 273
// thousandths per step; never past the lane's centre.
void VerifiedRun::MoveSideways(int32_t lane) {
  const int64_t delta = LaneX(lane) - state_.x;
  const int64_t sign = (delta > 0) - (delta < 0);
  const int64_t distance = delta < 0 ? -delta : delta;
  const int64_t move =
      std::min(distance, std::min<int64_t>(273, std::max<int64_t>(1, (distance + 2) / 3)));
  state_.x = static_cast<int32_t>(state_.x + sign * move);
}

int32_t VerifiedRun::StartJumpAndHeight(bool jump) {
  if (jump && state_.jumpIndex < 0 && state_.jumps > 0) {
    --state_.jumps;
    state_.jumpIndex = 0;
  }
  return state_.jumpIndex >= 0 ? JumpHeights[static_cast<size_t>(state_.jumpIndex)] : 0;
}

void VerifiedRun::RunForward() {
  const int32_t carried = state_.distanceRemainder + Speeds[static_cast<size_t>(state_.stage - 1)];
  state_.travel += carried / 30;
  state_.distanceRemainder = carried % 30;
}

void VerifiedRun::ScanItems(int32_t height) {
  const std::vector<VerifiedItem>& items = course_->items;
  const std::vector<uint32_t>& slotOfItem = *slotOfItem_;
  for (size_t i = static_cast<size_t>(state_.cursor); i < items.size(); ++i) {
    const VerifiedItem& item = items[i];
    const int64_t d = static_cast<int64_t>(item.z) - state_.travel;
    if (d > ContactWindow) break;
    const uint32_t slot = slotOfItem[i];
    uint64_t& word = usedSlots_[slot / 64];
    const uint64_t used = uint64_t{1} << (slot % 64);
    if (word & used) continue;
    if (d < -ContactWindow) {
      // Passed untouched; a carried sapling is lost at every pit passed unplanted.
      word |= used;
      if (IsKind(item, Kind::Pit)) state_.hasSapling = false;
      continue;
    }

    int64_t itemX = LaneX(item.lane);
    if (IsKind(item, Kind::Animal)) {
      // At its lane's centre when level with the runner, drifting sideways
      // at the crossing speed relative to the stage's running speed.
      itemX -= (d * item.direction * AnimalCrossingSpeed) / StageSpeed(item.stage);
      itemX = std::clamp(itemX, -AnimalReach, AnimalReach);
    }
    const int64_t apart = itemX > state_.x ? itemX - state_.x : state_.x - itemX;
    if (apart >= static_cast<int64_t>(item.radius) + RunnerHalfWidth) continue;
    // Unknown kinds count as hazards, so a jump clears them as it clears rocks.
    const bool collectible =
        IsKnownKind(item.kind) && TraitsOf(static_cast<Kind>(item.kind)).collectible;
    if (!collectible && height > item.height) continue;  // jumped over

    word |= used;
    touched_.push_back(item.id);
    TouchItem(item);
    if (state_.ended) break;
  }
}

void VerifiedRun::TouchItem(const VerifiedItem& item) {
  const int32_t value = Values[static_cast<size_t>(state_.stage - 1)];
  switch (ContactOf(item.kind)) {  // unknown kinds harm
    case Contact::Collect:
      Add(value);
      return;
    case Contact::PickUp:
      state_.hasSapling = true;
      return;
    case Contact::Plant:
      if (!state_.hasSapling) return Fail();
      state_.hasSapling = false;
      Add(5 * value);
      return;
    case Contact::Harm:
      if (state_.shield <= 0) return Fail();
      --state_.shield;
      return;
  }
}

// The points since the last completed stage are lost with the run.
void VerifiedRun::Fail() {
  state_.ended = true;
  state_.score = state_.banked;
}

void VerifiedRun::AdvanceCursor() {
  const std::vector<VerifiedItem>& items = course_->items;
  const int64_t behind = static_cast<int64_t>(state_.travel) - CursorLag;
  while (static_cast<size_t>(state_.cursor) < items.size() &&
         items[static_cast<size_t>(state_.cursor)].z < behind) {
    ++state_.cursor;
  }
}

// At most one stage ends per step.
void VerifiedRun::EndStageIfPassed() {
  if (state_.ended) return;
  if (state_.travel <= course_->ends.at(static_cast<size_t>(state_.stage - 1))) return;
  state_.banked = state_.score;
  state_.completed = state_.stage;
  if (WinsRun(state_.completed)) {
    state_.ended = true;  // won
  } else {
    ++state_.stage;
  }
}

void VerifiedRun::AdvanceJump() {
  if (state_.jumpIndex < 0) return;
  if (++state_.jumpIndex >= static_cast<int32_t>(JumpHeights.size())) state_.jumpIndex = -1;
}

void VerifiedRun::Add(int32_t half) {
  state_.remainder += half;
  state_.score = std::min(ScoreCap, state_.score + state_.remainder / 2);
  state_.remainder %= 2;
}

}  // namespace qor
