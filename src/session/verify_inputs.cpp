/*
 * Reads courses and replays by two routes that must give the same result. The text overloads first
 * try to read straight into the records; when that route declines, they parse the text to a Json
 * document and use the document overloads. Both routes end in CheckCourse or CheckReplay, and a
 * refusal leaves as an InputError with status ExitData and the role in front.
 */
#include "session/verify_inputs.h"

#include <string>

#include "session/exit_codes.h"
#include "session/input_error.h"
#include "session/json_file.h"
#include "engine/core/echo_text.h"
#include "verified/record_checks.h"
#include "verified/verified_json.h"
#include "verified/verified_reader.h"

namespace qor::app {
namespace {

using engine::Json;
using engine::JsonRecordError;
using engine::MissingFields;

// The object test comes first, so an array or a number counts as a document without the member and
// goes on to the record reader as a bare course or replay.
bool HasMember(const Json& document, const char* key) {
  return document.is_object() && document.contains(key);
}

constexpr const char* CourseRole = "course: ";
constexpr const char* ReplayRole = "replay: ";

}  // namespace

CourseInput ReadCourseInput(const Json& document) {
  constexpr const char* role = CourseRole;
  try {
    CourseInput input;
    const Json* courseJson = &document;
    std::string path;
    // A document without "course" is itself the course: the path stays empty and the power-ups
    // stay 0. With it, the path becomes "course", so that messages can place a fault inside the
    // wrapper.
    if (HasMember(document, "course")) {
      // A launch configuration: its power-ups are the defaults of the run.
      engine::JsonFields launch(document, "", MissingFields::KeepDefaults);
      launch.Read("shield", input.shield);
      launch.Read("jump", input.jump);
      courseJson = &document["course"];
      path = "course";
    }
    auto course = std::make_shared<VerifiedCourse>(
        engine::ReadRecord<VerifiedCourse>(*courseJson, MissingFields::Refuse, path));
    // The check runs while the course is still held here; the caller gets it only after it passes,
    // and then as shared const data.
    if (auto wrong = CheckCourse(*course, path)) throw InputError(ExitData, role + *wrong);
    input.course = std::move(course);
    return input;
  } catch (const JsonRecordError& error) {
    throw InputError(ExitData, role + std::string(error.what()));
  }
}

VerifiedReplay ReadReplayInput(const Json& document) {
  constexpr const char* role = ReplayRole;
  try {
    const Json* replayJson = &document;
    std::string path;
    if (HasMember(document, "replay")) {
      // The game's message: {"type":"replay","replay":{...},"runId":...}.
      std::string type = "replay";
      // The type starts as "replay" and defaults are kept, so {"replay":{...}} without a type is
      // accepted, while another type beside the replay is refused.
      engine::JsonFields message(document, "", MissingFields::KeepDefaults);
      message.Read("type", type);
      if (type != "replay") {
        throw InputError(ExitData, role + std::string("type is \"") + engine::EchoText(type) +
                                       "\", expected \"replay\"");
      }
      replayJson = &document["replay"];
      path = "replay";
    }
    VerifiedReplay replay =
        engine::ReadRecord<VerifiedReplay>(*replayJson, MissingFields::Refuse, path);
    if (auto wrong = CheckReplay(replay, path)) throw InputError(ExitData, role + *wrong);
    return replay;
  } catch (const JsonRecordError& error) {
    throw InputError(ExitData, role + std::string(error.what()));
  }
}

std::optional<CourseInput> ReadCourseInputDirectly(std::string_view text,
                                                   const engine::JsonLimits& limits) {
  CourseDocument document;
  // Nothing means declined, not refused: the caller must then read the document. A text that was
  // read but fails the check throws below instead, so it is not parsed a second time.
  if (!ReadCourseDocument(text, limits, document)) return std::nullopt;
  if (auto wrong = CheckCourse(document.course, document.launch ? "course" : "")) {
    throw InputError(ExitData, CourseRole + *wrong);
  }
  CourseInput input;
  input.course = std::make_shared<const VerifiedCourse>(std::move(document.course));
  input.shield = document.shield;
  input.jump = document.jump;
  return input;
}

std::optional<VerifiedReplay> ReadReplayInputDirectly(std::string_view text,
                                                      const engine::JsonLimits& limits) {
  ReplayDocument document;
  if (!ReadReplayDocument(text, limits, document)) return std::nullopt;
  // The path matches the one the document route uses, which keeps the wording of a refusal the
  // same on both routes.
  if (auto wrong = CheckReplay(document.replay, document.message ? "replay" : "")) {
    throw InputError(ExitData, ReplayRole + *wrong);
  }
  // A member of a local is not moved implicitly on return, so without std::move the replay would
  // be copied.
  return std::move(document.replay);
}

CourseInput ReadCourseInput(std::string_view text, const engine::JsonLimits& limits) {
  if (auto input = ReadCourseInputDirectly(text, limits)) return std::move(*input);
  return ReadCourseInput(ParseJsonText("course", text, limits));
}

VerifiedReplay ReadReplayInput(std::string_view text, const engine::JsonLimits& limits) {
  if (auto replay = ReadReplayInputDirectly(text, limits)) return std::move(*replay);
  return ReadReplayInput(ParseJsonText("replay", text, limits));
}

}  // namespace qor::app
