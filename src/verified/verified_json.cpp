/*
 * Converts the course and replay records to and from JSON, with a ReadJson and a ToJson for each
 * record. The outer records hold lists of the inner ones, whose own pair handles each element's
 * fields. A key must be spelt alike in both functions and in the key tables of the verified
 * reader. Values are not judged here; ranges and order are left to CheckCourse and CheckReplay.
 */
#include "verified/verified_json.h"

namespace qor {

using engine::Json;
using engine::JsonArray;
using engine::JsonFields;

void ReadJson(JsonFields& fields, VerifiedWave& wave) {
  fields.Read("distance", wave.distance);
  fields.Read("stage", wave.stage);
  fields.Read("safe", wave.safe);
  // A lane number, not a flag; the driver uses -1 for a wave that shows no pit.
  fields.Read("pit", wave.pit);
  fields.Read("garden", wave.garden);
  fields.Read("mandatory", wave.mandatory);
}

void ReadJson(JsonFields& fields, VerifiedItem& item) {
  fields.Read("id", item.id);
  fields.Read("kind", item.kind);
  fields.Read("lane", item.lane);
  // Whole thousandths, as is radius: 12500 is 12.5 in the rendered world.
  fields.Read("z", item.z);
  fields.Read("stage", item.stage);
  fields.Read("radius", item.radius);
  fields.Read("height", item.height);
  fields.Read("direction", item.direction);
}

void ReadJson(JsonFields& fields, VerifiedCourse& course) {
  // Any version is stored as read; CheckCourse is what refuses one other than 1.
  fields.Read("version", course.version);
  fields.Read("seed", course.seed);
  fields.Read("ends", course.ends);
  fields.Read("waves", course.waves);
  fields.Read("items", course.items);
}

void ReadJson(JsonFields& fields, VerifiedInput& input) {
  fields.Read("tick", input.tick);
  fields.Read("lane", input.lane);
  fields.Read("jump", input.jump);
}

void ReadJson(JsonFields& fields, VerifiedReplay& replay) {
  fields.Read("version", replay.version);
  fields.Read("ticks", replay.ticks);
  fields.Read("inputs", replay.inputs);
}

Json ToJson(const VerifiedWave& wave) {
  Json json;
  json["distance"] = wave.distance;
  json["stage"] = wave.stage;
  json["safe"] = wave.safe;
  json["pit"] = wave.pit;
  json["garden"] = wave.garden;
  json["mandatory"] = wave.mandatory;
  return json;
}

Json ToJson(const VerifiedItem& item) {
  Json json;
  // Keys are set in the order of ItemFields, the order ReadFlat tries first before it searches.
  json["id"] = item.id;
  json["kind"] = item.kind;
  json["lane"] = item.lane;
  json["z"] = item.z;
  json["stage"] = item.stage;
  json["radius"] = item.radius;
  json["height"] = item.height;
  json["direction"] = item.direction;
  return json;
}

Json ToJson(const VerifiedCourse& course) {
  Json json;
  json["version"] = course.version;
  json["seed"] = course.seed;
  json["ends"] = JsonArray(course.ends);
  json["waves"] = JsonArray(course.waves);
  json["items"] = JsonArray(course.items);
  return json;
}

Json ToJson(const VerifiedInput& input) {
  Json json;
  json["tick"] = input.tick;
  json["lane"] = input.lane;
  json["jump"] = input.jump;
  return json;
}

Json ToJson(const VerifiedReplay& replay) {
  Json json;
  json["version"] = replay.version;
  json["ticks"] = replay.ticks;
  // Set even when the run recorded no input, because the verified reader takes a replay only with
  // all its members present.
  json["inputs"] = JsonArray(replay.inputs);
  return json;
}

}  // namespace qor
