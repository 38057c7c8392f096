/*
 * Checks what happens when the runner of an ordinary run meets a road item. Apart from the colour
 * and dropped sapling tests, the contact is made directly: an item is placed at distance 0, passed
 * to Hit through RunnerWorldPeer, and the outcome is read at once from the run's score and
 * shields, the messages to the host, the play log and the scene nodes. Frames run after a hit only
 * where the outcome takes time to show, such as a growing tree or a sinking runner.
 */
#include <gtest/gtest.h>

#include "support/runner_world_peer.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

// A started run past its countdown, with contacts made by calling Hit.
class Collisions : public ::testing::Test {
 protected:
  // The two logs are cleared last, so messages and sounds from the start-up and the countdown
  // don't count towards what a test expects of its own contact.
  void StartRun(const char* launch = R"({"seed":3})") {
    fixture.Start(launch);
    fixture.PastCountdown();
    fixture.QuietRoad();
    fixture.host->Clear();
    world().rig.audioSource->ClearPlayLog();
  }
  RunnerWorld& world() { return *fixture.world; }
  // Needs a sound played since StartRun emptied the log, as back() has no record to return from an
  // empty one.
  const engine::AudioPlayRecord& LastSound() { return world().rig.audioSource->PlayLog().back(); }

  WorldFixture fixture;
};

TEST_F(Collisions, LitterScoresRewardsBurstsAndSounds) {
  StartRun();
  Item& litter = fixture.PlaceItem(Kind::Litter, 2, 0);
  RunnerWorldPeer(world()).Hit(litter);
  EXPECT_TRUE(litter.used);
  EXPECT_EQ(world().rig.run->Score(), 1);
  EXPECT_EQ(world().rig.run->BagCount(), 1);
  const std::vector<std::string> rewards = fixture.MessagesOfType("reward");
  ASSERT_EQ(rewards.size(), 1u);
  const engine::Json reward = engine::Json::parse(rewards[0]);
  EXPECT_EQ(reward["points"], 1.0);
  EXPECT_EQ(reward["planting"], false);
  EXPECT_EQ(LastSound().clip, "Collect");
  EXPECT_FLOAT_EQ(LastSound().volume, 0.75f);
  EXPECT_TRUE(litter.root->IsDestroyPending());
}

TEST_F(Collisions, LitterAtTheCapSendsNoReward) {
  // With a cap of 0 the piece still goes into the bag and still sounds; only the reward message is
  // held back.
  StartRun(R"({"cap":0})");
  Item& litter = fixture.PlaceItem(Kind::Litter, 2, 0);
  RunnerWorldPeer(world()).Hit(litter);
  EXPECT_EQ(world().rig.run->BagCount(), 1);
  EXPECT_TRUE(fixture.MessagesOfType("reward").empty());
  EXPECT_EQ(LastSound().clip, "Collect");
}

