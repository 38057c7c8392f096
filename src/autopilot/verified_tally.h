#pragma once
// What a verified run collected, for the autopilot's summary. The rule state
// keeps the score and stage but not how the points came; re-running the
// replay the world has recorded so far tells each touched item apart: litter,
// a planted pit, and the item a lost run ended on.

#include <cstdint>
#include <string>

#include "world/runner_world.h"

namespace qor {

struct VerifiedTally {
  int32_t litter = 0;   // litter items collected
  int32_t planted = 0;  // saplings planted
  std::string lostTo;   // what ended a lost run; empty while it goes on or when won
};

// The tally of the steps `world`'s verified run has taken.
VerifiedTally TallyVerifiedRun(const RunnerWorld& world);

}  // namespace qor
