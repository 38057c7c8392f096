/*
 * Turns the host's configuration text into a GameLaunch. Read takes the text from the host bridge
 * and passes it to Parse, which parses it under CourseLimits and fills a default record by the
 * keys in ReadJson. Parse lets its failures out, while Read catches them, so its caller gets the
 * whole record or plain defaults, not a half-filled one.
 */
#include "launch/game_launch.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "host/host_bridge.h"
#include "launch/game_launch_json.h"
#include "verified/input_limits.h"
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

GameLaunch GameLaunch::Parse(std::string_view text) {
  return engine::ReadRecord<GameLaunch>(engine::ParseJsonDocument(text, CourseLimits),
                                        engine::MissingFields::KeepDefaults);
}

GameLaunch GameLaunch::Read() {
  try {
    const std::optional<std::string> text = host::Bridge().LaunchText();
    // No text and an empty text both count as having no configuration: defaults, with nothing
    // logged.
    if (!text || text->empty()) return GameLaunch();
    return Parse(*text);
  } catch (const std::exception& failure) {
    // Only the failure's type is logged, not its message.
    engine::LogWarning("Game config unavailable: " + engine::ShortTypeName(failure));
    return GameLaunch();
  }
}

}  // namespace qor
