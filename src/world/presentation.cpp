// What both kinds of run show, called by the ordinary frame and by the
// verified driver alike: the countdown, the runner model's pace, a jump's
// start, the bag's sway and the camera following the runner.

#include "world/presentation.h"

#include <algorithm>
#include <cmath>

#include "course/stage_table.h"
#include "engine/math/rotation.h"
#include "engine/platform/unseeded_random.h"
#include "engine/scene/node.h"
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr glm::vec3 Up(0, 1, 0);

}  // namespace

glm::quat BagSway(float elapsed, float lean) {
  return engine::Euler(4 * std::sin(9 * elapsed), 0, lean);
}

bool RunnerWorld::CountingDown(float dt) {
  if (flow.transition <= 0) return false;
  flow.transition -= dt;
  if (flow.transition <= 0 && rig.animator.IsLive()) rig.animator->CrossFade("Run", 0.2f);
  HudTick();
  return true;
}

void RunnerWorld::PaceRunner() {
  engine::Animator* model = rig.animator.Get();
  if (!model) return;
  model->SetSpeed(std::clamp(track.plan.speed / Stages[0].speed, 1.0f, 1.95f));
  model->SetFloat("Pace", static_cast<float>(rig.run->Stage() - 1) /
                             static_cast<float>(StageCount - 1));
}

void RunnerWorld::ShowJump() {
  motion.jumpClock = JumpSeconds;
  if (engine::Animator* model = rig.animator.Get()) model->CrossFade("Jump", 0.08f);
  Burst(rig.runner->Position(), engine::Color{0.4f, 0.9f, 1, 1}, 18);
}

void RunnerWorld::FollowWithCamera(float dt, bool shaking) {
  if (flow.unseen) return;
  engine::Node& camera = rig.cam->GetNode();
  const glm::vec3 seat = CameraSeatFor(rig.runner->Position().x);
  camera.SetPosition(camera.Position() +
                     (seat - camera.Position()) * std::clamp(10 * dt, 0.0f, 1.0f));
  const glm::quat look = engine::LookRotation(glm::vec3(seat.x, 1, 6) - camera.Position(), Up);
  camera.SetRotation(engine::Slerp(camera.Rotation(), look, 7 * dt));

  if (shaking && flow.shake > 0) {
    flow.shake -= dt;
    camera.Translate(engine::GeneralRandom().InsideUnitSphere() * 0.07f * flow.shake);
  }
}

}  // namespace qor
