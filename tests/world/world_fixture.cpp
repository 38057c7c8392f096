/*
 * Builds a complete but tiny game scene in code, so that world tests need no asset files. The
 * constructor lays out camera, sun, sky, catalogue and world node without running a frame, which
 * leaves a test free to change the catalogue or the screen first. Start() then installs the host
 * and runs the frame in which the world starts. After that, tests step time through Frames(),
 * clear the road with QuietRoad() and add their own items, and read the host's messages back.
 * Input is the global state, shared with whatever else runs in the process.
 */
#include "world/world_fixture.h"

#include "engine/components/camera.h"
#include "engine/components/light.h"
#include "engine/components/mesh_renderer.h"
#include "engine/components/primitives.h"

namespace qor::testing {
namespace {

using engine::Node;

// A template: a named root with a cube of the given height standing on it.
ModelTemplate Model(engine::Scene& scene, const std::string& name, float height = 0.5f) {
  Node& root = scene.CreateTemplate(name);
  Node& body = engine::CreatePrimitive(scene, engine::PrimitiveShape::Cube, &root);
  body.SetLocalScale(glm::vec3(0.5f, height, 0.5f));
  // The cube is centred on its node, so it is raised by half its height: a 1.8 high runner sits at
  // 0.9 with its base at 0.
  body.SetLocalPosition(glm::vec3(0, height / 2, 0));
  return &root;
}

engine::AudioClipPtr Clip(const std::string& name) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(441, 0.1f));
}

}  // namespace

WorldFixture::WorldFixture() {
  Node& camera = scene.CreateNode("Main Camera");
  camera.AddComponent<engine::Camera>().isMain = true;
  Node& sun = scene.CreateNode("Sun");
  sun.AddComponent<engine::Light>().type = engine::LightType::Directional;
  auto sky = std::make_shared<engine::Material>("Sky", "Sky Gradient");
  sky->SetColor("_Top", engine::Color{0, 0, 1, 1});
  sky->SetColor("_Bottom", engine::Color{1, 1, 1, 1});
  scene.Render().skyMaterial = sky;

  Node& library = scene.CreateNode("Art");
  art = &library.AddComponent<ArtLibrary>();
  art->runner = Model(scene, "Default runner", 1.8f);
  art->bag = Model(scene, "Default bag", 0.4f);
  art->sapling = Model(scene, "Sapling", 0.6f);
  // The flat bag is there for start-up to remove; two other kinds remain.
  art->litter = {Model(scene, "can"), Model(scene, "bag-flat"), Model(scene, "bottle")};
  art->hazards = {Model(scene, "battery", 1.0f)};
  art->rocks = {Model(scene, "boulder", 1.2f)};
  art->animals = {Model(scene, "Dog", 0.8f), Model(scene, "Cat", 0.6f), Model(scene, "Goat", 1.0f)};
  art->danger = std::make_shared<engine::Material>("Danger");
  art->outfits = {Model(scene, "Outfit zero", 1.8f), Model(scene, "Outfit one", 1.7f)};
  art->bags = {Model(scene, "Bag zero", 0.4f)};
  for (int i = 0; i < 13; ++i)
    art->companions.push_back(Model(scene, "Pet " + std::to_string(i)));
  art->road = std::make_shared<engine::Material>("Road");
  art->soil = std::make_shared<engine::Material>("Soil");
  art->water = std::make_shared<engine::Material>("Water");
  art->glow = std::make_shared<engine::Material>("Glow");
  art->shieldMaterial = std::make_shared<engine::Material>("Shield");
  art->music = Clip("Default music");
  art->musicTracks = {Clip("Track zero"), Clip("Track one")};
  art->collectAudio = Clip("Collect");
  art->plantAudio = Clip("Plant");
  art->failAudio = Clip("Fail");
  art->seedAudio = Clip("Seed");
  art->winAudio = Clip("Win");

  Node& worldNode = scene.CreateNode("World");
  world = &worldNode.AddComponent<RunnerWorld>();
  // Has to be set before the first frame, when the world reads the catalogue.
  world->rig.art = art;
  input = engine::InputState();
}

