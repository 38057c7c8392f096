#pragma once
// The autopilot as a frame driver runs it: outside the frame loop, so its
// failures are contained here as the loop contains a behaviour's. A course
// the game plays on despite its faults (ids that are not indices, an animal
// of no stage) can make planning fail; the first failure is logged as one
// line, the autopilot stops pressing anything, and the run goes on without
// it.

#include <string>

#include "autopilot/autopilot.h"

namespace qor {

class ContainedAutopilot {
 public:
  explicit ContainedAutopilot(float dt) : pilot_(dt) {}

  // As Autopilot's; nothing once stopped.
  void Step(RunnerWorld& world);
  void Observe(const RunnerWorld& world);
  // As Autopilot's, with ", stopped: <failure>" once it has stopped.
  std::string Summary(const RunnerWorld& world) const;

  bool Stopped() const { return stopped_; }

 private:
  template <class Call>
  void Guard(const char* what, Call&& call);

  Autopilot pilot_;
  bool stopped_ = false;
  std::string failure_;  // what stopped it: "<type>: <message>"
};

}  // namespace qor
