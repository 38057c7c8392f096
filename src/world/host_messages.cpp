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

// On a finish, the music, guides and runner are settled before the message goes out; other events
// pass straight through.
void RunnerWorld::Send(const RunEvent& e) {
  const bool finish = e.type == "finish";
  if (finish && rig.musicSource.IsLive()) {
    rig.musicSource->Stop();
    if (e.win && rig.audioSource.IsLive()) rig.audioSource->PlayOneShot(rig.art->winAudio, 0.8f);
  }
  if (finish) {
    for (const Item& item : track.items) {
      if (item.guide.IsLive()) item.guide->SetActive(false);
    }
  }
  if (finish && e.win) {
    Burst(rig.runner->Position() + glm::vec3(0, 2, 0), engine::Color{0, 1, 1, 1}, 100);
    if (engine::Animator* model = rig.animator.Get()) {
      // PaceRunner may have left the model at up to 1.95 times speed, which would carry over into
      // the idle clip.
      model->SetSpeed(1);
      model->CrossFade("Idle", 0.15f);
    }
  }
  SendMessage(e);
}

void RunnerWorld::HudTick() {
  if (flow.unseen) return;
  const auto now = static_cast<float>(GetScene().Clock().UnscaledTime());
  if (now < flow.hudAt) return;
  // Counted from now rather than from the missed due time, so a long frame is followed by one
  // snapshot, not several catching up.
  flow.hudAt = now + HudInterval;
  HudNow();
}

void RunnerWorld::HudNow() {
  const RunSession& session = *rig.run;
  Hud hud;
  hud.score = session.Score();
  hud.banked = session.Banked();
  hud.level = session.Stage();
  hud.bag = session.BagCount();
  hud.missed = session.MissedPits();
  hud.shield = session.Shield();
  hud.jumps = session.Jumps();
  hud.sapling = session.HasSapling();
  if (track.stageEnd > 0) {
    // A stage starts where the one before it ended: stage 3 reads index 1, the end of stage 2.
    // Stage 1 has no predecessor and starts at 0.
    const float start =
        session.Stage() <= 1 ? 0 : track.stageEnds.at(static_cast<size_t>(session.Stage() - 2));
    hud.progress = (motion.travel - start) / (track.stageEnd - start);
  }
  hud.name = track.plan.name;
  // The countdown's last step can overshoot, as 0.01 - 0.05 = -0.04, and CountingDown still calls
  // HudTick then.
  hud.countdown = flow.transition < 0 ? 0 : flow.transition;
  SendMessage(hud);
}

void RunnerWorld::ShowReward(float points, bool planting, const glm::vec3& position) {
  if (points <= 0) return;
  const glm::vec3 viewport = rig.cam->WorldToViewportPoint(position + glm::vec3(0, 1.4f, 0));
  // Turns the vertical coordinate over: 0.75 is sent as 0.25.
  SendMessage(Reward{"reward", points, planting, viewport.x, 1 - viewport.y});
}

}  // namespace qor
