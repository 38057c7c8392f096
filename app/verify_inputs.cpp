/*
 * Turns parsed JSON into a checked course or replay. Each reader steps into the wrapper object if
 * there is one, noting the member in `path` for its error messages, then reads the record with
 * missing fields refused and runs the matching check. Record errors leave as InputError with
 * ExitData.
 */
#include "app/verify_inputs.h"

#include <string>

#include "app/exit_codes.h"
#include "app/input_error.h"
#include "engine/core/echo_text.h"
#include "verified/record_checks.h"
#include "verified/verified_json.h"

namespace qor::app {
namespace {

using engine::Json;
using engine::JsonRecordError;
using engine::MissingFields;

// An array, string or number has no member, so it goes on to ReadRecord as if it were the bare
// record.
bool HasMember(const Json& document, const char* key) {
  return document.is_object() && document.contains(key);
}

}  // namespace

CourseInput ReadCourseInput(const Json& document) {
  constexpr const char* role = "course: ";
  try {
    CourseInput input;
    const Json* courseJson = &document;
    std::string path;
    if (HasMember(document, "course")) {
      // A launch configuration: its power-ups are the defaults of the run.
      engine::JsonFields launch(document, "", MissingFields::KeepDefaults);
      // A launch configuration without "shield" or "jump" keeps the 0 that CourseInput starts
      // with, as a bare course does.
      launch.Read("shield", input.shield);
      launch.Read("jump", input.jump);
      courseJson = &document["course"];
      path = "course";
    }
    auto course = std::make_shared<VerifiedCourse>(
        engine::ReadRecord<VerifiedCourse>(*courseJson, MissingFields::Refuse, path));
    if (auto wrong = CheckCourse(*course, path)) throw InputError(ExitData, role + *wrong);
    // Shared as a pointer to const once the check has passed, so holders of the input cannot alter
    // a checked course through it.
    input.course = std::move(course);
    return input;
  } catch (const JsonRecordError& error) {
    throw InputError(ExitData, role + std::string(error.what()));
  }
}

VerifiedReplay ReadReplayInput(const Json& document) {
  constexpr const char* role = "replay: ";
  try {
    const Json* replayJson = &document;
    std::string path;
    if (HasMember(document, "replay")) {
      // The game's message: {"type":"replay","replay":{...},"runId":...}.
      std::string type = "replay";
      engine::JsonFields message(document, "", MissingFields::KeepDefaults);
      // `type` starts as "replay", so a message without the field is accepted while one of another
      // type is refused.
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

}  // namespace qor::app
