/*
 * Prints the journey and pickups planned for a seed as one line of JSON. RunPlan checks its
 * arguments, counts the litter models, plans the journey, and then plans the pickups from the
 * journey, the seed and that count. LayoutJson and PickupJson turn the planned entries into
 * objects for the output.
 */
#include "app/plan_command.h"

#include <optional>
#include <ostream>
#include <string>

#include "app/arguments.h"
#include "session/exit_codes.h"
#include "session/input_error.h"
#include "art/default_scene.h"
#include "course/journey.h"
#include "course/pickup_plan.h"
#include "engine/core/json_record.h"

namespace qor::app {
namespace {

using engine::Json;
using engine::JsonFloat;

// The litter models a run draws from: the catalogue's, without flat bags.
int32_t LitterModels() {
  // The models are counted in a temporary scene, which is dropped on return.
  engine::Scene scene;
  const art::DefaultScene defaults = art::BuildDefaultScene(scene);
  int32_t count = 0;
  for (const ModelTemplate& model : defaults.art->litter) {
    // IsLive comes first, so a name is asked only of a live model. The text may stand anywhere in
    // the name: `bag-flat-2` is left out too.
    if (model.IsLive() && model->Name().find("bag-flat") == std::string::npos) ++count;
  }
  return count;
}

Json LayoutJson(const WaveLayout& wave) {
  Json json;
  json["stage"] = wave.stage;
  json["distance"] = JsonFloat(wave.distance);
  json["safe"] = wave.safe;
  json["pit"] = wave.pit;
  json["garden"] = wave.garden;
  json["mandatory"] = wave.mandatory;
  return json;
}

Json PickupJson(const Pickup& pickup) {
  Json json;
  json["distance"] = JsonFloat(pickup.distance);
  json["lane"] = pickup.lane;
  json["model"] = pickup.model;
  json["trap"] = pickup.trap;
  return json;
}

}  // namespace

int RunPlan(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  try {
    std::optional<int32_t> seed;
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] != "--seed")
        RefuseArguments("plan", "unknown argument " + Quoted(args[i]), PlanUsage);
      if (i + 1 >= args.size()) RefuseArguments("plan", "--seed needs a value", PlanUsage);
      int32_t value = 0;
      // Steps on to the value, so the refusal below quotes the value and not `--seed`.
      if (!ParseInt32(args[++i], value)) {
        RefuseArguments("plan",
                        "--seed needs a 32-bit integer, got " + Quoted(args[i]),
                        PlanUsage);
      }
      // A repeated --seed replaces the earlier one, though each value must parse.
      seed = value;
    }
    if (!seed) RefuseArguments("plan", "--seed is required", PlanUsage);

    // The scene is built only once the arguments have passed.
    const int32_t litterModels = LitterModels();
    const Journey journey = PlanJourney(*seed);
    // The pickups depend on the model count as well as the seed, so a changed catalogue can change
    // them for the same seed.
    const std::vector<Pickup> pickups = PlanPickups(journey, *seed, litterModels);

    Json plan;
    plan["seed"] = *seed;
    plan["litterModels"] = litterModels;
    // Set before the loop so that an empty list is still written, as `[]`, instead of its key
    // being missing.
    plan["layouts"] = Json::array();
    for (const WaveLayout& wave : journey.layouts)
      plan["layouts"].push_back(LayoutJson(wave));
    plan["stageEnds"] = Json::array();
    for (const float end : journey.stageEnds)
      plan["stageEnds"].push_back(JsonFloat(end));
    plan["pickups"] = Json::array();
    for (const Pickup& pickup : pickups)
      plan["pickups"].push_back(PickupJson(pickup));
    out << engine::DumpJson(plan) << '\n';
    return ExitOk;
  } catch (const InputError& error) {
    err << error.what() << '\n';
    return error.Status();
  }
}

}  // namespace qor::app
