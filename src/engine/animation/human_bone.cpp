/*
 * Maps humanoid bone roles to names and back through one table indexed by the enum value. Going
 * from name to bone scans that table with a comparison that ignores case and separators.
 */
#include "engine/animation/human_bone.h"

#include <array>
#include <stdexcept>
#include <string>

namespace qor::engine {
namespace {

// Entries stand in the order of HumanBone, since the enum value is the index both ways.
constexpr std::array<std::string_view, HumanBoneCount> Names = {
    "Hips",          "Spine",         "Chest",        "Neck",          "Head",
    "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "RightUpperArm", "RightLowerArm",
    "RightHand",     "LeftUpperLeg",  "LeftLowerLeg", "LeftFoot",      "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes",
};

bool IsSeparator(char c) {
  return c == ' ' || c == '_' || c == '-' || c == '.';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares letter by letter, skipping separators in `text`.
bool LooseEquals(std::string_view text, std::string_view name) {
  size_t j = 0;
  for (const char c : text) {
    if (IsSeparator(c)) continue;
    if (j >= name.size() || Lower(c) != Lower(name[j])) return false;
    ++j;
  }
  // Text that stops short fails here: "left_upper" matches only 9 of the 12 letters of
  // "LeftUpperArm".
  return j == name.size();
}

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  // A negative value wraps to a huge index, so the one check below covers both ends.
  const auto index = static_cast<size_t>(bone);
  if (index >= Names.size()) throw std::out_of_range("unknown human bone " + std::to_string(index));
  return Names[index];
}

std::optional<HumanBone> FindHumanBone(std::string_view name) {
  for (size_t i = 0; i < Names.size(); ++i) {
    if (LooseEquals(name, Names[i])) return static_cast<HumanBone>(i);
  }
  return std::nullopt;
}

}  // namespace qor::engine
