#include "launch/game_launch.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "host/host_bridge.h"
#include "launch/game_launch_json.h"
#include "verified/input_limits.h"
#include "verified/record_checks.h"
#include "verified/verified_json.h"

namespace qor {

void ReadJson(engine::JsonFields& fields, GameLaunch& launch) {
  fields.Read("course", launch.course);
  fields.Read("preview", launch.preview);
  fields.Read("test", launch.test);
  fields.Read("product", launch.product);
  fields.Read("category", launch.category);
  fields.Read("runId", launch.runId);
  fields.Read("locale", launch.locale);
  fields.Read("seed", launch.seed);
  fields.Read("variant", launch.variant);
  fields.Read("outfit", launch.outfit);
  fields.Read("bag", launch.bag);
  fields.Read("companion", launch.companion);
  fields.Read("run", launch.run);
  fields.Read("effect", launch.effect);
  fields.Read("shield", launch.shield);
  fields.Read("jump", launch.jump);
  fields.Read("music", launch.music);
  fields.Read("obstacle", launch.obstacle);
  fields.Read("badge", launch.badge);
  fields.Read("cap", launch.cap);
  fields.Read("musicVolume", launch.musicVolume);
  fields.Read("soundVolume", launch.soundVolume);
}

// The host must always hear from the game: a course the simulation cannot
// follow would stop the start-up part way, before "ready", and leave the host
// waiting. Checked as the verifier checks it, so the game plays exactly the
// courses whose replays the host can re-run.
GameLaunch GameLaunch::Parse(std::string_view text) {
  GameLaunch launch = engine::ReadRecord<GameLaunch>(engine::ParseJsonDocument(text, CourseLimits),
                                                     engine::MissingFields::KeepDefaults);
  if (launch.Verified()) {
    if (auto wrong = CheckCourse(*launch.course, "course")) throw CourseRefused(*wrong);
  }
  return launch;
}

GameLaunch GameLaunch::Read() {
  try {
    const std::optional<std::string> text = host::Bridge().LaunchText();
    if (!text || text->empty()) return GameLaunch();
    return Parse(*text);
  } catch (const CourseRefused& refusal) {
    engine::LogWarning("Game config unavailable: " + engine::ShortTypeName(refusal) + " (" +
                       refusal.what() + ")");
    return GameLaunch();
  } catch (const std::exception& failure) {
    engine::LogWarning("Game config unavailable: " + engine::ShortTypeName(failure));
    return GameLaunch();
  }
}

}  // namespace qor
