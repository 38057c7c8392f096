#pragma once
// Reading a verifier's course and replay straight from their text into the
// records, with no document built and no name of a field spelt out. A
// verifier's texts are nearly always well formed, and building the whole
// document first cost several times the re-run itself.
//
// The reader takes only a text it reads exactly as the document reader does
// (ParseJsonDocument within the same limits, then the records' ReadJson with
// every field required): strict JSON in which the records' keys and the
// message's type are written without escapes, each key of a record appears
// once, the records' numbers are plain integers of 32 bits, and no other
// number has an exponent. Any other text it declines, every faulty one among
// them, and the caller reads that with the document reader, whose refusal
// names the fault. Whether a text is taken here or declined never changes an
// answer.

#include <cstdint>
#include <string_view>

#include "engine/core/json_document.h"
#include "verified/verified_records.h"

namespace qor {

// A course, or a launch configuration carrying one under "course".
struct CourseDocument {
  VerifiedCourse course;
  bool launch = false;  // the course is the launch's "course"
  int32_t shield = 0;   // the launch's power-ups, 0 when absent or not a launch
  int32_t jump = 0;
};

// A replay, or the game's "replay" message carrying one under "replay".
struct ReplayDocument {
  VerifiedReplay replay;
  bool message = false;  // the replay is the message's "replay"
};

// True with `document` filled when this reader takes `text`; false when the
// document reader must judge it (`document` then holds nothing of use).
bool ReadCourseDocument(std::string_view text, const engine::JsonLimits& limits,
                        CourseDocument& document);
bool ReadReplayDocument(std::string_view text, const engine::JsonLimits& limits,
                        ReplayDocument& document);

}  // namespace qor
