/*
 * Builds each output line as one JSON object and dumps it with a line break. AddState fills in the
 * keys that trace and result lines share, so a change there alters both formats.
 */
#include "app/verify_trace.h"

#include <ostream>

#include "engine/core/json_record.h"

namespace qor::app {
namespace {

using engine::Json;

void AddState(Json& line, const VerifiedState& state) {
  line["tick"] = state.tick;
  line["travel"] = state.travel;
  line["x"] = state.x;
  line["stage"] = state.stage;
  line["score"] = state.score;
  line["banked"] = state.banked;
  line["completed"] = state.completed;
  line["shield"] = state.shield;
  line["jumps"] = state.jumps;
  line["jumpIndex"] = state.jumpIndex;
  line["hasSapling"] = state.hasSapling;
  line["ended"] = state.ended;
}

}  // namespace

void WriteTraceLine(std::ostream& out, const VerifiedState& state,
                    const std::vector<int32_t>& hits) {
  Json line = Json::object();
  AddState(line, state);
  line["hits"] = hits;
  out << engine::DumpJson(line) << '\n';
}

// WriteResultLine prints this same text, so the result line cannot differ between the stream and
// text forms of the command.
std::string ResultLine(const VerifiedState& state) {
  Json line = Json::object();
  line["type"] = "result";
  AddState(line, state);
  line["won"] = state.Won();
  return engine::DumpJson(line) + '\n';
}

void WriteResultLine(std::ostream& out, const VerifiedState& state) {
  out << ResultLine(state);
}

}  // namespace qor::app
