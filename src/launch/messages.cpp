#include "launch/messages.h"

#include "host/host_bridge.h"
#include "verified/verified_json.h"

namespace qor {

using engine::Json;
using engine::JsonFloat;

Json ToJson(const RunEvent& event) {
  Json json;
  json["type"] = event.type;
  json["score"] = JsonFloat(event.score);
  json["level"] = event.level;
  json["win"] = event.win;
  return json;
}

Json ToJson(const Hud& hud) {
  Json json;
  json["type"] = hud.type;
  json["name"] = hud.name;
  json["score"] = JsonFloat(hud.score);
  json["banked"] = JsonFloat(hud.banked);
  json["level"] = hud.level;
  json["bag"] = hud.bag;
  json["missed"] = hud.missed;
  json["shield"] = hud.shield;
  json["jumps"] = hud.jumps;
  json["progress"] = JsonFloat(hud.progress);
  json["countdown"] = JsonFloat(hud.countdown);
  json["sapling"] = hud.sapling;
  return json;
}

Json ToJson(const Reward& reward) {
  Json json;
  json["type"] = reward.type;
  json["points"] = JsonFloat(reward.points);
  json["planting"] = reward.planting;
  json["x"] = JsonFloat(reward.x);
  json["y"] = JsonFloat(reward.y);
  return json;
}

Json ToJson(const ReplayEvent& event) {
  Json json;
  json["type"] = event.type;
  json["replay"] = ToJson(event.replay);
  json["runId"] = engine::JsonText(event.runId);
  return json;
}

void SendJson(std::string_view json) {
  host::Bridge().SendEvent(json);
}

}  // namespace qor
