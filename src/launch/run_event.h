#pragma once
// A run event for the host: "ready" at start-up, "checkpoint" at each
// completed stage, "finish" once at the end.

#include <cstdint>
#include <string>

namespace qor {

struct RunEvent {
  std::string type;   // "ready", "checkpoint" or "finish"
  float score = 0;    // points banked at the moment of the event
  int32_t level = 0;  // the stage the event refers to
  bool win = false;   // true only on the finish of a run that completed the last stage

  friend bool operator==(const RunEvent&, const RunEvent&) = default;
};

}  // namespace qor
