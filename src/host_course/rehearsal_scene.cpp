#include "host_course/rehearsal_scene.h"

#include <map>
#include <stdexcept>

#include "art/default_scene.h"

namespace qor::host_course {
namespace {

using engine::Node;

// Marks a stand-in's root, and so every copy of it.
class StandIn : public engine::Component {
 public:
  StandIn() = default;
  StandIn(const StandIn&) = default;
};

// Gives a catalogue's models stand-ins, one per model however many lists
// hold it, so that lists that share a model share its stand-in and a wave
// that tells its models apart tells their stand-ins apart.
class StandIns {
 public:
  explicit StandIns(engine::Scene& scene) : scene_(scene) {}

  // An empty or stale entry stays as it is: missing.
  void Replace(ModelTemplate& model) {
    const Node* real = model.Get();
    if (real == nullptr) return;
    Node*& standIn = made_[real];
    if (standIn == nullptr) standIn = &Make(*real);
    model = standIn;
  }
  void Replace(ModelTemplates& models) {
    for (ModelTemplate& model : models)
      Replace(model);
  }

 private:
  Node& Make(const Node& real) {
    Node& standIn = scene_.CreateTemplate(real.Name());
    standIn.SetLocalPosition(real.LocalPosition());
    standIn.SetLocalRotation(real.LocalRotation());
    standIn.SetLocalScale(real.LocalScale());
    standIn.SetActive(real.IsActiveSelf());
    // Setting a rotation normalises it again, which could move its last bits.
    if (standIn.LocalRotation() != real.LocalRotation()) {
      throw std::runtime_error("the stand-in for " + real.Name() +
                               " cannot take the model's own rotation");
    }
    standIn.AddComponent<StandIn>();
    return standIn;
  }

  engine::Scene& scene_;
  std::map<const Node*, Node*> made_;
};

// The models no track item is spawned from: the runner's, and the roadside's.
void ReplaceScenery(StandIns& standIns, ArtLibrary& library) {
  for (ModelTemplate* model :
       {&library.runner, &library.bag, &library.curb, &library.grass, &library.flowers,
        &library.streetLamp, &library.parkLamp, &library.streetSign, &library.cityBin,
        &library.bird, &library.pedestrian}) {
    standIns.Replace(*model);
  }
  for (ModelTemplates* models :
       {&library.trees, &library.bushes, &library.houses, &library.scenery, &library.outfits,
        &library.bags, &library.companions, &library.pedestrians}) {
    standIns.Replace(*models);
  }
  for (ShopVisual& visual : library.shop)
    standIns.Replace(visual.model);
}

// The models track items are spawned from, ordinary or verified: a rock may
// become an urban obstacle, an obstacle style or a thorn bush. The road uses
// some of them too (pit stones, roadside rocks, walking animals).
void ReplaceItemModels(StandIns& standIns, ArtLibrary& library) {
  for (ModelTemplate* model : {&library.sapling, &library.thorn})
    standIns.Replace(*model);
  for (ModelTemplates* models :
       {&library.litter, &library.hazards, &library.rocks, &library.urbanObstacles,
        &library.obstacleStyles, &library.animals}) {
    standIns.Replace(*models);
  }
}

}  // namespace

RehearsalScene::RehearsalScene(std::string launchText, Models models)
    : host_(std::move(launchText)),
      installed_(host_),
      quiet_([this](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info && !fault_) fault_ = std::string(line);
      }) {
  const art::DefaultScene defaults = art::BuildDefaultScene(scene_);
  if (models != Models::Real) {
    StandIns standIns(scene_);
    ReplaceScenery(standIns, *defaults.art);
    if (models == Models::StandIns) ReplaceItemModels(standIns, *defaults.art);
  }
  world_ = &defaults.world->AddComponent<RunnerWorld>();
  world_->rig.art = defaults.art;
  // A rehearsal's frames may make what they need as they go: the pools a
  // played run fills at its start only spare a player's frames, and what a
  // run shows is the same with them or without.
  world_->pools.roadRehearsed = true;
}

void RehearsalScene::RunFrame() {
  scene_.RunFrame(FrameSeconds);
  // Nothing the runner's model does (its animation, carry pose and rig, the
  // bulk of a frame) reaches a spawn-time draw or a shown item, so once the
  // world has made it, it stands hidden and idle.
  if (!runnerHidden_ && world_->rig.runner.IsLive()) {
    world_->rig.runner->SetActive(false);
    runnerHidden_ = true;
  }
  if (fault_) throw std::runtime_error("the rehearsal run reported: " + *fault_);
}

void RehearsalScene::ClearRoad() {
  // Out of the frame at once, so that nothing on them starts or runs again
  // before they go at the end of the next frame.
  const auto clear = [](const engine::NodeHandle& handle) {
    if (Node* node = handle.Get(); node != nullptr && !node->IsDestroyPending()) {
      node->SetActive(false);
      node->Destroy();
    }
  };
  for (const Chunk& chunk : world_->track.chunks)
    clear(chunk.obj);
  for (const Item& item : world_->track.items)
    clear(item.root);
}

bool RehearsalScene::IsStandIn(const engine::Node& node) {
  return node.GetComponent<StandIn>() != nullptr;
}

}  // namespace qor::host_course
