#pragma once
// The messages the game sends its host, each one JSON object whose "type"
// names it, and the channel that carries them. Records write their fields in
// declaration order; floats in the shortest form that reads back the same,
// a float that is not finite as null. Each record has one writer, which
// sends it straight into one reused buffer without building a JSON tree.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json_record.h"
#include "engine/core/json_writer.h"
#include "launch/run_event.h"
#include "verified/verified_records.h"

namespace qor {

// A HUD snapshot, sent at every stage begin and about every 0.15 s.
struct Hud {
  std::string type = "hud";
  std::string name;      // the current stage's display name
  float score = 0;       // points of the run so far
  float banked = 0;      // points secured at the last checkpoint
  int32_t level = 1;     // current stage, 1..StageCount
  int32_t bag = 0;       // litter collected
  int32_t missed = 0;    // missed pits
  int32_t shield = 0;    // shields left
  int32_t jumps = 0;     // jumps left
  float progress = 0;    // progress through the current stage, not clamped
  float countdown = 0;   // seconds left of the start countdown, never below 0
  bool sapling = false;  // a sapling is carried
};

// Points just gained, with where on the screen they were earned.
struct Reward {
  std::string type = "reward";
  float points = 0;       // above 0
  bool planting = false;  // from planting a sapling, not from litter
  float x = 0;            // 0 at the left edge of the screen, 1 at the right
  float y = 0;            // 0 at the top edge, 1 at the bottom
};

// The replay of a verified run, with the host's id of the run.
struct ReplayEvent {
  std::string type = "replay";
  VerifiedReplay replay;
  std::optional<std::string> runId;  // written as null when the launch had none
};

// The three messages that need no record.
inline constexpr std::string_view ReadyText = R"({"type":"ready"})";
inline constexpr std::string_view PauseRequestedText = R"({"type":"pauseRequested"})";
inline constexpr std::string_view SaplingDroppedText = R"({"type":"saplingDropped"})";

// The messages written as text, field by field.
void WriteJson(engine::JsonWriter& out, const RunEvent& event);
void WriteJson(engine::JsonWriter& out, const Hud& hud);
void WriteJson(engine::JsonWriter& out, const Reward& reward);
void WriteJson(engine::JsonWriter& out, const ReplayEvent& event);
// A "replay" message of `replay`, written where it is, without a copy.
void WriteReplayMessage(engine::JsonWriter& out, const VerifiedReplay& replay,
                        const std::optional<std::string>& runId);

// The text of `message`, as it is sent.
template <class Message>
std::string MessageText(const Message& message) {
  std::string text;
  engine::JsonWriter out(text);
  WriteJson(out, message);
  return text;
}

// Delivers one message to the host through the installed bridge. Nothing is
// retried or queued; a failure propagates to the caller.
void SendJson(std::string_view json);

// Writes a message into the reused buffer and sends it. A message sent while
// another is being delivered (a host that answers at once) gets a buffer of
// its own.
template <class Write>
void SendWritten(const Write& write);

// Serialises `message` compactly and sends it.
template <class Message>
void SendMessage(const Message& message) {
  SendWritten([&message](engine::JsonWriter& out) { WriteJson(out, message); });
}

// Sends the "replay" message of `replay`.
void SendReplayMessage(const VerifiedReplay& replay, const std::optional<std::string>& runId);
// Makes room in the buffer messages are written in for a replay message of
// up to `inputs` inputs, so that sending it allocates nothing. The room is
// claimed, not touched.
void ReserveReplayMessage(size_t inputs, const std::optional<std::string>& runId);

namespace detail {
// The buffer lent to the message being written, and its return.
std::string BorrowMessageBuffer();
void ReturnMessageBuffer(std::string&& buffer);
}  // namespace detail

template <class Write>
void SendWritten(const Write& write) {
  struct Lent {
    std::string text = detail::BorrowMessageBuffer();
    ~Lent() { detail::ReturnMessageBuffer(std::move(text)); }
  } lent;
  engine::JsonWriter out(lent.text);
  write(out);
  SendJson(lent.text);
}

}  // namespace qor
