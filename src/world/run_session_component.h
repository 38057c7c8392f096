#pragma once
// The run's rule state as a component, so that it lives on the world's node
// like the other parts of the run. The rules themselves are RunSession's.

#include "engine/scene/behaviour.h"
#include "rules/run_session.h"

namespace qor {

class RunSessionComponent : public engine::Behaviour, public RunSession {};

}  // namespace qor
