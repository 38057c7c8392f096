// What both kinds of run show, called by the ordinary frame and by the
// verified driver alike: the countdown, the runner model's pace, a jump's
// start and the camera following the runner.

#include <algorithm>

#include "engine/math/rotation.h"
#include "engine/platform/unseeded_random.h"
#include "engine/scene/node.h"
#include "world/presentation.h"
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr glm::vec3 Up(0, 1, 0);

}  // namespace

bool RunnerWorld::CountingDown(float dt) {
  if (transition <= 0) return false;
  transition -= dt;
  if (transition <= 0 && animator.IsLive()) animator->CrossFade("Run", 0.2f);
  HudTick();
  return true;
}

void RunnerWorld::PaceRunner() {
  engine::Animator* model = animator.Get();
  if (!model) return;
  model->SetSpeed(std::clamp(plan.speed / 10.5f, 1.0f, 1.95f));
  model->SetFloat("Pace", static_cast<float>(run->Stage() - 1) / 9.0f);
}

void RunnerWorld::ShowJump() {
  jumpClock = JumpSeconds;
  if (engine::Animator* model = animator.Get()) model->CrossFade("Jump", 0.08f);
  Burst(runner->Position(), engine::Color{0.4f, 0.9f, 1, 1}, 18);
}

void RunnerWorld::FollowWithCamera(float dt, bool shaking) {
  engine::Node& camera = cam->GetNode();
  const glm::vec3 seat = CameraSeatFor(runner->Position().x);
  camera.SetPosition(camera.Position() +
                     (seat - camera.Position()) * std::clamp(10 * dt, 0.0f, 1.0f));
  const glm::quat look = engine::LookRotation(glm::vec3(seat.x, 1, 6) - camera.Position(), Up);
  camera.SetRotation(engine::Slerp(camera.Rotation(), look, 7 * dt));

  if (shaking && shake > 0) {
    shake -= dt;
    camera.Translate(engine::GeneralRandom().InsideUnitSphere() * 0.07f * shake);
  }
}

}  // namespace qor
