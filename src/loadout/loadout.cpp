// The host's loadout applied to a run: power-ups and cap, the shield aura,
// volumes, run style, music and the companion; and each frame the crawl
// switch, the aura's pulse, the companion's follow and the runner's jump arc.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/components/line_renderer.h"
#include "engine/components/mesh_renderer.h"
#include "engine/components/primitives.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "rig/crawl_motion.h"
#include "world/runner_world.h"

namespace qor {
namespace {

using engine::Node;

constexpr float Pi = 3.14159265f;
constexpr glm::vec3 Up(0, 1, 0);
constexpr glm::vec3 Forward(0, 0, 1);
constexpr float JumpPeak = 3.2f;
constexpr int32_t RingPoints = 48;

bool FliesAt(int32_t companionIndex) {
  return companionIndex == 5 || companionIndex == 9;
}
bool Bobs(int32_t companionIndex) {
  return FliesAt(companionIndex) || companionIndex >= 10;
}

// A running clip of a model that is not humanoid: its name ends in "Run",
// in any case.
bool IsRunClip(const std::string& name) {
  constexpr std::string_view Suffix = "run";
  if (name.size() < Suffix.size()) return false;
  const std::string_view tail = std::string_view(name).substr(name.size() - Suffix.size());
  return std::equal(tail.begin(), tail.end(), Suffix.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// The runner's controller with every running clip played by `motion`.
engine::AnimatorControllerPtr WithRunClip(const engine::AnimatorControllerPtr& controller,
                                          const engine::AnimationClipPtr& motion) {
  auto styled = std::make_shared<engine::AnimatorOverrideController>(controller);
  for (const engine::AnimationClipPtr& clip : styled->OriginalClips()) {
    if (IsRunClip(clip->Name())) styled->SetOverride(clip->Name(), motion);
  }
  return styled;
}

}  // namespace

void RunnerWorld::InitLoadout() {
  RunSession& session = *rig.run;
  ArtLibrary& library = *rig.art;
  engine::Scene& scene = GetScene();

  session.Configure(launch.cap, launch.shield, launch.jump);

  // A leafy aura of a transparent ellipsoid and three glowing rings.
  if (session.Shield() > 0) {
    Node& aura = scene.CreateNode("Leaf shield aura", &*rig.runner);
    aura.SetLocalPosition(0.95f * Up);
    loadout.shieldAura = &aura;
    Node& sphere = engine::CreatePrimitive(scene, engine::PrimitiveShape::Sphere, &aura);
    sphere.SetName("Transparent rotating shield");
    sphere.SetLocalScale(glm::vec3(1.65f, 2.25f, 1.65f));
    sphere.GetComponent<engine::MeshRenderer>()->SetMaterial(library.shieldMaterial);
    for (int32_t i = 0; i < 3; ++i) {
      Node& ring = scene.CreateNode("Protection ring", &aura);
      ring.SetLocalRotation(engine::Euler(60.0f * static_cast<float>(i), 0, i == 2 ? 90.0f : 0.0f));
      engine::LineRenderer& line = ring.AddComponent<engine::LineRenderer>();
      line.loop = true;
      line.useWorldSpace = false;
      for (int32_t k = 0; k < RingPoints; ++k) {
        const float angle = static_cast<float>(k) * Pi / 24;
        line.points.emplace_back(0.72f * std::cos(angle), 0, 0.72f * std::sin(angle));
      }
      line.SetWidth(0.035f);
      line.material = library.glow;
      line.SetColor(engine::Color{0.25f, 0.9f, 1, 0.65f});
    }
  }

  // The host's volumes range over 0..1; beyond it, full volume or silence,
  // never an amplified (clipping) or inverted signal.
  if (rig.audioSource.IsLive()) rig.audioSource->volume = std::clamp(launch.soundVolume, 0.0f, 1.0f);
  loadout.musicLevel = std::clamp(launch.musicVolume, 0.0f, 1.0f);

  // A humanoid run style replaces the controller start-up installed.
  engine::Animator* model = rig.animator.Get();
  if (model && model->IsHuman() && launch.run >= 0 &&
      static_cast<size_t>(launch.run) < library.runStyles.size()) {
    model->SetController(library.runStyles[static_cast<size_t>(launch.run)]);
  }
  // Any other model runs in the style of its carry rig's clip.
  const GenericCarryRig* carry = rig.genericPose.Get();
  if (model && !model->IsHuman() && model->Controller() && carry && launch.run >= 0 &&
      static_cast<size_t>(launch.run) < carry->motions.size()) {
    model->SetController(
        WithRunClip(model->Controller(), carry->motions[static_cast<size_t>(launch.run)]));
  }

  if (rig.musicSource.IsLive() && launch.music >= 0 &&
      static_cast<size_t>(launch.music) < library.musicTracks.size()) {
    rig.musicSource->clip = library.musicTracks[static_cast<size_t>(launch.music)];
    rig.musicSource->Play();
  }

  // The companion runs behind and to the left of the runner.
  const int32_t index = launch.companion;
  if (index >= 0 && static_cast<size_t>(index) < library.companions.size() &&
      library.companions[static_cast<size_t>(index)].IsLive()) {
    Node& pet = scene.Instantiate(*library.companions[static_cast<size_t>(index)]);
    pet.SetLocalScale(pet.LocalScale() * (index <= 9 ? 0.95f : 1.15f));
    pet.SetPosition(rig.runner->Position() + glm::vec3(-1.2f, 0, -1.8f));
    loadout.companion = &pet;
    loadout.companionLast = pet.Position();
    loadout.companionAnimator = pet.GetComponentInChildren<engine::Animator>();
  }
}

void RunnerWorld::StepLoadout(float dt) {
  const auto t = static_cast<float>(GetScene().Clock().Time());
  const bool active = WorldActive();

  // The crawl run style, except in the air, where the jump animation plays.
  if (engine::Animator* model = rig.animator.Get()) {
    if (CrawlMotion* crawl = model->GetNode().GetComponent<CrawlMotion>()) {
      crawl->movementRoot = rig.runner;
      crawl->active = launch.run == 1 && active && motion.jumpClock <= 0;
      // Crawling, the runner carries the bag on its back; upright, in its hand.
      if (Node* load = rig.bag.Get())
        load->SetLocalPosition(crawl->active ? RunnerRig::BagOnBack : RunnerRig::BagInHand);
    }
  }

  if (Node* aura = loadout.shieldAura.Get()) {
    aura->SetActive(rig.run->Shield() > 0 && !rig.run->Ended());
    aura->SetLocalScale(glm::vec3(1 + 0.025f * std::sin(4 * t)));
    aura->RotateLocal(engine::AngleAxis(55 * dt, Up));
  }

  if (Node* pet = loadout.companion.Get()) {
    const int32_t index = launch.companion;
    const float a = std::clamp(1 - std::exp(-7 * dt), 0.0f, 1.0f);
    const glm::vec3 target(rig.runner->Position().x - 1.2f, FliesAt(index) ? 1.1f : 0.0f, -1.8f);
    const glm::vec3 p = pet->Position() + a * (target - pet->Position());
    pet->SetPosition(p);
    // Its motion over the ground, which comes toward the runner at the stage speed.
    const float span = std::max(dt, 0.001f);
    const glm::vec3 over(track.plan.speed * Forward.x + (p.x - loadout.companionLast.x) / span, 0,
                         track.plan.speed * Forward.z + (p.z - loadout.companionLast.z) / span);
    pet->SetRotation(engine::Slerp(pet->Rotation(), engine::LookRotation(over, Up), 9 * dt));
    loadout.companionLast = p;
    if (engine::Animator* pace = loadout.companionAnimator.Get()) pace->SetSpeed(active ? 1.5f : 0.0f);
    if (Bobs(index)) pet->Translate(0.003f * std::sin(3 * t) * Up);
  }

  // The jump arc: a half sine up to 3.2 over 0.85 s of live frames.
  if (active && !verified && motion.jumpClock > 0) {
    motion.jumpClock = std::max(0.0f, motion.jumpClock - dt);
    motion.jumpHeight = JumpPeak * std::sin(Pi * (1 - motion.jumpClock / JumpSeconds));
    if (motion.jumpClock <= 0) motion.jumpHeight = 0;
    Node& root = *rig.runner;
    glm::vec3 position = root.Position();
    position.y = motion.jumpHeight;
    root.SetPosition(position);
    if (motion.jumpClock <= 0 && rig.animator.IsLive()) rig.animator->CrossFade("Run", 0.1f);
  }
}

}  // namespace qor
