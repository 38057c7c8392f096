#pragma once
// What the desktop player's HUD shows, kept from the messages the game sends
// its host, as a phone host keeps its own views: the latest "hud" snapshot,
// the "+N" rewards still floating, and the result card once "finish" came.
// It reads only the message texts, never the game.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor::player {

// The fields of one "hud" message.
struct HudSnapshot {
  std::string name;      // the stage's name
  float score = 0;       // points this stage, not yet banked
  float banked = 0;      // points banked at stage ends
  int32_t level = 1;     // stage, 1..QOR_STAGE_COUNT
  int32_t bag = 0;       // litter in the bag
  int32_t missed = 0;    // pits passed unplanted
  int32_t shield = 0;    // shields left
  int32_t jumps = 0;     // jumps left
  float progress = 0;    // through the stage, 0..1 (not clamped by the game)
  float countdown = 0;   // seconds of the start countdown left
  bool sapling = false;  // a sapling is carried
};

// A "reward" message, floating where the item was.
struct FloatingReward {
  float points = 0;
  bool planting = false;  // from planting a sapling, not from litter
  float x = 0;            // 0 left .. 1 right of the screen
  float y = 0;            // 0 top .. 1 bottom of the screen
  double shownAt = 0;     // seconds on the player's clock
};

// The "finish" message.
struct FinishCard {
  float score = 0;    // banked points
  int32_t level = 1;  // stage reached
  bool win = false;
};

class HudState {
 public:
  // How long a reward floats before it has faded away.
  static constexpr double RewardSeconds = 1.1;

  // Takes one message text at `now` (seconds on the player's clock). Texts
  // that are not a message the HUD shows, malformed ones included, are
  // ignored: the HUD is a view and never stops the game.
  void Receive(std::string_view json, double now);

  // Drops the rewards that have faded by `now`.
  void Expire(double now);

  // Nothing until the first "hud" arrives.
  const std::optional<HudSnapshot>& Snapshot() const { return snapshot_; }
  const std::vector<FloatingReward>& Rewards() const { return rewards_; }
  const std::optional<FinishCard>& Finish() const { return finish_; }
  // The stage most recently completed ("checkpoint"), 0 before the first.
  int32_t CheckpointLevel() const { return checkpointLevel_; }
  double CheckpointAt() const { return checkpointAt_; }
  // When a snapshot first showed the countdown run out, or nothing before.
  const std::optional<double>& CountdownEndedAt() const { return countdownEndedAt_; }

 private:
  std::optional<HudSnapshot> snapshot_;
  std::vector<FloatingReward> rewards_;
  std::optional<FinishCard> finish_;
  int32_t checkpointLevel_ = 0;
  double checkpointAt_ = 0;
  std::optional<double> countdownEndedAt_;
};

}  // namespace qor::player
