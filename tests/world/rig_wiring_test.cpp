// The character rig as the world wires it, in the default scene with the
// real catalogue: the bag pose and facing of a humanoid runner, the robot's
// carry rig and run style, reaches on collection, and the crawl in a run
// and in the shop.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "art/characters.h"
#include "engine/components/mesh_renderer.h"
#include "host/capture_bridge.h"
#include "rig/crawl_motion.h"
#include "rig/runner_facing.h"
#include "session/run_scene.h"
#include "support/log_capture.h"
#include "support/runner_world_peer.h"

namespace qor {
namespace {

using engine::HumanBone;

// Member order matters here: the log capture and the bridge are in place before the scene is
// built, and since members are destroyed in reverse, the scene goes before the bridge it was
// started under.
struct DefaultRun {
  explicit DefaultRun(std::string launch)
      : host(std::move(launch)), installed(host), run(1080, 2400) {
    // One frame starts the world, so a test can read the rig as soon as the constructor returns.
    Frames(1);
  }
  RunnerWorld& world() { return run.World(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      run.Scene().RunFrame(1.0f / 60);
  }
  // Past the countdown and `seconds` into the run.
  void Run(float seconds) {
    while (world().flow.transition > 0)
      Frames(1);
    // The cast drops any fraction of a frame: 0.5 s gives 30 frames, 0.3 s gives 18.
    Frames(static_cast<int>(seconds * 60));
  }
  engine::Node& Model() { return world().rig.animator->GetNode(); }

  testing::LogCapture log;
  host::CaptureBridge host;
  host::ScopedBridge installed;
  app::RunScene run;
};

float Distance(const engine::Node* a, const glm::vec3& b) {
  return glm::distance(a->Position(), b);
}

TEST(RigWiring, AHumanoidRunnerCarriesTheBagInItsPoseAndKeepsItsFacing) {
  DefaultRun run(R"({"seed":7})");
  RunnerWorld& world = run.world();
  BagPose* pose = world.rig.pose.Get();
  ASSERT_NE(pose, nullptr);
  // The pose has to sit on the animator's own node, and its bag, root and held links must point at
  // the very nodes the world moves.
  EXPECT_EQ(&pose->GetNode(), &run.Model());
  EXPECT_EQ(pose->bag.Get(), world.rig.bag.Get());
  EXPECT_EQ(pose->root.Get(), world.rig.runner.Get());
  EXPECT_EQ(pose->held.Get(), world.rig.carried.Get());
  EXPECT_FALSE(world.rig.genericPose.IsLive());
  const RunnerFacing* facing = run.Model().GetComponent<RunnerFacing>();
  ASSERT_NE(facing, nullptr);
  EXPECT_EQ(facing->animator.Get(), world.rig.animator.Get());
  EXPECT_EQ(facing->movementRoot.Get(), world.rig.runner.Get());

  run.Run(0.5f);
  ASSERT_FALSE(world.rig.run->Ended());
  const engine::Animator& body = *world.rig.animator;
  // The point 0.66 up the bag's own y axis is its handle. Going through TransformPoint keeps the
  // check right however the bag is turned or moved.
  EXPECT_LT(Distance(body.GetBone(HumanBone::RightHand), world.rig.bag->TransformPoint({0, 0.66f, 0})),
            0.01f);
  // The foot checks below hold only at full blend. Each foot then lies `stance` away from the
  // runner's x, the left one on the lower side.
  ASSERT_EQ(pose->footBlend, 1);
  const float x = world.rig.runner->Position().x;
  EXPECT_NEAR(body.GetBone(HumanBone::LeftFoot)->Position().x, x - pose->stance, 0.01f);
  EXPECT_NEAR(body.GetBone(HumanBone::RightFoot)->Position().x, x + pose->stance, 0.01f);
  EXPECT_NEAR(body.GetBone(HumanBone::Hips)->Position().x, x, 1e-3f);
}

TEST(RigWiring, TheRobotCarriesWithItsRigAndRunsInTheChosenStyle) {
  DefaultRun run(R"({"seed":7,"outfit":4,"run":2})");
  RunnerWorld& world = run.world();
  GenericCarryRig* rig = world.rig.genericPose.Get();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(&rig->GetNode(), &run.Model());
  EXPECT_EQ(rig->bag.Get(), world.rig.bag.Get());
  EXPECT_EQ(rig->held.Get(), world.rig.carried.Get());
  EXPECT_TRUE(world.rig.pose.IsLive());  // attached, and idle on a model that is not humanoid

  const engine::AnimatorController& controller = *world.rig.animator->Controller();
  // Looks a clip up by state name in the controller in force, so a clip replaced for the chosen
  // run style is the one found.
  const auto clipOf = [&controller](const char* state) {
    return controller.State(static_cast<size_t>(controller.FindState(state))).clip;
  };
  // Only Run follows the launch text: "run":2 takes the entry at index 2 of the rig's motions,
  // while Idle and Jump keep the robot's own clips.
  EXPECT_EQ(clipOf("Run"), rig->motions.at(2));
  EXPECT_EQ(clipOf("Idle")->Name(), "RobotIdle");
  EXPECT_EQ(clipOf("Jump")->Name(), "RobotJump");

  run.Run(0.5f);
  ASSERT_FALSE(world.rig.run->Ended());
  EXPECT_LT(Distance(rig->rightHand.Get(), world.rig.bag->TransformPoint({0, 0.66f, 0})), 0.01f);
  // The line from left to right shoulder, scaled to length 1, has an x above 0.9999 only when it
  // is within about 0.8 degrees of the x axis, so the robot runs square to the road.
  const glm::vec3 shoulders = rig->rightUpper->Position() - rig->leftUpper->Position();
  EXPECT_GT(glm::normalize(shoulders).x, 0.9999f);
  EXPECT_NEAR((rig->rightUpper->Position().x + rig->leftUpper->Position().x) / 2,
              world.rig.runner->Position().x, 1e-3f);
}

TEST(RigWiring, RunStylesOutOfRangeLeaveTheRobotsClips) {
  DefaultRun run(R"({"seed":7,"outfit":4,"run":9})");
  const engine::AnimatorController& controller = *run.world().rig.animator->Controller();
  EXPECT_EQ(controller.State(static_cast<size_t>(controller.FindState("Run"))).clip->Name(),
            "RobotRun");
  // The clip's name alone would also pass with an override that put RobotRun back; the failed cast
  // shows that no override controller is in use.
  EXPECT_EQ(dynamic_cast<const engine::AnimatorOverrideController*>(&controller), nullptr);
}

TEST(RigWiring, CollectingLitterOrASaplingReachesForIt) {
  // The first launch text gives a humanoid and the second the robot, so both ways of reaching are
  // covered.
  for (const char* launch : {R"({"seed":7})", R"({"seed":7,"outfit":4})"}) {
    SCOPED_TRACE(launch);
    DefaultRun run(launch);
    RunnerWorld& world = run.world();
    run.Run(0.1f);
    for (const Kind kind : {Kind::Litter, Kind::Sapling}) {
      engine::Node& node = run.run.Scene().CreateNode("Collected");
      node.SetPosition({1.075f, 0.2f, 0.4f});
      Item item;
      item.root = &node;
      item.kind = kind;
      // Passing the item straight to Hit keeps the test free of what the road holds and of when
      // the runner would get there.
      RunnerWorldPeer(world).Hit(item);
      // A live pose is not enough to tell a humanoid, because the robot has one too, attached but
      // idle.
      if (BagPose* pose = world.rig.pose.Get(); pose && world.rig.animator->IsHuman()) {
        EXPECT_FLOAT_EQ(pose->pickup, 0.38f);
        // The reach keeps the item's x and z but not its height: the item lies at 0.2, while a
        // humanoid reaches to 0.75 and the robot to 0.7.
        EXPECT_EQ(pose->pickupPoint, glm::vec3(1.075f, 0.75f, 0.4f));
      }
      if (GenericCarryRig* rig = world.rig.genericPose.Get()) {
        EXPECT_FLOAT_EQ(rig->reach, 0.3f);
        EXPECT_EQ(rig->pickup, glm::vec3(1.075f, 0.7f, 0.4f));
      }
      // The frame comes after the checks, so the values above are those that Hit itself left.
      run.Frames(1);
    }
  }
}

// A lost run hides the bag; the hand that carried it lets go instead of
// holding its handle out in the air.
TEST(RigWiring, AfterALossTheCarryingHandLetsGoOfTheHiddenBag) {
  for (const char* launch : {R"({"seed":7})", R"({"seed":7,"outfit":4})"}) {
    SCOPED_TRACE(launch);
    DefaultRun run(launch);
    RunnerWorld& world = run.world();
    run.Run(0.5f);
    const auto rightHand = [&world]() -> const engine::Node* {
      if (const GenericCarryRig* rig = world.rig.genericPose.Get()) return rig->rightHand.Get();
      return world.rig.animator->GetBone(HumanBone::RightHand);
    };
    // Worked out afresh on each call, from wherever the bag's transform is at that moment, hidden
    // or not.
    const auto handle = [&world] { return world.rig.bag->TransformPoint({0, 0.66f, 0}); };
    // Without this starting point, the distance measured after the loss would prove nothing.
    ASSERT_LT(Distance(rightHand(), handle()), 0.01f);  // carrying

    engine::Node& rock = run.run.Scene().CreateNode("Rock");
    rock.SetPosition(world.rig.runner->Position());
    Item item;
    item.root = &rock;
    item.kind = Kind::Rock;
    // No shields are configured in this run, so a single rock ends it.
    RunnerWorldPeer(world).Hit(item);
    ASSERT_TRUE(world.rig.run->Ended());
    ASSERT_FALSE(world.rig.bag->IsActiveInHierarchy());
    // Half a second for the hand to come away. The gap asked for, 0.05, is five times the
    // tolerance that counts as carrying.
    run.Frames(30);
    EXPECT_GT(Distance(rightHand(), handle()), 0.05f);
    if (world.rig.animator->IsHuman()) {
      // With a weight of 0 the goal no longer pulls the hand, wherever its target was left.
      EXPECT_EQ(world.rig.animator->GoalRequest(engine::IkGoal::RightHand).positionWeight, 0);
    }
  }
}

TEST(RigWiring, TheCrawlStyleCrawlsButJumpsAndPausesUpright) {
  DefaultRun run(R"({"seed":7,"outfit":3,"run":1,"jump":1})");
  RunnerWorld& world = run.world();
  CrawlMotion* crawl = run.Model().GetComponent<CrawlMotion>();
  ASSERT_NE(crawl, nullptr);
  EXPECT_FALSE(crawl->active);  // not during the countdown
  run.Run(0.3f);
  ASSERT_FALSE(world.rig.run->Ended());
  EXPECT_TRUE(crawl->active);
  EXPECT_EQ(crawl->movementRoot.Get(), world.rig.runner.Get());
  const engine::Node* hips = world.rig.animator->GetBone(HumanBone::Hips);
  // Crawling holds the hips at 0.29; the upright check after the jump asks for more than 0.5.
  EXPECT_NEAR(hips->Position().y, 0.29f, 1e-4f);
  // Foot placement has to be off while crawling, or it would pull the feet back to their upright
  // stance.
  EXPECT_EQ(world.rig.pose->footBlend, 0);

  world.Jump("1");
  run.Frames(1);
  EXPECT_FALSE(crawl->active);
  EXPECT_GT(hips->Position().y, 0.5f);
  // The jump clock starts at 0.85 s, which is 51 frames, so this outlasts the jump. The further
  // frame below lets the crawl be judged with the clock already at 0.
  run.Frames(60);
  ASSERT_EQ(world.motion.jumpClock, 0);
  run.Frames(1);
  EXPECT_TRUE(crawl->active);

  world.Pause("1");
  run.Frames(1);
  EXPECT_FALSE(crawl->active);
}

// Crawling, the runner carries the bag on its back, clear of its head;
// upright again (here paused), it carries the bag in its hand.
TEST(RigWiring, TheCrawlerCarriesTheBagOnItsBack) {
  DefaultRun run(R"({"seed":7,"outfit":3,"run":1})");
  RunnerWorld& world = run.world();
  run.Run(0.3f);
  ASSERT_TRUE(run.Model().GetComponent<CrawlMotion>()->active);
  const engine::Animator& body = *world.rig.animator;
  const glm::vec3 hips = body.GetBone(HumanBone::Hips)->Position();
  const glm::vec3 head = body.GetBone(HumanBone::Head)->Position();
  std::vector<engine::MeshRenderer*> renderers;
  world.rig.bag->GetComponentsInChildren(renderers);
  ASSERT_FALSE(renderers.empty());
  // The bag may be made of several meshes, so their world boxes are merged, starting from a real
  // one so that nothing but the bag counts.
  engine::Bounds bag = renderers.front()->WorldBounds();
  for (const engine::MeshRenderer* renderer : renderers)
    bag.Encapsulate(renderer->WorldBounds());
  // Over the body's line, resting on it between the hips and the head.
  EXPECT_NEAR(bag.center.x, hips.x, 0.05f);
  // Heights are taken from the hip bone, not from the surface of the back, hence a band: with the
  // hips at 0.29, the underside must lie between 0.29 and 0.44.
  EXPECT_GT(bag.Min().y, hips.y);
  EXPECT_LT(bag.Min().y, hips.y + 0.15f);
  EXPECT_GT(bag.center.z, hips.z - 0.2f);
  EXPECT_LT(bag.Max().z, head.z - 0.1f) << "clear of the head";

  world.Pause("1");
  run.Frames(1);
  // An exact match after one frame: the bag is put back in the hand at once, not eased there.
  EXPECT_EQ(world.rig.bag->LocalPosition(), RunnerRig::BagInHand);
}

TEST(RigWiring, OtherRunStylesNeverCrawl) {
  DefaultRun run(R"({"seed":7,"outfit":3,"run":0})");
  run.Run(0.3f);
  // The crawl component is attached in this style as well; only its `active` flag tells the styles
  // apart.
  EXPECT_FALSE(run.Model().GetComponent<CrawlMotion>()->active);
}

TEST(RigWiring, TheShopShowsTheCrawlOnTheSpot) {
  DefaultRun shown(R"({"preview":true,"product":"run-1","category":"run","variant":1})");
  engine::Node& display = *shown.world().loadout.display;
  CrawlMotion* crawl = display.GetComponentInChildren<CrawlMotion>();
  ASSERT_NE(crawl, nullptr);
  EXPECT_TRUE(crawl->active);
  // In the shop the crawl is tied to the display node instead of the runner, and it is active
  // without a countdown.
  EXPECT_EQ(crawl->movementRoot.Get(), &display);
  shown.Frames(1);
  const glm::vec3 hips = crawl->hips->Position();
  // The hips belong 0.29 above the display and 0.12 behind it. Measuring along its forward
  // direction keeps this true whichever way the display is turned.
  EXPECT_NEAR(
      glm::distance(hips, display.Position() + glm::vec3(0, 0.29f, 0) - 0.12f * display.Forward()),
      0, 1e-4f);
  // No facing behaviour in the shop.
  EXPECT_EQ(shown.Model().GetComponent<RunnerFacing>(), nullptr);
}

}  // namespace
}  // namespace qor
