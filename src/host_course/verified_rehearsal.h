#pragma once
// What a verified run of a course shows for each of its items. The rendered
// world picks the model of an item by its id and then lets the world's
// generator substitute some (rocks become thorns or city obstacles, animals
// take one of the biome's models); the generator's draws follow from the run's
// seed and the course alone, so one rehearsal of the course shows every item
// as any played run of it will.

#include <cstdint>
#include <vector>

#include "host_course/staging.h"
#include "verified/verified_records.h"

namespace qor::host_course {

// The jump clearance, world units, of the model shown for each item of
// `course`, by id, in a verified run launched with `seed`; each is measured
// in the frame the item appears in. A quick rehearsal gives the world the
// catalogue's own models only for track items, which it measures. Throws
// std::runtime_error when an item never appears.
std::vector<float> RehearseShownClearances(int32_t seed, const VerifiedCourse& course,
                                           Staging staging);

}  // namespace qor::host_course
