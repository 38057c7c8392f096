// The rigs that come with the catalogue's runners: the robot's carry rig and
// the crawl suit's crawl pose, in the templates and in live copies.

#include <gtest/gtest.h>

#include "art/characters.h"
#include "art/default_scene.h"
#include "engine/animation/animator.h"
#include "rig/crawl_motion.h"
#include "rig/generic_carry_rig.h"

namespace qor::art {
namespace {

// Checks the carry rig and the crawl pose first on the outfit templates, then on copies
// instantiated from them. Each test gets a fresh scene: BuildDefaultScene fills it, and art refers
// to the library that the result points at. Members initialise in declaration order, so scene has
// to stay above built, and built above art. The last test follows the handles into live copies,
// where they have to lead to the copy's own bones.
class CharacterRigsTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  DefaultScene built = BuildDefaultScene(scene);
  ArtLibrary& art = *built.art;
};

TEST_F(CharacterRigsTest, TheRobotCarriesARigWithBothArmsAndAClipPerRunStyle) {
  const engine::Node& robot = *art.outfits.at(outfit_index::Robot);
  const GenericCarryRig* rig = robot.GetComponent<GenericCarryRig>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(robot.GetComponent<engine::Animator>()->IsHuman(), false);
  // Pairing each handle with its expected name catches a left and right bone that were swapped,
  // which a check for live handles alone would let through.
  const std::pair<const engine::NodeHandle*, const char*> bones[] = {
      {&rig->leftUpper, robot_bones::LeftUpper},
      {&rig->leftLower, robot_bones::LeftLower},
      {&rig->leftHand, robot_bones::LeftHand},
      {&rig->rightUpper, robot_bones::RightUpper},
      {&rig->rightLower, robot_bones::RightLower},
      {&rig->rightHand, robot_bones::RightHand},
      {&rig->head, robot_bones::Head}};
  for (const auto& [bone, name] : bones) {
    // A fatal check, because the next line dereferences the handle.
    ASSERT_TRUE(bone->IsLive()) << name;
    EXPECT_EQ((*bone)->Name(), name);
  }
  ASSERT_EQ(rig->motions.size(), art.runStyles.size());
  for (const auto& clip : rig->motions)
    EXPECT_NE(clip, nullptr);
  // The template has nothing in hand: both handles start out empty.
  EXPECT_FALSE(rig->bag.IsLive());
  EXPECT_FALSE(rig->held.IsLive());
}

TEST_F(CharacterRigsTest, OnlyTheCrawlSuitCarriesTheCrawl) {
  for (size_t i = 0; i < art.outfits.size(); ++i) {
    const CrawlMotion* crawl = art.outfits[i]->GetComponentInChildren<CrawlMotion>();
    // Comparing two booleans covers both directions in one loop: the crawler must have the
    // component and every other outfit must not, not even on a child node.
    EXPECT_EQ(crawl != nullptr, i == static_cast<size_t>(outfit_index::Crawler)) << "outfit " << i;
  }
  const CrawlMotion& crawl = *art.outfits[outfit_index::Crawler]->GetComponent<CrawlMotion>();
  EXPECT_TRUE(crawl.hips.IsLive());
  EXPECT_TRUE(crawl.head.IsLive());
  EXPECT_FALSE(crawl.active);
}

TEST_F(CharacterRigsTest, LiveCopiesPointAtTheirOwnBones) {
  engine::Node& robot = scene.Instantiate(*art.outfits.at(outfit_index::Robot));
  const GenericCarryRig& rig = *robot.GetComponent<GenericCarryRig>();
  for (const engine::NodeHandle* bone :
       {&rig.leftUpper, &rig.leftLower, &rig.leftHand, &rig.rightUpper, &rig.rightLower,
        &rig.rightHand, &rig.head}) {
    ASSERT_TRUE(bone->IsLive());
    // A handle copied unchanged from the template would still be live, so only the ancestry shows
    // that it was redirected into this copy.
    EXPECT_TRUE((*bone)->IsDescendantOf(robot));
    EXPECT_FALSE((*bone)->IsTemplate());
  }

  engine::Node& crawler = scene.Instantiate(*art.outfits.at(outfit_index::Crawler));
  const CrawlMotion& crawl = *crawler.GetComponent<CrawlMotion>();
  for (const engine::NodeHandle* bone :
       {&crawl.hips, &crawl.spine, &crawl.leftThigh, &crawl.rightShin, &crawl.leftFoot,
        &crawl.leftElbow, &crawl.rightHand, &crawl.head}) {
    ASSERT_TRUE(bone->IsLive());
    EXPECT_TRUE((*bone)->IsDescendantOf(crawler));
  }
  // The animator reference must be redirected in the same way as the bones.
  EXPECT_EQ(crawl.animator.Get(), crawler.GetComponent<engine::Animator>());
}

}  // namespace
}  // namespace qor::art
