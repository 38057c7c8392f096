#pragma once
// The inputs of `qor verify`, read from the user's documents and checked
// before anything is simulated.

#include <cstdint>
#include <memory>

#include "engine/core/json_record.h"
#include "verified/verified_records.h"

namespace qor::app {

struct CourseInput {
  std::shared_ptr<const VerifiedCourse> course;
  int32_t shield = 0;  // the launch configuration's, when the document is one
  int32_t jump = 0;
};

// A course, or a launch configuration carrying one under "course". Throws
// InputError (ExitData) naming what is wrong, prefixed "course: ".
CourseInput ReadCourseInput(const engine::Json& document);

// A replay, or a whole "replay" message of the game. Throws InputError
// (ExitData) naming what is wrong, prefixed "replay: ".
VerifiedReplay ReadReplayInput(const engine::Json& document);

}  // namespace qor::app