// Input outlives the fixture, so it is reset here as well as in the constructor; a key or finger
// left down would otherwise reach the next test.
WorldFixture::~WorldFixture() {
  input = engine::InputState();
}

RunnerWorld& WorldFixture::Start(std::optional<std::string> launchText, float dt) {
  host = std::make_unique<host::CaptureBridge>(std::move(launchText));
  // The bridge must be in place before the first frame, in which the world reads the launch text
  // and sends its first messages. It refers to `host`, so `host` is made first.
  installed = std::make_unique<host::ScopedBridge>(*host);
  Frames(1, dt);
  return *world;
}

void WorldFixture::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) {
    scene.RunFrame(dt);
    // Clearing after the frame, not before, lets input set by a test reach the first frame and no
    // later one.
    input.BeginFrame();
  }
}

void WorldFixture::PressKey(engine::Key key, float dt) {
  input.PressKey(key);
  Frames(1, dt);
}

void WorldFixture::PastCountdown() {
  // Steps of 0.05 s get through the 3 s countdown in about 60 frames.
  while (world->flow.transition > 0)
    Frames(1, 0.05f);
}

void WorldFixture::QuietRoad() {
  for (const Item& item : world->track.items) {
    // Pits only leave the item list. Their nodes stay, since a pit is part of its road section.
    if (item.root.IsLive() && item.kind != Kind::Pit) item.root->Destroy();
  }
  world->track.items.clear();
  for (WaveLayout& layout : *world->track.layouts)
    layout.garden = false;  // no more pits
  // Both indexes are moved past the end of their lists, so no wave or pickup is left to spawn. The
  // road itself goes on. The layouts must exist, so this cannot follow a preview start.
  world->track.wave = static_cast<int32_t>(world->track.layouts->size());
  world->track.pickupIndex = static_cast<int32_t>(world->track.pickups.size());
}

std::vector<std::string> WorldFixture::MessagesOfType(const std::string& type) const {
  std::vector<std::string> found;
  for (const std::string& text : host->Events()) {
    // A message without a type counts as "". The text is returned as it was sent, so callers parse
    // it again.
    if (engine::Json::parse(text).value("type", "") == type) found.push_back(text);
  }
  return found;
}

std::vector<std::string> WorldFixture::MessageTypes() const {
  std::vector<std::string> types;
  for (const std::string& text : host->Events()) {
    // One entry per message, so positions match those in Events().
    types.push_back(engine::Json::parse(text).value("type", ""));
  }
  return types;
}

Item& WorldFixture::PlaceItem(Kind kind, int32_t lane, float z, float radius) {
  // Kinds other than litter and sapling get the rock model; only `kind` tells the world what the
  // item is.
  const ModelTemplate& model = kind == Kind::Litter    ? art->litter.front()
                               : kind == Kind::Sapling ? art->sapling
                                                       : art->rocks.front();
  Node& node = scene.Instantiate(*model, glm::vec3(LaneX(lane), 0.03f, z));
  Item item;
  item.root = &node;
  item.kind = kind;
  item.radius = radius;
  world->track.items.push_back(item);
  // Refers to the entry in the world's own list, so a change made through it acts on the live
  // item.
  return world->track.items.back();
}

Item& WorldFixture::PlacePit(int32_t lane, float z) {
  Node& section = scene.CreateNode("Track section");
  section.SetPosition(glm::vec3(0, 0, z));
  // A section is recorded by its distance along the whole run: at travel 100, a pit at depth 20
  // gets 120.
  world->track.chunks.push_back(Chunk{&section, world->motion.travel + z});
  // As a child of the section, the pit moves with it and needs only its lane's x.
  Node& pit = scene.CreateNode("Pit", &section);
  pit.SetLocalPosition(glm::vec3(LaneX(lane), 0, 0));
  Item item;
  item.root = &pit;
  item.kind = Kind::Pit;
  item.radius = 0.75f;
  world->track.items.push_back(item);
  return world->track.items.back();
}

}  // namespace qor::testing
