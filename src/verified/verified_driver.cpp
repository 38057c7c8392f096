// The verified run driver: keeps the rendered world in step with the
// fixed-point simulation of a host-supplied course.

#include "world/runner_world.h"

namespace qor {

// A launch course is played as an ordinary run until the driver takes it.
void RunnerWorld::InitVerified() {}

void RunnerWorld::AdvanceVerified(float) {}

// Nothing is recorded outside a verified run.
void RunnerWorld::SendVerifiedReplay(bool) {}

void RunnerWorld::IdentifyVerifiedPit(Item&, float) {}

}  // namespace qor
