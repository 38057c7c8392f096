// One frame of the world: the countdown, input, the runner's move across the
// lanes, the track carried toward the runner with every item tested as it
// passes the runner's depth, streaming ahead, stage completion, and then,
// also while paused or after the end, the camera and the HUD.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/components/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "track/track_distances.h"
#include "world/contact_geometry.h"
#include "world/damped_spring.h"
#include "world/runner_world.h"

namespace qor {
namespace {

using engine::Node;

using contact::ContactWindow;
using contact::PitPassedDepth;
using contact::RunnerHalfWidth;

// The highest top edge of the renderers' world bounds in `node` and below;
// `floor` when there is none higher. Walks the tree in place: it runs for
// every item near the runner in every frame, so it allocates nothing.
float HighestTop(const Node& node, float floor) {
  float top = floor;
  node.ForEachComponentInChildren<engine::MeshRenderer>(
      [&top](const engine::MeshRenderer& renderer) {
        top = std::max(top, renderer.WorldBounds().Max().y);
      });
  return top;
}

}  // namespace

void RunnerWorld::OnFrame() {
  const float frameTime = GetScene().Clock().DeltaTime();
  if (loadout.showcase) {
    ShowcaseStep(frameTime);
    return;
  }
  const float dt = std::min(frameTime, FrameTimeCap);
  Advance(dt);
  StepLoadout(dt);
}

void RunnerWorld::Advance(float dt) {
  if (verified) {
    verified.Advance(*this, dt);
    return;
  }
  if (rig.musicSource.IsLive()) rig.musicSource->volume = loadout.musicLevel;
  if (!rig.run.IsLive()) return;
  RunSession& session = *rig.run;

  if (!flow.paused && !session.Ended()) {
    if (CountingDown(dt)) return;
    InputStep();
    MoveRunnerAcross(dt);

    // The bag sways with the stride and leans into lane changes.
    rig.bag->SetLocalRotation(BagSway(motion.elapsed, SpringLean(motion.xVelocity)));
    PaceRunner();

    const float step = track.plan.speed * dt;
    motion.elapsed += dt;
    motion.travel += step;
    GetScene().Render().SetGlobalFloat("_QorTravel", motion.travel);
    for (const Chunk& chunk : track.chunks) {
      if (chunk.obj.IsLive()) chunk.obj->Translate(glm::vec3(0, 0, -step));
    }
    WalkItems(step);
    DropChunksBehind();
    StreamAhead();
    CompleteStageIfPassed();
    UpdateFog();
    SpawnPickups();
    BlendEnvironment(dt);
  }

  // The runner sinks into a pit it fell into, also after the end.
  if (flow.finishing) {
    Node& root = *rig.runner;
    const float fraction = std::clamp(3 * dt, 0.0f, 1.0f);
    root.SetLocalScale(root.LocalScale() + (glm::vec3(0.15f) - root.LocalScale()) * fraction);
    root.Translate(glm::vec3(0, -1.4f * dt, 0));
  }
  FollowWithCamera(dt, true);
  RefreshGuides();
  HudTick();
}

void RunnerWorld::MoveRunnerAcross(float dt) {
  Node& root = *rig.runner;
  glm::vec3 position = root.Position();
  position.x = SmoothDamp(position.x, motion.targetX, motion.xVelocity, MovementSmoothTime, MinLateralSpeed, dt);
  root.SetPlacement(position, glm::quat(1, 0, 0, 0));
}

// Backwards, so that the newest item is handled first and removal is safe.
void RunnerWorld::WalkItems(float step) {
  for (size_t i = track.items.size(); i-- > 0;) {
    if (!StepItem(i, step)) return;
  }
}

bool RunnerWorld::StepItem(size_t index, float step) {
  Item& item = track.items[index];
  Node* node = item.root.Get();
  if (!node) {
    track.items.erase(track.items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  }
  // A pit moved with its section already.
  const float z0 = node->Position().z;
  const float previous = item.kind == Kind::Pit ? z0 + step : z0;
  if (item.kind != Kind::Pit) node->Translate(glm::vec3(0, 0, -step));
  const float z = node->Position().z;
  if (item.kind == Kind::Animal) CrossingWalk(item, z);

  // Swept through the runner's depth this frame, so nothing tunnels through.
  if (previous >= -ContactWindow && !item.used && z <= ContactWindow) {
    const bool cleared = TraitsOf(item.kind).jumpedOver && motion.jumpHeight > JumpClearance(item);
    if (!cleared &&
        std::fabs(node->Position().x - rig.runner->Position().x) < item.radius + RunnerHalfWidth) {
      Hit(item);
      if (rig.run->Ended()) return false;
    }
  }

  // A carried sapling must go into the next pit; one passed unplanted drops it.
  if (item.kind == Kind::Pit && !item.passed && z < PitPassedDepth) {
    item.passed = true;
    if (!item.used && rig.run->PassPit()) DropSapling();
  }
  if (z < ItemDropDepth && item.kind != Kind::Pit) {
    node->Recycle();
    track.items.erase(track.items.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return true;
}

// An animal walks across as it approaches, reaching its crossing point at the
// runner's depth, and climbs over obstacles in its way.
void RunnerWorld::CrossingWalk(Item& item, float z) {
  Node& node = *item.root;
  const float before = node.Position().x;
  const float x = contact::CrossingX(item.crossingX, item.direction, z, item.crossingSpeed);

  float climb = 0;
  for (const Item& other : track.items) {
    const Node* obstacle = other.root.Get();
    if (!obstacle || !TraitsOf(other.kind).obstacle) continue;
    if (std::fabs(obstacle->Position().z - z) > 1.1f) continue;
    const float reach = other.radius + 1.05f;
    const float apart = std::fabs(x - obstacle->Position().x);
    if (apart >= reach) continue;
    const float top = HighestTop(*obstacle, 0.6f);
    climb = std::max(climb, std::sin((reach - apart) / reach * 3.14159265f / 2) * (top + 0.55f));
  }
  node.SetPosition(glm::vec3(x, climb + 0.02f, z));
  if (engine::Animator* walk = item.anim.Get()) {
    walk->SetSpeed(std::fabs(x - before) > 0.001f ? 1.65f : 0.0f);
  }
}

float RunnerWorld::JumpClearance(const Item& item) const {
  if (item.kind == Kind::Pit) return 0.35f;
  const Node& node = *item.root;
  const float base = node.Position().y;
  const float top = HighestTop(node, -std::numeric_limits<float>::infinity());
  return std::clamp(top - base + 0.12f, 0.85f, 2.8f);
}

void RunnerWorld::DropChunksBehind() {
  for (size_t i = track.chunks.size(); i-- > 0;) {
    Node* section = track.chunks[i].obj.Get();
    if (section && section->Position().z >= ChunkDropDepth) continue;
    if (section) section->Recycle();  // its scenery goes back to the pools
    track.chunks.erase(track.chunks.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void RunnerWorld::StreamAhead() {
  while (track.roadAt - motion.travel < RoadAhead)
    SpawnRoad();
  const std::vector<WaveLayout>& waves = *track.layouts;
  while (static_cast<size_t>(track.wave) < waves.size() &&
         waves[static_cast<size_t>(track.wave)].distance - motion.travel < WavesAhead) {
    SpawnWave();
  }
}

// The new stage's speed applies from the next frame; its look blends in.
void RunnerWorld::CompleteStageIfPassed() {
  if (!(motion.travel > track.stageEnd)) return;
  RunSession& session = *rig.run;
  session.CompleteStage();
  if (session.Ended()) return;
  track.plan = StagePlan::For(session.Stage());
  track.stageEnd = track.stageEnds.at(static_cast<size_t>(session.Stage() - 1));
}

}  // namespace qor
