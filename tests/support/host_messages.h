#pragma once
// What a host may rely on in the messages of one run, checked over the whole
// sequence: every message a JSON object of a known type; "ready" once, before
// anything but the first stage's HUD; checkpoints for stages 1, 2, 3, ... in order; at most one
// "finish", after which only HUD snapshots and pause requests come; in a verified run each replay
// repeats the one before and adds to it, the last is sent before the "finish" and none after it; an
// ordinary run sends no replay.

#include <optional>
#include <string>
#include <vector>

namespace qor::testing {

struct MessageSummary {
  int checkpoints = 0;  // the last checkpoint's stage
  int finishes = 0;
  bool won = false;  // the finish says so
  int replays = 0;
  int lastReplayTicks = -1;
  size_t lastReplayInputs = 0;
};

// What is wrong with `messages`, or nothing; `summary` receives the counts.
std::optional<std::string> CheckHostMessages(const std::vector<std::string>& messages,
                                             bool verified, MessageSummary* summary = nullptr);

}  // namespace qor::testing
