/*
 * Reads a text both straight and through a parsed document, turns each outcome into a string and
 * compares the two. An empty optional means that the straight reading declined, which is different
 * from a refusal: a refusal is an answer and must match too. Both readings run even when the
 * straight one declines.
 */
#include "support/verify_oracle.h"

#include "session/input_error.h"
#include "session/json_file.h"
#include "session/verify_inputs.h"
#include "verified/input_limits.h"
#include "verified/verified_json.h"

namespace qor::testing {
namespace {

// What a reading answers: the records as JSON with the power-ups, or the
// refusal. Nothing when the straight reading declines.
template <class Read>
std::optional<std::string> Answer(Read&& read) {
  // Only an InputError becomes an answer; other exceptions pass through to the caller.
  try {
    return read();
  } catch (const app::InputError& refusal) {
    return std::string("refused: ") + refusal.what();
  }
}

// The power-ups are held beside the course, not in it, so they are written out as well to let a
// difference in them show.
std::string Described(const app::CourseInput& input) {
  return "shield " + std::to_string(input.shield) + ", jump " + std::to_string(input.jump) + ", " +
         ToJson(*input.course).dump();
}

std::optional<std::string> Differ(const std::optional<std::string>& direct,
                                  const std::optional<std::string>& document) {
  // Declining is no difference, whatever the document reading answered.
  if (!direct || direct == document) return std::nullopt;
  return "read straight: " + *direct + "\nread by its document: " + document.value_or("");
}

std::optional<std::string> DirectCourse(std::string_view text) {
  return Answer([&]() -> std::optional<std::string> {
    const auto input = app::ReadCourseInputDirectly(text, VerifiedCourseLimits);
    if (!input) return std::nullopt;
    return Described(*input);
  });
}

std::optional<std::string> DirectReplay(std::string_view text) {
  return Answer([&]() -> std::optional<std::string> {
    const auto replay = app::ReadReplayInputDirectly(text, ReplayLimits);
    if (!replay) return std::nullopt;
    return ToJson(*replay).dump();
  });
}

}  // namespace

std::optional<std::string> CourseReadingsDiffer(std::string_view text) {
  // Both readings get the same limits; with different ones, a text near a limit could be refused
  // by one and taken by the other.
  return Differ(DirectCourse(text), Answer([&]() -> std::optional<std::string> {
                  return Described(app::ReadCourseInput(
                      app::ParseJsonText("course", text, VerifiedCourseLimits)));
                }));
}

std::optional<std::string> ReplayReadingsDiffer(std::string_view text) {
  return Differ(
      DirectReplay(text), Answer([&]() -> std::optional<std::string> {
        return ToJson(app::ReadReplayInput(app::ParseJsonText("replay", text, ReplayLimits)))
            .dump();
      }));
}

// A refusal gives true as well, since `Answer` has turned it into a string.
bool CourseReadDirectly(std::string_view text) {
  return DirectCourse(text).has_value();
}
bool ReplayReadDirectly(std::string_view text) {
  return DirectReplay(text).has_value();
}

}  // namespace qor::testing
