#include "autopilot/verified_tally.h"

#include <array>
#include <sstream>
#include <vector>

#include "course/item_kind.h"
#include "verified/replay_rerun.h"

namespace qor {
namespace {

std::string Loss(const VerifiedItem& item, const VerifiedState& state) {
  std::ostringstream text;
  text << (IsKnownKind(item.kind) ? TraitsOf(static_cast<Kind>(item.kind)).name : "a rock")
       << " in stage " << state.stage << " in lane " << item.lane << ", runner at x "
       << static_cast<float>(state.x) / 1000.0f;
  return text.str();
}

}  // namespace

VerifiedTally TallyVerifiedRun(const RunnerWorld& world) {
  VerifiedTally tally;
  if (!world.verified || !world.launch.course) return tally;
  VerifiedRun shadow(world.launch.course, world.launch.shield, world.launch.jump);
  VerifiedReplay sofar = world.verified.replay;
  sofar.ticks = world.verified.sim->State().tick;
  // In a step that loses, the contact that lost is the last one: the
  // simulation stops looking at items there.
  RerunReplay(shadow, sofar, [&](const VerifiedRun& run, const std::vector<int32_t>& hits) {
    const VerifiedState& state = run.State();
    const bool lost = state.ended && !state.Won();
    for (size_t i = 0; i < hits.size(); ++i) {
      const VerifiedItem& item = run.Course().items.at(static_cast<size_t>(hits[i]));
      if (lost && i + 1 == hits.size()) {
        tally.lostTo = Loss(item, state);
      } else if (item.kind == static_cast<int32_t>(Kind::Litter)) {
        ++tally.litter;
      } else if (item.kind == static_cast<int32_t>(Kind::Pit)) {
        ++tally.planted;
      }
    }
  });
  // Lost without a contact: the step limit, or the host made the player leave.
  if (world.rig.run.IsLive() && world.rig.run->Ended() && !world.rig.run->Won() && tally.lostTo.empty()) {
    tally.lostTo = "the end of the run";
  }
  return tally;
}

}  // namespace qor
