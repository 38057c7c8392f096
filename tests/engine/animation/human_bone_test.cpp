/*
 * Checks that looking up a bone by name undoes naming it, that spaces, underscores and case do not
 * matter, and that unknown names find nothing.
 */
#include "engine/animation/human_bone.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace qor::engine {
namespace {

TEST(HumanBone, NamesRoundTripLoosely) {
  for (size_t i = 0; i < HumanBoneCount; ++i) {
    const auto bone = static_cast<HumanBone>(i);
    EXPECT_EQ(FindHumanBone(HumanBoneName(bone)), bone);
  }
  EXPECT_EQ(FindHumanBone("left_upper_arm"), HumanBone::LeftUpperArm);
  EXPECT_EQ(FindHumanBone("Right Foot"), HumanBone::RightFoot);
  EXPECT_EQ(FindHumanBone("TOES"), std::nullopt);
  EXPECT_EQ(FindHumanBone("LeftFootEnd"), std::nullopt);
  EXPECT_EQ(FindHumanBone(""), std::nullopt);
  // The count is one past the last bone, the first value to be refused.
  EXPECT_THROW(HumanBoneName(static_cast<HumanBone>(HumanBoneCount)), std::out_of_range);
}

}  // namespace
}  // namespace qor::engine
