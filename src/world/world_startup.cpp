// Start-up of the runner world and the stage begin: reads the launch, fixes
// the seed, builds the runner with its bag, carried sapling, camera, sound and
// bursts, applies the loadout, and prepares the first stage.

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/animation/human_bone.h"
#include "engine/math/rotation.h"
#include "engine/platform/unique_id.h"
#include "engine/scene/scene.h"
#include "rig/runner_facing.h"
#include "telemetry/frame_telemetry.h"
#include "world/runner_world.h"

namespace qor {
namespace {

using engine::Node;

constexpr glm::vec3 Up(0, 1, 0);
constexpr float StartX = 1.075f;  // the centre of lane 2, where the runner starts

// The entry at `index` when it exists and is present, else `fallback`.
ModelTemplate Pick(const ModelTemplates& list, int32_t index, const ModelTemplate& fallback) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return fallback;
  const ModelTemplate& entry = list[static_cast<size_t>(index)];
  return entry.IsLive() ? entry : fallback;
}

}  // namespace

RunnerWorld::RunnerWorld() {
  motion.targetX = StartX;
}

bool RunnerWorld::WorldActive() const {
  return rig.run.IsLive() && !flow.paused && !rig.run->Ended() && flow.transition <= 0;
}

void RunnerWorld::OnStart() {
  engine::Scene& scene = GetScene();
  ArtLibrary& library = *rig.art;  // the scene sets the catalogue before the world starts

  // 1-2. The launch and the run's seed.
  launch = GameLaunch::Read();
  track.runSeed = launch.seed != 0 ? launch.seed : engine::FreshUniqueIdHash();
  track.rng = engine::SubtractiveRandom(track.runSeed);

  // 3-5. Frame pacing, telemetry and the rule state.
  scene.GetDisplay().SetTargetFrameRate(60);
  scene.GetDisplay().SetVSyncCount(0);
  scene.GetDisplay().SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  GetNode().AddComponent<FrameTelemetry>();
  RunSessionComponent& session = GetNode().AddComponent<RunSessionComponent>();
  rig.run = &session;
  session.Changed.Subscribe([this](const RunEvent& e) { Send(e); });

  // 6-7. The sun and the camera.
  rig.environmentSun = engine::FindFirstLight(scene, engine::LightType::Directional);
  rig.cam = scene.MainCamera();
  rig.cam->fieldOfView = 58;
  // A narrower screen than a tall phone's widens the view upward and
  // downward rather than cutting off the outer lanes.
  rig.cam->narrowestAspect = 9.0f / 20.0f;
  rig.cam->nearClip = 0.15f;
  rig.cam->farClip = 175;

  // 8-11. The runner, the camera behind it, and the model's carry rig.
  BuildRunner();
  PlaceCamera();
  rig.genericPose = rig.runner->GetComponentInChildren<GenericCarryRig>();

  // 12. The bag, carried by the runner.
  Node& bagModel = scene.Instantiate(*Pick(library.bags, launch.bag, library.bag), &*rig.runner);
  bagModel.SetLocalPlacement(RunnerRig::BagInHand, glm::quat(1, 0, 0, 0));
  bagModel.SetLocalScale(glm::vec3(1));
  rig.bag = &bagModel;

  // 13. An animated runner carries the bag through its IK pose.
  if (engine::Animator* model = rig.animator.Get()) {
    BagPose& carry = model->GetNode().AddComponent<BagPose>();
    carry.bag = rig.bag;
    carry.root = rig.runner;
    rig.pose = &carry;
  }

  // 14-15. The sapling shown while one is carried, held by the pose or the rig.
  Node& held = scene.Instantiate(*library.sapling, &*rig.runner);
  held.SetLocalPlacement(glm::vec3(-0.48f, 1.08f, 0.3f), glm::quat(1, 0, 0, 0));
  held.SetLocalScale(glm::vec3(0.62f));
  held.SetActive(false);
  rig.carried = &held;
  if (BagPose* carry = rig.pose.Get()) carry->held = rig.carried;
  if (GenericCarryRig* carryRig = rig.genericPose.Get()) {
    carryRig->bag = rig.bag;
    carryRig->held = rig.carried;
  }

  // 16-17. Sound effects and music.
  rig.audioSource = &GetNode().AddComponent<engine::AudioSource>();
  rig.collectSound = library.collectAudio;
  rig.plantSound = library.plantAudio;
  rig.failSound = library.failAudio;
  engine::AudioSource& music = GetNode().AddComponent<engine::AudioSource>();
  music.clip = library.music;
  music.loop = true;
  music.volume = 0.68f;
  music.Play();
  rig.musicSource = &music;

  // 18. The pool of bursts.
  for (int32_t i = 0; i < TrackPools::EffectCount; ++i)
    pools.effects.push_back(CreateEffect());

  // 19. Flat bags are not litter the runner picks up.
  std::erase_if(library.litter, [](const ModelTemplate& model) {
    return model.IsLive() && model->Name().find("bag-flat") != std::string::npos;
  });

  // 20. A shop preview shows one item and runs nothing else.
  if (launch.preview) {
    BeginShowcase();
    return;
  }

  // 21. The runner model kept square to the run.
  if (engine::Animator* model = rig.animator.Get()) {
    RunnerFacing& facing = model->GetNode().AddComponent<RunnerFacing>();
    facing.animator = model;
    facing.movementRoot = rig.runner;
  }

  // 22-25. The loadout, a verified course, the first stage, and the host told.
  InitLoadout();
  verified.Init(*this);
  BeginStage();
  Send(RunEvent{"ready", 0, 1, false});
}

