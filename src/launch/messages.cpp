/*
 * Turns the game's event records into JSON text and passes finished text to the host bridge. Each
 * writer emits its keys in a fixed order into a writer the caller supplies, and both replay paths
 * share one routine so their text cannot differ in shape. Sending borrows a per-thread spare
 * string, fills it, delivers it and gives it back, so its storage carries over between messages.
 * Room for a large replay can be reserved beforehand, on the thread that will send it.
 */
#include "launch/messages.h"

#include "host/host_bridge.h"

namespace qor {

void WriteJson(engine::JsonWriter& out, const RunEvent& event) {
  out.BeginObject();
  out.Key("type");
  out.String(event.type);
  out.Key("score");
  out.Float(event.score);
  out.Key("level");
  out.Int(event.level);
  out.Key("win");
  out.Bool(event.win);
  out.EndObject();
}

void WriteJson(engine::JsonWriter& out, const Hud& hud) {
  out.BeginObject();
  out.Key("type");
  out.String(hud.type);
  out.Key("name");
  out.String(hud.name);
  out.Key("score");
  out.Float(hud.score);
  out.Key("banked");
  out.Float(hud.banked);
  out.Key("level");
  out.Int(hud.level);
  out.Key("bag");
  out.Int(hud.bag);
  out.Key("missed");
  out.Int(hud.missed);
  out.Key("shield");
  out.Int(hud.shield);
  out.Key("jumps");
  out.Int(hud.jumps);
  out.Key("progress");
  out.Float(hud.progress);
  out.Key("countdown");
  out.Float(hud.countdown);
  out.Key("sapling");
  out.Bool(hud.sapling);
  out.EndObject();
}

void WriteJson(engine::JsonWriter& out, const Reward& reward) {
  out.BeginObject();
  out.Key("type");
  out.String(reward.type);
  out.Key("points");
  out.Float(reward.points);
  out.Key("planting");
  out.Bool(reward.planting);
  out.Key("x");
  out.Float(reward.x);
  out.Key("y");
  out.Float(reward.y);
  out.EndObject();
}

namespace {

void WriteReplay(engine::JsonWriter& out, std::string_view type, const VerifiedReplay& replay,
                 const std::optional<std::string>& runId) {
  out.BeginObject();
  out.Key("type");
  out.String(type);
  out.Key("replay");
  out.BeginObject();
  out.Key("version");
  out.Int(replay.version);
  out.Key("ticks");
  out.Int(replay.ticks);
  out.Key("inputs");
  out.BeginArray();
  for (const VerifiedInput& input : replay.inputs) {
    out.BeginObject();
    out.Key("tick");
    out.Int(input.tick);
    out.Key("lane");
    out.Int(input.lane);
    out.Key("jump");
    out.Bool(input.jump);
    out.EndObject();
  }
  out.EndArray();
  out.EndObject();
  out.Key("runId");
  // The key is written either way, so a run without an id still yields a complete object.
  if (runId) {
    out.String(*runId);
  } else {
    out.Null();
  }
  out.EndObject();
}

// One buffer, lent to each message in turn; it keeps its storage.
std::string& SpareBuffer() {
  // One per thread, so borrowing needs no lock, but room reserved on one thread does not help
  // another.
  thread_local std::string spare;
  return spare;
}

}  // namespace

void WriteJson(engine::JsonWriter& out, const ReplayEvent& event) {
  WriteReplay(out, event.type, event.replay, event.runId);
}

void WriteReplayMessage(engine::JsonWriter& out, const VerifiedReplay& replay,
                        const std::optional<std::string>& runId) {
  WriteReplay(out, "replay", replay, runId);
}

void SendReplayMessage(const VerifiedReplay& replay, const std::optional<std::string>& runId) {
  // Capturing by reference is enough: the text is written and delivered before SendWritten
  // returns.
  SendWritten([&](engine::JsonWriter& out) { WriteReplayMessage(out, replay, runId); });
}

void ReserveReplayMessage(size_t inputs, const std::optional<std::string>& runId) {
  // The fields around the inputs, a run id escaped byte by byte at worst,
  // and each input with the longest numbers it can hold:
  // {"tick":-2147483648,"lane":-2147483648,"jump":false},
  constexpr size_t Fields = 128;
  constexpr size_t EscapedByte = 6;
  // The longest input shown above takes 53 bytes with its comma. Ten inputs and a 4-byte run id
  // ask for 128 + 24 + 560 = 712 bytes.
  constexpr size_t Input = 56;
  const size_t bytes = Fields + EscapedByte * (runId ? runId->size() : 0) + Input * inputs;
  std::string& spare = SpareBuffer();
  if (spare.capacity() < bytes) spare.reserve(bytes);
}

void SendJson(std::string_view json) {
  host::Bridge().SendEvent(json);
}

namespace detail {

std::string BorrowMessageBuffer() {
  std::string buffer = std::move(SpareBuffer());
  // A moved-from string has unspecified contents, so the spare is reset; a nested send then starts
  // from an empty string of its own.
  SpareBuffer() = std::string();
  buffer.clear();
  return buffer;
}

void ReturnMessageBuffer(std::string&& buffer) {
  // A nested send returns its buffer first; the outer one then replaces it only if larger, so the
  // reserved room survives.
  if (buffer.capacity() > SpareBuffer().capacity()) SpareBuffer() = std::move(buffer);
}

}  // namespace detail

}  // namespace qor
