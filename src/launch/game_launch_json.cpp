/*
 * Writes a launch configuration as a JSON object, the counterpart of ReadJson in game_launch.cpp.
 * The two are tied together only by their key strings: a field left out here reads back as its
 * default, because Parse keeps defaults for missing keys, so a new or renamed field must change in
 * both.
 */
#include "launch/game_launch_json.h"

#include "verified/verified_json.h"

namespace qor {

using engine::Json;
using engine::JsonFloat;
using engine::JsonText;

Json ToJson(const GameLaunch& launch) {
  Json json;
  json["course"] = launch.course ? ToJson(*launch.course) : Json(nullptr);
  json["preview"] = launch.preview;
  json["test"] = launch.test;
  json["product"] = JsonText(launch.product);
  json["category"] = JsonText(launch.category);
  json["runId"] = JsonText(launch.runId);
  json["locale"] = JsonText(launch.locale);
  json["seed"] = launch.seed;
  json["variant"] = launch.variant;
  json["outfit"] = launch.outfit;
  json["bag"] = launch.bag;
  json["companion"] = launch.companion;
  json["run"] = launch.run;
  json["effect"] = launch.effect;
  json["shield"] = launch.shield;
  json["jump"] = launch.jump;
  json["music"] = launch.music;
  json["obstacle"] = launch.obstacle;
  json["badge"] = launch.badge;
  json["cap"] = JsonFloat(launch.cap);
  json["musicVolume"] = JsonFloat(launch.musicVolume);
  json["soundVolume"] = JsonFloat(launch.soundVolume);
  return json;
}

}  // namespace qor
