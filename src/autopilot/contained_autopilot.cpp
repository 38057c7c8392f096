/*
 * Passes each call on to the autopilot and catches what it throws. The first exception in Step or
 * Observe sets a flag that turns later calls of both into no-ops, so the failure is logged once.
 */
#include "autopilot/contained_autopilot.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/type_name.h"

namespace qor {

template <class Call>
void ContainedAutopilot::Guard(const char* what, Call&& call) {
  if (stopped_) return;
  try {
    call(pilot_);
  } catch (const std::exception& error) {
    failure_ = engine::ShortTypeName(error) + ": " + error.what();
    engine::LogError("autopilot stopped: " + failure_ + " (in Autopilot." + what + ")");
    stopped_ = true;
  }
}

void ContainedAutopilot::Step(RunnerWorld& world) {
  Guard("Step", [&world](Autopilot& pilot) { pilot.Step(world); });
}

void ContainedAutopilot::Observe(const RunnerWorld& world) {
  Guard("Observe", [&world](Autopilot& pilot) { pilot.Observe(world); });
}

std::string ContainedAutopilot::Summary(const RunnerWorld& world) const {
  std::string summary;
  try {
    summary = pilot_.Summary(world);
  } catch (const std::exception& error) {
    // A failure here replaces the summary but does not stop the pilot.
    summary = "autopilot: no summary: " + engine::ShortTypeName(error);
  }
  if (stopped_) summary += ", stopped: " + failure_;
  return summary;
}

}  // namespace qor