// The runner model under its movement root, facing forward, with its
// animation set up when it has one.
void RunnerWorld::BuildRunner() {
  engine::Scene& scene = GetScene();
  ArtLibrary& library = *rig.art;
  Node& root = scene.CreateNode("Runner movement root");
  rig.runner = &root;
  scene.Instantiate(*Pick(library.outfits, launch.outfit, library.runner), &root);
  root.SetPosition(glm::vec3(StartX, 0, 0));
  motion.targetX = StartX;

  engine::Animator* model = root.GetComponentInChildren<engine::Animator>();
  rig.animator = model;
  if (!model) return;
  if (model->IsHuman()) model->SetController(library.animationController);
  model->SetApplyRootMotion(false);
  // The stride's pace, which every running frame sets, holds its first
  // stage's value already (what an unset one reads), so that setting it
  // never adds an entry in a frame.
  model->SetFloat("Pace", 0);
  model->Play("Idle");
  model->Evaluate(0);
  if (!model->IsHuman()) return;

  // Face forward: the shoulders' line crossed with up points where the
  // model looks.
  const Node* left = model->GetBone(engine::HumanBone::LeftUpperArm);
  const Node* right = model->GetBone(engine::HumanBone::RightUpperArm);
  if (!left || !right) return;
  glm::vec3 facing = glm::cross(right->Position() - left->Position(), Up);
  facing.y = 0;
  if (glm::dot(facing, facing) <= 0.01f) return;
  const float length = glm::length(facing);
  facing = length > 0.00001f ? facing / length : glm::vec3(0);
  Node& modelNode = model->GetNode();
  modelNode.SetRotation(engine::FromToRotation(facing, glm::vec3(0, 0, 1)) * modelNode.Rotation());
}

void RunnerWorld::PlaceCamera() {
  const glm::vec3 seat = CameraSeatFor(rig.runner->Position().x);
  Node& camera = rig.cam->GetNode();
  camera.SetPosition(seat);
  camera.SetRotation(engine::LookRotation(glm::vec3(seat.x, 1, 6) - camera.Position(), Up));
}

void RunnerWorld::BeginStage() {
  RunSession& session = *rig.run;
  ArtLibrary& library = *rig.art;

  // 1. Clear the road: items but pits (they go with their section), then sections.
  for (const Item& item : track.items) {
    if (item.kind != Kind::Pit && item.root.IsLive()) item.root->Recycle();
  }
  for (const Chunk& chunk : track.chunks) {
    if (chunk.obj.IsLive()) chunk.obj->Recycle();
  }
  track.items.clear();
  track.chunks.clear();

  // 2-4. The stage's plan and look, and the journey, built once per run.
  const int32_t stage = session.Stage();
  track.plan = StagePlan::For(stage);
  track.environment = StageEnvironment::For(stage);
  rig.carried->SetActive(session.HasSapling());
  if (!track.layouts) BuildJourney();

  // 5-10. Where the stage starts.
  motion.travel = stage == 1 ? 0 : track.stageEnds.at(static_cast<size_t>(stage - 2));
  const std::vector<WaveLayout>& waves = *track.layouts;
  track.wave = static_cast<int32_t>(
      std::find_if(waves.begin(), waves.end(),
                   [this](const WaveLayout& w) { return !(w.distance < motion.travel); }) -
      waves.begin());
  motion.elapsed = 0;
  GetScene().Render().SetGlobalFloat("_QorTravel", motion.travel);
  track.roadAt = std::floor((motion.travel - 24) / 6) * 6;
  track.stageEnd = track.stageEnds.at(static_cast<size_t>(stage - 1));

  // 11-15. Materials, sky, fog, ambient light and sun for the stage.
  if (library.water) {
    library.water->SetFloat("_Shore", track.environment.kind == Biome::Beach ? 7.625f : 9.625f);
  }
  if (library.road) library.road->SetMainColor(track.environment.road);
  if (library.soil) library.soil->SetMainColor(track.environment.ground);
  SetLook(track.environment);

  // 16-17. The road and the first waves ahead, with the pools filled first.
  if (!pools.roadRehearsed) RehearseRoad();
  StreamAhead();

  // 18-20. The countdown, the idle runner, and one HUD snapshot.
  flow.transition = 3;
  if (engine::Animator* model = rig.animator.Get()) {
    model->SetSpeed(1);
    model->CrossFade("Idle", 0.12f);
  }
  HudNow();
}

}  // namespace qor
