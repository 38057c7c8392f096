// The player's input and the world's public commands. A swipe or tap steers
// through the lane gesture, the arrow keys step lanes and Escape asks to
// pause. Jump, Pause, Sound and Leave are what the host (or a control in the
// scene) calls by name with one text argument.

#include <algorithm>

#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "launch/messages.h"
#include "world/runner_world.h"

namespace qor {

void RunnerWorld::InputStep() {
  const engine::InputState& input = engine::GlobalInput();
  const auto width = static_cast<float>(GetScene().GetDisplay().ScreenWidth());
  const auto now = static_cast<float>(GetScene().Clock().UnscaledTime());
  const glm::vec2 pointer = input.PointerPosition();

  if (input.PointerWentDown()) motion.gesture.Begin(pointer.x, pointer.y, now);
  // The jump test comes first: a finger going up and sideways jumps only.
  if (input.PointerHeld() && motion.gesture.Up(pointer.y, width)) Jump("");
  if (input.PointerHeld())
    motion.targetLane = std::clamp(motion.targetLane + motion.gesture.Move(pointer.x, width), 0, 3);
  if (input.PointerCancelled()) motion.gesture.Cancel();
  if (input.PointerReleased()) {
    motion.targetLane = std::clamp(motion.targetLane + motion.gesture.End(pointer.x, pointer.y, width, now), 0, 3);
  }
  if (input.KeyWentDown(engine::Key::LeftArrow)) motion.targetLane = std::max(0, motion.targetLane - 1);
  if (input.KeyWentDown(engine::Key::RightArrow)) motion.targetLane = std::min(3, motion.targetLane + 1);
  motion.targetX = LaneX(motion.targetLane);
  if (input.KeyWentDown(engine::Key::Escape)) {
    Pause("1");
    SendJson(PauseRequestedText);
  }
}

void RunnerWorld::Jump(std::string_view) {
  if (verified) {
    // The simulation takes it at its next step.
    if (WorldActive()) verified.jumpAsked = true;
    return;
  }
  if (!WorldActive() || motion.jumpClock > 0) return;
  if (!rig.run->Jump()) return;
  ShowJump();
}

// "0" resumes; any other text pauses.
void RunnerWorld::Pause(std::string_view value) {
  flow.paused = value != "0";
  for (const Item& item : track.items) {
    if (!item.root.IsLive()) continue;
    if (engine::Animator* walk = item.root->GetComponentInChildren<engine::Animator>()) {
      walk->SetSpeed(flow.paused ? 0.0f : 1.0f);
    }
  }
  motion.gesture.Cancel();  // a touch under way when the pause came produces nothing
  const bool ended = rig.run.IsLive() && rig.run->Ended();
  if (engine::AudioSource* music = rig.musicSource.Get()) {
    if (flow.paused) {
      music->Pause();
    } else if (!ended) {
      music->UnPause();
    }
  }
  if (engine::Animator* model = rig.animator.Get()) {
    model->SetSpeed(1);
    model->CrossFade(flow.paused || flow.transition > 0 || ended ? "Idle" : "Run", 0.15f);
  }
}

// "0" turns sound off; any other text turns it on.
void RunnerWorld::Sound(std::string_view value) {
  flow.muted = value == "0";
  if (rig.audioSource.IsLive()) rig.audioSource->mute = flow.muted;
  if (rig.musicSource.IsLive()) rig.musicSource->mute = flow.muted;
}

void RunnerWorld::Leave(std::string_view) {
  verified.SendReplay(*this, true);
  if (rig.run.IsLive() && !rig.run->Ended()) rig.run->Lose();
}

// Resuming the application leaves the run paused until the host resumes it.
void RunnerWorld::OnApplicationPause(bool applicationPaused) {
  if (applicationPaused) Pause("1");
}

bool RunnerWorld::OnHostCommand(std::string_view command, std::string_view argument) {
  if (command == "Jump") {
    Jump(argument);
  } else if (command == "Pause") {
    Pause(argument);
  } else if (command == "Sound") {
    Sound(argument);
  } else if (command == "Leave") {
    Leave(argument);
  } else {
    return false;
  }
  return true;
}

}  // namespace qor
