#pragma once
// People of the art set: humanoid runners and walkers on one shared skeleton
// (every humanoid bone, body parts riding on the bones), and the small robot
// runner whose skeleton is its own. Each comes as a template whose root
// carries the animator; the crawl-style suit also carries its crawl pose and
// the robot its carry rig.

#include <string>
#include <vector>

#include "art/materials.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/node.h"

namespace qor::art {

enum class HairStyle { Short, Ponytail, Bun, Cap, Hood, Bald };

// How one person looks.
struct HumanoidLook {
  Paint skin = Paint::SkinTan;
  Paint hair = Paint::HairBrown;
  Paint top = Paint::ShirtLeaf;      // shirt, or the whole suit
  Paint bottom = Paint::ShortsNavy;  // shorts or trousers
  Paint shoes = Paint::ShoeWhite;
  Paint accent = Paint::CapRed;  // cap, hair tie or suit spots
  HairStyle style = HairStyle::Short;
  bool shortSleeves = true;
  bool shorts = true;  // bare shins and socks
  bool tail = false;   // a suit's tail, for the crawler
};

// A humanoid template: the root carries a humanoid animator whose bones are
// mapped by name and which plays `controller`.
engine::Node& BuildHumanoid(const std::string& name, const HumanoidLook& look,
                            engine::AnimatorControllerPtr controller);

// Names of the robot's arm chain and head, for its carry rig.
namespace robot_bones {
inline constexpr const char* LeftUpper = "Left shoulder";
inline constexpr const char* LeftLower = "Left forearm";
inline constexpr const char* LeftHand = "Left claw";
inline constexpr const char* RightUpper = "Right shoulder";
inline constexpr const char* RightLower = "Right forearm";
inline constexpr const char* RightHand = "Right claw";
inline constexpr const char* Head = "Head unit";
}  // namespace robot_bones

// The robot runner: not humanoid; its animator plays the robot controller,
// whose running clip ends in "Run". Its carry rig names both arm chains and
// the head, and offers `motions` (one running clip per run style).
engine::Node& BuildRobot(const std::string& name,
                         const std::vector<engine::AnimationClipPtr>& motions);

// Indices into the outfit list.
namespace outfit_index {
inline constexpr int Default = 0;  // also the catalogue's default runner
inline constexpr int Crawler = 3;  // the suit made for the crawl run style
inline constexpr int Robot = 4;    // the one runner that is not humanoid
}  // namespace outfit_index

// The runner models, by outfit index. Humanoids play `runController`; the
// robot's carry rig offers `robotMotions`.
std::vector<engine::Node*> BuildOutfits(const engine::AnimatorControllerPtr& runController,
                                        const std::vector<engine::AnimationClipPtr>& robotMotions);

// Walkers for the roadside, each strolling.
std::vector<engine::Node*> BuildPedestrians();

}  // namespace qor::art
