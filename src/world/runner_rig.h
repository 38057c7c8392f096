#pragma once
// The scene's parts the world plays through: the art it builds from, the
// rule state, the runner's nodes and model, the camera and sun, and the
// sounds with their sources. Set at start-up; a handle may be absent where
// its comment says so.

#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/assets/audio_clip.h"
#include "engine/components/audio_source.h"
#include "engine/components/camera.h"
#include "engine/components/light.h"
#include "engine/scene/handles.h"
#include "loadout/art_library.h"
#include "rig/bag_pose.h"
#include "rig/generic_carry_rig.h"
#include "world/run_session_component.h"

namespace qor {

struct RunnerRig {
  engine::ComponentHandle<ArtLibrary> art;             // set by the scene before start-up
  engine::ComponentHandle<RunSessionComponent> run;    // on the world's node
  engine::NodeHandle runner;                           // "Runner movement root"
  engine::NodeHandle bag;                              // bag model, child of runner
  engine::NodeHandle carried;                          // carried sapling, child of runner
  engine::ComponentHandle<engine::Animator> animator;  // the runner model's; may be absent
  engine::ComponentHandle<engine::Camera> cam;         // the scene's main camera
  engine::ComponentHandle<engine::Light> environmentSun;
  engine::ComponentHandle<BagPose> pose;  // present when the runner model is animated
  engine::ComponentHandle<GenericCarryRig> genericPose;      // the model's carry rig; may be absent
  engine::ComponentHandle<engine::AudioSource> audioSource;  // sound effects
  engine::ComponentHandle<engine::AudioSource> musicSource;  // music
  engine::AudioClipPtr collectSound;
  engine::AudioClipPtr plantSound;
  engine::AudioClipPtr failSound;

  // Where the bag sits on the movement root: at the carrying hand, and on
  // the back of a crawling runner, whose body lies flat just above the road.
  static constexpr glm::vec3 BagInHand{0.43f, 0.35f, 0.03f};
  static constexpr glm::vec3 BagOnBack{0.0f, 0.33f, 0.05f};
};

}  // namespace qor
