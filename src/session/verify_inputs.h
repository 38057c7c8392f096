#pragma once
// The inputs of `qor verify`, read from the user's documents and checked
// before anything is simulated.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/json_document.h"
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

// The same from the document's text within `limits`: what the reading above
// gives of ParseJsonText(role, text, limits), refusals included, word for
// word. A well-formed text is read straight into the records; any other goes
// through the document.
CourseInput ReadCourseInput(std::string_view text, const engine::JsonLimits& limits);
VerifiedReplay ReadReplayInput(std::string_view text, const engine::JsonLimits& limits);

// The straight reading alone: nothing when it declines the text, which then
// needs its document read.
std::optional<CourseInput> ReadCourseInputDirectly(std::string_view text,
                                                   const engine::JsonLimits& limits);
std::optional<VerifiedReplay> ReadReplayInputDirectly(std::string_view text,
                                                      const engine::JsonLimits& limits);

}  // namespace qor::app
