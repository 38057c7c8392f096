/*
 * Turns the message texts sent to the host into the values the HUD draws. Receive parses one text
 * and updates the state its "type" selects, reading fields through helpers that put a fallback in
 * place of a missing or mistyped one. Rewards leave the list through Expire, which needs the same
 * clock as Receive.
 */
#include "player/hud_state.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace qor::player {
namespace {

using Json = nlohmann::json;

// At most this many rewards float at once; a burst of pickups beyond it
// drops the oldest.
constexpr size_t MaxRewards = 24;

float Number(const Json& message, const char* key, float fallback) {
  const auto found = message.find(key);
  return found != message.end() && found->is_number() ? found->get<float>() : fallback;
}

// A number written with a fraction is no integer here: "level": 2.0 gives the fallback, not 2.
int32_t Whole(const Json& message, const char* key, int32_t fallback) {
  const auto found = message.find(key);
  return found != message.end() && found->is_number_integer() ? found->get<int32_t>() : fallback;
}

bool Flag(const Json& message, const char* key) {
  const auto found = message.find(key);
  return found != message.end() && found->is_boolean() && found->get<bool>();
}

std::string Text(const Json& message, const char* key) {
  const auto found = message.find(key);
  return found != message.end() && found->is_string() ? found->get<std::string>() : std::string();
}

HudSnapshot ReadSnapshot(const Json& message) {
  HudSnapshot hud;
  hud.name = Text(message, "name");
  hud.score = Number(message, "score", 0);
  hud.banked = Number(message, "banked", 0);
  hud.level = Whole(message, "level", 1);
  hud.bag = Whole(message, "bag", 0);
  hud.missed = Whole(message, "missed", 0);
  hud.shield = Whole(message, "shield", 0);
  hud.jumps = Whole(message, "jumps", 0);
  hud.progress = Number(message, "progress", 0);
  hud.countdown = Number(message, "countdown", 0);
  hud.sapling = Flag(message, "sapling");
  return hud;
}

}  // namespace

void HudState::Receive(std::string_view json, double now) {
  // With exceptions off, malformed text parses to a discarded value, which is not an object
  // either, so one test rejects both.
  const Json message = Json::parse(json, nullptr, false);
  if (!message.is_object()) return;
  const std::string type = Text(message, "type");
  if (type == "hud") {
    HudSnapshot next = ReadSnapshot(message);
    // Compares with the old snapshot, so it must run before the assignment below; a first snapshot
    // already at 0 sets no time.
    if (snapshot_ && snapshot_->countdown > 0 && next.countdown <= 0) countdownEndedAt_ = now;
    snapshot_ = std::move(next);
  } else if (type == "reward") {
    // New rewards are appended, so the front is the oldest.
    if (rewards_.size() >= MaxRewards) rewards_.erase(rewards_.begin());
    rewards_.push_back({Number(message, "points", 0), Flag(message, "planting"),
                        Number(message, "x", 0.5f), Number(message, "y", 0.5f), now});
  } else if (type == "checkpoint") {
    checkpointLevel_ = Whole(message, "level", checkpointLevel_);
    checkpointAt_ = now;
  } else if (type == "finish") {
    finish_ =
        FinishCard{Number(message, "score", 0), Whole(message, "level", 1), Flag(message, "win")};
  }
}

void HudState::Expire(double now) {
  // A reward shown at 2.0 is kept at 3.0 and gone by 3.2.
  std::erase_if(rewards_, [now](const FloatingReward& reward) {
    return now - reward.shownAt >= RewardSeconds;
  });
}

}  // namespace qor::player
