// What the world tells the host: run events (ready, checkpoints, the finish),
// HUD snapshots at most every 0.15 s of unscaled time, and rewards placed on
// the screen where they were earned.

#include "engine/scene/scene.h"
#include "launch/messages.h"
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr float HudInterval = 0.15f;  // seconds of unscaled time

}  // namespace

void RunnerWorld::Send(const RunEvent& e) {
  const bool finish = e.type == "finish";
  if (finish && musicSource.IsLive()) {
    musicSource->Stop();
    if (e.win && audioSource.IsLive()) audioSource->PlayOneShot(art->winAudio, 0.8f);
  }
  if (finish) {
    for (const Item& item : items) {
      if (item.guide.IsLive()) item.guide->SetActive(false);
    }
  }
  if (finish && e.win) {
    Burst(runner->Position() + glm::vec3(0, 2, 0), engine::Color{0, 1, 1, 1}, 100);
    if (engine::Animator* model = animator.Get()) {
      model->SetSpeed(1);
      model->CrossFade("Idle", 0.15f);
    }
  }
  SendMessage(e);
}

void RunnerWorld::HudTick() {
  const auto now = static_cast<float>(GetScene().Clock().UnscaledTime());
  if (now < hudAt) return;
  hudAt = now + HudInterval;
  HudNow();
}

void RunnerWorld::HudNow() {
  const RunSession& session = *run;
  Hud hud;
  hud.score = session.Score();
  hud.banked = session.Banked();
  hud.level = session.Stage();
  hud.bag = session.BagCount();
  hud.missed = session.MissedPits();
  hud.shield = session.Shield();
  hud.jumps = session.Jumps();
  hud.sapling = session.HasSapling();
  if (stageEnd > 0) {
    const float start =
        session.Stage() <= 1 ? 0 : stageEnds.at(static_cast<size_t>(session.Stage() - 2));
    hud.progress = (travel - start) / (stageEnd - start);
  }
  hud.name = plan.name;
  hud.countdown = transition < 0 ? 0 : transition;
  SendMessage(hud);
}

void RunnerWorld::ShowReward(float points, bool planting, const glm::vec3& position) {
  if (points <= 0) return;
  const glm::vec3 viewport = cam->WorldToViewportPoint(position + glm::vec3(0, 1.4f, 0));
  SendMessage(Reward{"reward", points, planting, viewport.x, 1 - viewport.y});
}

}  // namespace qor
