#pragma once
// Verified courses and replays made in code, for the tests and benchmarks of
// the simulation: a course generator with a chosen density, and a planner
// that steers a runner through a course by looking ahead with the simulation
// itself.

#include <cstdint>
#include <memory>

#include "verified/verified_records.h"

namespace qor::testing {

struct CourseShape {
  int32_t seed = 1;
  int32_t stageLength = 60000;  // thousandths per stage; the last stage may be longer
  int32_t lastStageLength = 60000;
  int32_t itemSpacing = 3000;   // thousandths between rows of litter
  int32_t hazardGapTicks = 45;  // steps of running between rows of hazards
  int32_t gardenEvery = 7;      // every n-th hazard row is a sapling and a pit
};

// A course following every rule a course must follow: rising ends, ids equal
// to indices, items sorted by z, pits on 6-unit section centres.
VerifiedCourse MakeCourse(const CourseShape& shape);

// A replay of `ticks` steps (or fewer, if the run ends) that a look-ahead
// planner plays on `course`, collecting what it can and avoiding what it must.
VerifiedReplay PlanReplay(std::shared_ptr<const VerifiedCourse> course, int32_t shield,
                          int32_t jumps, int32_t ticks);

}  // namespace qor::testing
