#include "support/host_messages.h"

#include <algorithm>
#include <set>

#include "course/stage_table.h"
#include "engine/core/json_record.h"
#include "session/job_line.h"
#include "verified/input_limits.h"

namespace qor::testing {
namespace {

using engine::Json;

const std::set<std::string>& KnownTypes() {
  static const std::set<std::string> types = {"ready",          "hud",    "reward",
                                              "checkpoint",     "finish", "pauseRequested",
                                              "saplingDropped", "replay"};
  return types;
}

// Counts from one, so index 0 reads "message 1".
std::string At(size_t index, const std::string& problem) {
  return "message " + std::to_string(index + 1) + ": " + problem;
}

// True when `later` starts with every input of `earlier`.
bool Extends(const Json& earlier, const Json& later) {
  // The size test keeps the loop below within `later`. Equal lists pass, so a replay may add no
  // inputs.
  if (!earlier.is_array() || !later.is_array() || later.size() < earlier.size()) return false;
  for (size_t i = 0; i < earlier.size(); ++i) {
    if (earlier[i] != later[i]) return false;
  }
  return true;
}

// A HUD snapshot, as the game writes one: its type first. A run sends
// them several times a second and nothing checks their fields, so they are
// only checked for being well formed, without being read into a document.
// The batch's scan judges them much faster than a parser would, except for
// \u escapes, whose surrogates it does not pair: the parser judges those.
bool IsHud(const std::string& text) {
  if (!text.starts_with(R"({"type":"hud",)")) return false;
  if (text.find("\\u") != std::string::npos) return Json::accept(text);
  return app::IsStrictJson(text, MaxJsonDepth);
}

}  // namespace

std::optional<std::string> CheckHostMessages(const std::vector<std::string>& messages,
                                             bool verified, MessageSummary* summary) {
  MessageSummary counts;
  Json previousInputs = Json::array();
  bool ready = false;
  for (size_t i = 0; i < messages.size(); ++i) {
    const bool hud = IsHud(messages[i]);
    const Json message = hud ? Json::object() : Json::parse(messages[i], nullptr, false);
    if (!hud &&
        (!message.is_object() || !message.contains("type") || !message["type"].is_string())) {
      return At(i, "not an object with a type: " + messages[i]);
    }
    const std::string type = hud ? std::string("hud") : message["type"].get<std::string>();
    if (!KnownTypes().contains(type)) return At(i, "unknown type \"" + type + "\"");
    // The first stage begins, with its HUD, before start-up sends "ready".
    if (!ready && type != "ready" && type != "hud") {
      return At(i, "\"" + type + "\" before \"ready\"");
    }
    if (counts.finishes > 0 && type != "hud" && type != "pauseRequested") {
      return At(i, "\"" + type + "\" after the finish");
    }
    if (type == "ready") {
      if (ready) return At(i, "a second \"ready\"");
      ready = true;
    } else if (type == "checkpoint") {
      if (message.value("level", 0) != counts.checkpoints + 1) {
        return At(i, "checkpoint for stage " + message["level"].dump() + " after stage " +
                         std::to_string(counts.checkpoints));
      }
      ++counts.checkpoints;
    } else if (type == "finish") {
      ++counts.finishes;
      counts.won = message.value("win", false);
      if (counts.won != (counts.checkpoints == StageCount)) {
        return At(i, "finish says win " + message["win"].dump() + " after " +
                         std::to_string(counts.checkpoints) + " checkpoints");
      }
    } else if (type == "replay") {
      if (!verified) return At(i, "a replay in an ordinary run");
      const Json& replay = message.value("replay", Json());
      if (!replay.is_object() || !replay.contains("ticks") ||
          !replay["ticks"].is_number_integer()) {
        return At(i, "a replay without ticks");
      }
      const int ticks = replay["ticks"];
      const Json inputs = replay.value("inputs", Json());
      if (ticks < counts.lastReplayTicks || !Extends(previousInputs, inputs)) {
        return At(i, "a replay that does not extend the one before");
      }
      ++counts.replays;
      counts.lastReplayTicks = ticks;
      counts.lastReplayInputs = inputs.size();
      previousInputs = inputs;
    }
  }
  if (verified && counts.finishes > 0 && counts.replays == 0) {
    return std::string("a verified run finished without a replay");
  }
  // One replay for each of stages 1 to 9 completed, then the final one.
  if (verified && counts.replays > std::min(counts.checkpoints, 9) + 1) {
    return "a verified run sent " + std::to_string(counts.replays) + " replays for " +
           std::to_string(counts.checkpoints) + " checkpoints";
  }
  if (summary) *summary = counts;
  return std::nullopt;
}

}  // namespace qor::testing
