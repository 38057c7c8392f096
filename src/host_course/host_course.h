#pragma once
// Courses for hosts: the verified course of a seed's ordinary run, made so
// that a host can hand it to the game and the simulation and the rendered
// world agree on it.
//
// The course holds the seed's journey (its waves and stage ends) and every
// item its ordinary run puts on the road, with the spawn-time choices of that
// run at the host's frame rate: the traps, the jittered obstacles, the
// animals. Lengths are in thousandths, items sorted by distance with ids equal
// to their index, animals crossing the way their lane makes them face, pits on
// the road's section centres. An item's height is the jump clearance of the
// model the verified run shows for it. That model is chosen by the item's id,
// not the ordinary run's model choice, which a course has no field for.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/json_record.h"
#include "verified/verified_records.h"

namespace qor::host_course {

// The course of `seed` (not 0). The heights hold for a launch with that seed
// and the default obstacle style, which `HostLaunch` writes. Throws
// std::invalid_argument for seed 0 and std::runtime_error when the course
// cannot be made.
VerifiedCourse BuildHostCourse(int32_t seed);

// The same course, learned from rehearsals played in full: every model the
// catalogue's own and the road kept as a played run keeps it. Many times
// slower, it is what BuildHostCourse is checked against.
VerifiedCourse BuildHostCourseInFull(int32_t seed);

// The launch configuration of a verified run of `course`:
// {"runId":...,"seed":...,"course":{...}}, the run id left out when absent.
engine::Json HostLaunch(const VerifiedCourse& course, const std::optional<std::string>& runId);

// The height in thousandths that clears exactly the jumps a rendered
// clearance of `clearance` units clears, for every height a jump passes.
int32_t ClearanceThousandths(float clearance);

}  // namespace qor::host_course