TEST_F(Collisions, SaplingIsCarriedAndPlantedInAPit) {
  StartRun();
  Item& sapling = fixture.PlaceItem(Kind::Sapling, 2, 0);
  RunnerWorldPeer(world()).Hit(sapling);
  EXPECT_TRUE(world().rig.run->HasSapling());
  EXPECT_TRUE(world().rig.carried->IsActiveSelf());
  EXPECT_EQ(LastSound().clip, "Seed");

  Item& pit = fixture.PlacePit(2, 0);
  // The handle is copied so that the checks after 60 more frames don't lean on the Item reference.
  const engine::NodeHandle pitNode = pit.root;
  RunnerWorldPeer(world()).Hit(pit);
  EXPECT_FALSE(world().rig.run->HasSapling());
  EXPECT_FALSE(world().rig.carried->IsActiveSelf());
  EXPECT_EQ(world().rig.run->Score(), 5);
  const std::vector<std::string> rewards = fixture.MessagesOfType("reward");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(engine::Json::parse(rewards[0])["planting"], true);
  EXPECT_EQ(LastSound().clip, "Collect");
  EXPECT_FLOAT_EQ(LastSound().volume, 0.95f);
  EXPECT_FALSE(pitNode->IsDestroyPending());  // the pit belongs to its section
  ASSERT_EQ(pitNode->ChildCount(), 1u);       // the growing tree
  EXPECT_FLOAT_EQ(pitNode->Child(0).LocalScale().x, 0.15f);
  fixture.Frames(60);
  EXPECT_NEAR(pitNode->Child(0).LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(Collisions, PitWithoutASaplingSwallowsTheRunner) {
  StartRun();
  // Thirty pieces are more than can spill, so the limit of twelve decides the node count below, at
  // two nodes a piece.
  for (int i = 0; i < 30; ++i)
    world().rig.run->CollectLitter();
  Item& pit = fixture.PlacePit(2, 0);
  // Counted after the pit is placed, so its own nodes stay out of the difference.
  const size_t nodesBefore = fixture.scene.NodeCount();
  RunnerWorldPeer(world()).Hit(pit);
  EXPECT_TRUE(world().rig.run->Ended());
  EXPECT_TRUE(world().flow.finishing);
  EXPECT_EQ(fixture.MessagesOfType("finish").size(), 1u);
  // Twelve pieces of litter spill out of the bag, at most.
  EXPECT_EQ(fixture.scene.NodeCount() - nodesBefore, 12u * 2u);
  fixture.Frames(10);
  EXPECT_LT(world().rig.runner->Position().y, 0);
  EXPECT_LT(world().rig.runner->LocalScale().x, 1);
}

TEST_F(Collisions, ShieldsAbsorbHazardsUntilTheLast) {
  StartRun(R"({"shield":2})");
  ASSERT_TRUE(world().loadout.shieldAura.IsLive());
  Item& first = fixture.PlaceItem(Kind::Rock, 2, 0, 0.83f);
  RunnerWorldPeer(world()).Hit(first);
  EXPECT_EQ(world().rig.run->Shield(), 1);
  EXPECT_EQ(LastSound().clip, "Plant");
  EXPECT_FLOAT_EQ(LastSound().volume, 0.6f);
  EXPECT_TRUE(first.root->IsDestroyPending());

  Item& second = fixture.PlaceItem(Kind::Rock, 2, 0, 0.83f);
  RunnerWorldPeer(world()).Hit(second);
  EXPECT_EQ(world().rig.run->Shield(), 0);
  EXPECT_EQ(LastSound().clip, "Fail");
  EXPECT_FLOAT_EQ(LastSound().volume, 0.35f);
  EXPECT_FALSE(world().rig.run->Ended());
  // The aura is checked after a frame has run, not straight after the hit that spent the last
  // shield.
  fixture.Frames(1);
  EXPECT_FALSE(world().loadout.shieldAura->IsActiveSelf());

  Item& third = fixture.PlaceItem(Kind::Rock, 2, 0, 0.83f);
  RunnerWorldPeer(world()).Hit(third);
  EXPECT_TRUE(world().rig.run->Ended());
  EXPECT_FALSE(third.root->IsDestroyPending());  // the hazard stays
  EXPECT_FALSE(world().flow.finishing);
}

// The ordinary run meets each kind as the kind table's contact says, for a
// runner with one shield and no sapling: the simulation's test of the same
// name holds it to the same outcomes.
TEST(CollisionsByKind, EveryKindMeetsTheRunnerAsItsContactSays) {
  for (const KindTraits& traits : Kinds) {
    SCOPED_TRACE(traits.name);
    // Each kind gets a fresh world, because a hit can spend the shield or end the run.
    WorldFixture fixture;
    fixture.Start(R"({"seed":3,"shield":1})");
    fixture.PastCountdown();
    fixture.QuietRoad();
    RunnerWorld& world = *fixture.world;
    RunSession& run = *world.rig.run;
    Item& item = traits.kind == Kind::Pit ? fixture.PlacePit(2, 0)
                                          : fixture.PlaceItem(traits.kind, 2, 0, 0.5f);
    RunnerWorldPeer(world).Hit(item);
    EXPECT_EQ(run.Score(), traits.contact == Contact::Collect ? 1 : 0);
    EXPECT_EQ(run.HasSapling(), traits.contact == Contact::PickUp);
    // A pit ends the run despite the shield, while a harmful kind only takes the shield from 1 to
    // 0.
    EXPECT_EQ(run.Ended(), traits.contact == Contact::Plant);
    EXPECT_EQ(run.Shield(), traits.Harms() ? 0 : 1);
  }
}

TEST_F(Collisions, CollectionColourFollowsTheEffect) {
  struct Case {
    const char* launch;
    engine::Color colour;
  };
  // Effect 4 expects the same colour as effect 0.
  const Case cases[] = {
      {R"({"effect":0})", {0.2f, 1.0f, 0.7f, 1}},  {R"({"effect":1})", {1.0f, 0.8f, 0.2f, 1}},
      {R"({"effect":2})", {0.15f, 0.7f, 1.0f, 1}}, {R"({"effect":3})", {1.0f, 0.4f, 0.7f, 1}},
      {R"({"effect":4})", {0.2f, 1.0f, 0.7f, 1}},
  };
  for (const Case& c : cases) {
    WorldFixture one;
    one.Start(c.launch);
    EXPECT_EQ(RunnerWorldPeer(*one.world).CollectionColour(), c.colour) << c.launch;
  }
}

TEST_F(Collisions, SaplingCarriedPastAPitIsDropped) {
  StartRun();
  // This skips the contact and sets only the rule state, so the carried model has to be switched
  // on by hand.
  world().rig.run->CollectSapling();
  world().rig.carried->SetActive(true);
  fixture.PlacePit(0, 0.5f);  // another lane
  // No Hit here: half a second of running takes the runner past the pit, and the drop is reported
  // once, not once a frame.
  fixture.Frames(10, 0.05f);
  EXPECT_FALSE(world().rig.run->HasSapling());
  EXPECT_FALSE(world().rig.carried->IsActiveSelf());
  EXPECT_EQ(fixture.MessagesOfType("saplingDropped").size(), 1u);
}

}  // namespace
}  // namespace qor
