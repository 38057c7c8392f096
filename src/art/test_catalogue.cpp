#include "art/test_catalogue.h"

#include <string>

#include "art/animation_clips.h"
#include "art/audio_synth.h"
#include "art/materials.h"
#include "engine/animation/animator.h"
#include "engine/animation/human_bone.h"
#include "engine/assets/primitive_meshes.h"
#include "engine/components/mesh_renderer.h"
#include "engine/math/rotation.h"

namespace qor::art {
namespace {

using engine::Node;
using engine::Scene;

// A template holding one unit cube scaled to `size`, standing on y = 0.
Node& Box(Scene& scene, const std::string& name, const glm::vec3& size) {
  // The scale goes on the child, never on the root, so joints that callers hang on the root are
  // not stretched by `size`. The child is lifted by half the height: a size of 4.5 puts its centre
  // at 2.25.
  Node& root = scene.CreateTemplate(name);
  Node& body = scene.CreateNode(name + " box", &root);
  body.SetLocalPosition({0.0f, size.y * 0.5f, 0.0f});
  body.SetLocalScale(size);
  body.AddComponent<engine::MeshRenderer>(engine::SharedPrimitiveMesh(engine::PrimitiveShape::Cube),
                                          PaintMaterial(Paint::Concrete));
  return root;
}

// A bare node without a mesh, placed relative to its parent.
Node& Joint(Scene& scene, Node& parent, const std::string& name, const glm::vec3& offset) {
  Node& node = scene.CreateNode(name, &parent);
  node.SetLocalPosition(offset);
  return node;
}

// Builds a skeleton from the hips up, with the arms hanging from the chest and the legs from the
// hips. Joint names come from HumanBoneName, because the animator finds its bones by name at the
// end.
Node& TestHumanoid(Scene& scene, const engine::AnimatorControllerPtr& controller) {
  using engine::HumanBone;
  auto name = [](HumanBone bone) { return std::string(engine::HumanBoneName(bone)); };
  Node& root = scene.CreateTemplate("Test runner");
  Node& hips = Joint(scene, root, name(HumanBone::Hips), humanoid::HipsRest);
  Node& spine = Joint(scene, hips, name(HumanBone::Spine), humanoid::SpineOffset);
  Node& chest = Joint(scene, spine, name(HumanBone::Chest), humanoid::ChestOffset);
  Node& neck = Joint(scene, chest, name(HumanBone::Neck), humanoid::NeckOffset);
  Joint(scene, neck, name(HumanBone::Head), humanoid::HeadOffset);
  const HumanBone arms[2][3] = {
      {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
      {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand}};
  const HumanBone legs[2][4] = {
      {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, HumanBone::LeftToes},
      {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot,
       HumanBone::RightToes}};
  for (int s = 0; s < 2; ++s) {
    // Row 0 of both tables is the left side. Only the x of the shoulder and hip joint is mirrored;
    // the offsets further down each limb are the same for both sides.
    const float side = s == 0 ? -1.0f : 1.0f;
    const glm::vec3 shoulder(humanoid::ShoulderOffset.x * side, humanoid::ShoulderOffset.y, 0.0f);
    Node& upper = Joint(scene, chest, name(arms[s][0]), shoulder);
    Node& lower = Joint(scene, upper, name(arms[s][1]), humanoid::ElbowOffset);
    Joint(scene, lower, name(arms[s][2]), humanoid::WristOffset);
    const glm::vec3 hip(humanoid::HipJointOffset.x * side, humanoid::HipJointOffset.y, 0.0f);
    Node& thigh = Joint(scene, hips, name(legs[s][0]), hip);
    Node& shin = Joint(scene, thigh, name(legs[s][1]), humanoid::KneeOffset);
    Node& foot = Joint(scene, shin, name(legs[s][2]), humanoid::AnkleOffset);
    Joint(scene, foot, name(legs[s][3]), humanoid::ToesOffset);
  }
  // The torso has a node of its own, so its scale does not reach the neck and arms that hang from
  // the chest.
  Node& torso = scene.CreateNode("Torso box", &chest);
  torso.SetLocalScale({0.35f, 0.5f, 0.2f});
  torso.AddComponent<engine::MeshRenderer>(
      engine::SharedPrimitiveMesh(engine::PrimitiveShape::Cube), PaintMaterial(Paint::ShirtLeaf));
  auto& animator = root.AddComponent<engine::Animator>();
  animator.SetHuman(true);
  // Runs after all joints exist, since it looks them up by name; a joint added later would not be
  // in the map.
  animator.MapHumanBonesByName();
  animator.SetController(controller);
  return root;
}

// A box with an arm skeleton beside it. The joints have no mesh, so playing the clips moves nodes
// but leaves the box as it is.
Node& TestRobot(Scene& scene) {
  Node& root = Box(scene, "Test robot", {0.5f, 1.2f, 0.4f});
  Node& body = Joint(scene, root, "Chassis", robot::BodyRest);
  for (const char* arm : {"Left shoulder", "Right shoulder"}) {
    // The side is read from the first letter of the name, so a renamed shoulder must still begin
    // with L on the left.
    const float side = arm[0] == 'L' ? -1.0f : 1.0f;
    Node& upper =
        Joint(scene, body, arm, {robot::ShoulderOffset.x * side, robot::ShoulderOffset.y, 0.0f});
    Node& lower =
        Joint(scene, upper, side < 0 ? "Left forearm" : "Right forearm", robot::ForearmOffset);
    Joint(scene, lower, side < 0 ? "Left claw" : "Right claw", robot::ClawOffset);
  }
  auto controller = std::make_shared<engine::AnimatorController>("Test robot");
  controller->AddState("Idle", RobotIdleClip());
  controller->AddState("Run", RobotRunClip());
  controller->AddState("Jump", RobotJumpClip());
  root.AddComponent<engine::Animator>().SetController(controller);
  return root;
}

// `hipsName` is not read when `headOnly` is set; the body node is then called "Body". The animator
// gets no controller.
Node& TestAnimal(Scene& scene, const std::string& name, const char* hipsName, const char* headName,
                 bool headOnly) {
  Node& root = Box(scene, name, {0.4f, 0.7f, 0.9f});
  Node& body = Joint(scene, root, headOnly ? "Body" : hipsName, {0.0f, 0.4f, -0.3f});
  // With no hips bone the head's search climbs past the neck, which stands
  // right under the head, to the body.
  Node& neck = Joint(scene, body, "Neck", {0.0f, 0.1f, 0.55f});
  // The head is only 0.02 in front of the neck, while the neck is 0.55 in front of the body. That
  // difference is what lets a search by distance pass over the neck and settle on the body.
  Joint(scene, neck, headName, {0.0f, 0.15f, 0.02f});
  root.AddComponent<engine::Animator>();
  return root;
}

// `note` is a MIDI number: 60 is middle C and 12 steps up double the pitch, so 84 lies two octaves
// above it.
engine::AudioClipPtr Tone(const std::string& name, int note, float seconds, bool loop) {
  PcmBuffer pcm(seconds, loop);
  pcm.Add({0.0f, MidiFrequency(note), seconds * 0.5f, 0.5f, Timbre::Sine});
  return pcm.Finish(name, 0.5f);
}

}  // namespace

// Replaces the library's lists instead of adding to them. The templates are new nodes in `scene`
// on each call, so a second call leaves the earlier ones there.
void FillTestCatalogue(Scene& scene, ArtLibrary& art) {
  const SurfaceMaterials surfaces = MakeSurfaceMaterials();
  const auto jog = RunStyleController("Test jog", HumanoidRunClip("Jog Run", JogGait()));
  const auto crawl = RunStyleController("Test crawl", HumanoidRunClip("Crawl Run", CrawlGait()));

  Node& runner = TestHumanoid(scene, jog);
  art.runner = &runner;
  art.bag = &Box(scene, "Test bag", {0.3f, 0.66f, 0.12f});
  art.sapling = &Box(scene, "Test sapling", {0.25f, 0.9f, 0.25f});
  art.curb = &Box(scene, "Test curb", {0.3f, 0.15f, 6.0f});
  art.grass = &Box(scene, "Test grass", {0.2f, 0.3f, 0.2f});
  art.flowers = &Box(scene, "Test flowers", {0.3f, 0.35f, 0.3f});
  art.streetLamp = &Box(scene, "Test street lamp", {0.2f, 4.5f, 0.2f});
  art.parkLamp = &Box(scene, "Test park lamp", {0.2f, 3.0f, 0.2f});
  art.streetSign = &Box(scene, "Test street sign", {0.8f, 2.6f, 0.1f});
  art.cityBin = &Box(scene, "Test bin", {0.5f, 0.9f, 0.5f});
  art.litter = {&Box(scene, "Litter can", {0.12f, 0.2f, 0.12f}),
                &Box(scene, "Litter bag-flat", {0.4f, 0.06f, 0.3f}),
                &Box(scene, "Litter bottle", {0.12f, 0.1f, 0.3f})};
  art.hazards = {&Box(scene, "Hazard pistol", {0.14f, 0.6f, 0.6f}),
                 &Box(scene, "Hazard drum", {0.6f, 1.0f, 0.6f})};
  // With no entries here, code that picks from this list has to cope with an empty one.
  art.urbanObstacles = {};
  art.trees = {&Box(scene, "Tree a", {1.0f, 5.0f, 1.0f}), &Box(scene, "Tree b", {1.0f, 4.0f, 1.0f}),
               &Box(scene, "Tree c", {1.0f, 6.0f, 1.0f})};
  art.bushes = {&Box(scene, "Bush", {1.0f, 0.8f, 1.0f})};
  art.rocks = {&Box(scene, "Rock", {1.2f, 1.2f, 1.0f})};
  art.houses = {&Box(scene, "House", {6.0f, 8.0f, 5.0f})};
  GiveSurfaces(art, surfaces);
  art.music = Tone("Test music", 60, 0.5f, true);
  art.collectAudio = Tone("Test collect", 84, 0.1f, false);
  art.plantAudio = Tone("Test plant", 72, 0.1f, false);
  art.failAudio = Tone("Test fail", 36, 0.1f, false);
  art.seedAudio = Tone("Test seed", 79, 0.1f, false);
  art.winAudio = Tone("Test win", 88, 0.1f, false);
  art.scenery = {&Box(scene, "Scenery planter", {1.2f, 1.5f, 1.2f})};
  // Three ways to find the bones: numbered names, plain names, and a head with no hips bone to
  // pair it with.
  art.animals = {&TestAnimal(scene, "Animal numbered", "Bone.001", "Bone.003", false),
                 &TestAnimal(scene, "Animal named", "Hips", "Head", false),
                 &TestAnimal(scene, "Animal long neck", "", "Head", true)};
  art.bird = &Box(scene, "Test bird", {0.5f, 0.2f, 0.3f});
  art.pedestrian = &Box(scene, "Test pedestrian", {0.5f, 1.7f, 0.3f});
  art.thorn = ModelTemplate();
  art.animationController = jog;
  // Slot 1 is an empty template, so an outfit index can be within the list and still have no
  // model.
  art.outfits = {&runner, ModelTemplate(), &TestRobot(scene)};
  art.bags = {art.bag};
  // Cleared first because the loop appends; otherwise a second fill would leave 26 companions.
  art.companions.clear();
  for (int i = 0; i < 13; ++i) {
    Node& companion = Box(scene, "Companion " + std::to_string(i), {0.3f, 0.3f, 0.4f});
    // Only companion 0 is animated; the other twelve have no animator at all.
    if (i == 0) {
      companion.AddComponent<engine::Animator>().SetController(
          SingleStateController("Test companion", RobotIdleClip()));
    }
    art.companions.push_back(&companion);
  }
  art.pedestrians = {art.pedestrian};
  art.obstacleStyles = {&Box(scene, "Style unused", {1.0f, 1.0f, 1.0f}),
                        &Box(scene, "Style crate", {0.8f, 0.8f, 0.8f})};
  // Index 1 is the crawl, and the shop entry "run-1" below relies on that pairing.
  art.runStyles = {jog, crawl};
  art.musicTracks = {Tone("Test track 0", 62, 0.5f, true), Tone("Test track 1", 65, 0.5f, true)};

  // Unlike the real shop list, the id and variant are written separately here, so they have to be
  // kept in step by hand.
  auto entry = [](const char* id, const char* category, int32_t variant, ModelTemplate model,
                  engine::AudioClipPtr music, engine::AnimatorControllerPtr motion) {
    return ShopVisual{id, category, variant, std::move(model), std::move(music), std::move(motion)};
  };
  // "outfit-9" lies beyond the three outfits above and has no model, music or motion. The music
  // entry has only a clip, and the effect borrows the rock, so `rocks` and `musicTracks` must be
  // filled before this point.
  art.shop = {entry("outfit-0", "outfit", 0, art.runner, nullptr, jog),
              entry("outfit-9", "outfit", 9, ModelTemplate(), nullptr, nullptr),
              entry("music-1", "music", 1, ModelTemplate(), art.musicTracks[1], nullptr),
              entry("effect-1", "effect", 1, art.rocks[0], nullptr, nullptr),
              entry("run-1", "run", 1, art.runner, nullptr, crawl)};
}

// The pointers in the result belong to `scene`, which creates all the nodes and components they
// refer to.
DefaultScene BuildTestScene(Scene& scene) {
  DefaultScene built;
  engine::Node& cameraNode = scene.CreateNode("Main Camera");
  built.camera = &cameraNode.AddComponent<engine::Camera>();
  built.camera->isMain = true;
  engine::Node& sunNode = scene.CreateNode("Sun");
  sunNode.SetRotation(engine::Euler(48.0f, -24.0f, 0.0f));
  built.sun = &sunNode.AddComponent<engine::Light>(engine::LightType::Directional);
  engine::Node& artNode = scene.CreateNode("Art library");
  built.art = &artNode.AddComponent<ArtLibrary>();
  FillTestCatalogue(scene, *built.art);
  const SurfaceMaterials surfaces = MakeSurfaceMaterials();
  built.sky = surfaces.sky;
  built.colorGrade = surfaces.colorGrade;
  // The sky is set in two places: in the result for the caller and in the scene's render settings,
  // which is where drawing takes it from.
  scene.Render().skyMaterial = built.sky;
  // Starts as an empty node at the top of the scene.
  built.world = &scene.CreateNode("Runner world");
  return built;
}

}  // namespace qor::art
