#pragma once
// The bones of a humanoid rig that code may ask an animator for by role
// rather than by node name.

#include <cstddef>
#include <optional>
#include <string_view>

namespace qor::engine {

enum class HumanBone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
};
inline constexpr size_t HumanBoneCount = 19;

// "Hips", "LeftUpperArm", ...; throws std::out_of_range for a value outside
// the enumeration.
std::string_view HumanBoneName(HumanBone bone);

// The bone whose name matches, ignoring case, spaces, '_', '-' and '.'
// ("left_upper_arm", "Left Upper Arm" and "LEFTUPPERARM" all give
// LeftUpperArm); nothing for any other text.
std::optional<HumanBone> FindHumanBone(std::string_view name);

}  // namespace qor::engine
