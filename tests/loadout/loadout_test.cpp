/*
 * Checks what a launch's JSON text sets up in the world: the run's limits, sound volumes, shield
 * aura, companion, jumps, run style and the shop preview. A test first changes the fixture's art
 * or shop if it needs to, because Start reads the launch and builds the world from them. It then
 * steps frames and reads the world's rig, loadout and motion. Jumps and pickups are tried only
 * after PastCountdown and QuietRoad, so that the countdown and the road's own items do not disturb
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/components/line_renderer.h"
#include "engine/components/primitives.h"
#include "engine/math/angles.h"
#include "rig/generic_carry_rig.h"
#include "support/runner_world_peer.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

TEST(Loadout, ConfiguresTheRunAndItsVolumes) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(
      R"({"cap":999.9,"shield":5,"jump":2,"musicVolume":0.4,"soundVolume":0.3,"music":1})");
  // The cap loses its fraction, 999.9 becoming 999, and a shield count of 5 is held to 3. The 2
  // jumps are within range and stay.
  EXPECT_EQ(world.rig.run->Cap(), 999);
  EXPECT_EQ(world.rig.run->Shield(), 3);
  EXPECT_EQ(world.rig.run->Jumps(), 2);
  EXPECT_FLOAT_EQ(world.rig.audioSource->volume, 0.3f);
  EXPECT_EQ(world.rig.musicSource->clip->Name(), "Track one");
  fixture.Frames(1);
  EXPECT_FLOAT_EQ(world.rig.musicSource->volume, 0.4f);  // applied every frame
}

// The launch's volumes range over 0..1: a host's louder or negative value
// plays at full volume or silent, and the effects' own scales still apply.
TEST(Loadout, LaunchVolumesAreHeldBetweenSilenceAndFull) {
  struct Case {
    const char* launch;
    float sound;
    float music;
  };
  // Each row gives the launch and the volumes expected from it: above 1 becomes 1, below 0 becomes
  // 0, and values between pass unchanged.
  for (const Case& c : {Case{R"({"soundVolume":3,"musicVolume":2})", 1, 1},
                        Case{R"({"soundVolume":-1,"musicVolume":-0.5})", 0, 0},
                        Case{R"({"soundVolume":0.5,"musicVolume":0.25})", 0.5f, 0.25f}}) {
    SCOPED_TRACE(c.launch);
    WorldFixture fixture;
    RunnerWorld& world = fixture.Start(c.launch);
    EXPECT_FLOAT_EQ(world.rig.audioSource->volume, c.sound);
    fixture.PastCountdown();
    EXPECT_FLOAT_EQ(world.rig.musicSource->volume, c.music);
    fixture.QuietRoad();
    // The hit is made directly through the peer, so the sound does not depend on the runner
    // reaching the litter. The newest play record is then the collect sound: at a sound volume of
    // 0.5 it is logged at 0.75 * 0.5 = 0.375.
    RunnerWorldPeer(world).Hit(fixture.PlaceItem(Kind::Litter, 2, 0.2f));
    const engine::AudioPlayRecord& collected = world.rig.audioSource->PlayLog().back();
    EXPECT_EQ(collected.clip, "Collect");
    EXPECT_FLOAT_EQ(collected.volume, 0.75f * c.sound);  // litter's own scale
  }
}

TEST(Loadout, ShieldAuraOnlyWithShields) {
  WorldFixture none;
  none.Start();
  EXPECT_FALSE(none.world->loadout.shieldAura.IsLive());

  WorldFixture shielded;
  RunnerWorld& world = shielded.Start(R"({"shield":1})");
  ASSERT_TRUE(world.loadout.shieldAura.IsLive());
  engine::Node& aura = *world.loadout.shieldAura;
  // The aura hangs under the runner, so it moves with it through lanes and jumps.
  EXPECT_EQ(aura.Parent(), world.rig.runner.Get());
  EXPECT_EQ(aura.ChildCount(), 4u);  // the shield and three rings
  EXPECT_EQ(aura.Child(0).Name(), "Transparent rotating shield");
  const auto* ring = aura.Child(1).GetComponent<engine::LineRenderer>();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->points.size(), 48u);
  // The loop flag joins the last of the 48 points to the first; without it the ring would show a
  // gap.
  EXPECT_TRUE(ring->loop);
}

TEST(Loadout, CompanionFollowsBehindAndFliersBob) {
  struct Case {
    int32_t index;
    float height;
    float scale;
  };
  // Rows hold the index, the height above the ground and the scale. Only 9 floats, at 1.1; 12
  // stays about the ground but is larger.
  const Case cases[] = {{3, 0, 0.95f}, {9, 1.1f, 0.95f}, {12, 0, 1.15f}};
  for (const Case& c : cases) {
    WorldFixture fixture;
    RunnerWorld& world = fixture.Start(R"({"companion":)" + std::to_string(c.index) + "}");
    ASSERT_TRUE(world.loadout.companion.IsLive()) << c.index;
    EXPECT_FLOAT_EQ(world.loadout.companion->LocalScale().x, c.scale);
    // The companion is measured after 120 frames, when it should be in its place 1.2 to the
    // runner's side and 1.8 behind.
    fixture.Frames(120);
    const glm::vec3 at = world.loadout.companion->Position();
    EXPECT_NEAR(at.x, world.rig.runner->Position().x - 1.2f, 0.01f);
    // Companions 9 and 12 bob a little about their height; 3 does not.
    EXPECT_NEAR(at.y, c.height, c.index == 3 ? 1e-5f : 0.05f) << c.index;
    EXPECT_NEAR(at.z, -1.8f, 0.01f);
  }
  WorldFixture without;
  // An index of -1 means no companion, so the reference stays empty.
  without.Start(R"({"companion":-1})");
  EXPECT_FALSE(without.world->loadout.companion.IsLive());
}

// The height follows 3.2 * sin(pi * t / 0.85), with t the time since the jump. Steps of 0.05 put
// the landing on step 17, as 17 * 0.05 = 0.85. The highest samples are steps 8 and 9, at about
// 3.19.
TEST(Loadout, JumpFliesAHalfSineAndLands) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"jump":1})");
  fixture.PastCountdown();
  fixture.QuietRoad();
  world.Jump("");
  // The clock holds the flight time left: 0.85 at take-off and 0 on the ground. The charge is
  // spent at take-off, not on landing.
  EXPECT_FLOAT_EQ(world.motion.jumpClock, 0.85f);
  EXPECT_EQ(world.rig.run->Jumps(), 0);
  for (int k = 1; k <= 17; ++k) {
    fixture.Frames(1, 0.05f);
    // The landing step is left to the exact checks after the loop: the runner must stand at 0
    // itself, not at a small remainder of the sine.
    if (k < 17) {
      EXPECT_NEAR(world.motion.jumpHeight, 3.2f * std::sin(3.14159265f * k * 0.05f / 0.85f), 1e-3f) << k;
      EXPECT_NEAR(world.rig.runner->Position().y, world.motion.jumpHeight, 1e-5f);
    }
  }
  EXPECT_EQ(world.motion.jumpHeight, 0);
  EXPECT_EQ(world.rig.runner->Position().y, 0);

  // With no charge left the call must not start a flight, which the clock staying at 0 shows.
  world.Jump("");  // none left
  EXPECT_EQ(world.motion.jumpClock, 0);
}

TEST(Loadout, PauseFreezesTheJumpInTheAir) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"jump":1})");
  fixture.PastCountdown();
  fixture.QuietRoad();
  world.Jump("");
  // Five steps take the jump to t = 0.25, a height of about 2.55 and still rising, so any movement
  // during the pause would change it.
  fixture.Frames(5, 0.05f);
  world.Pause("1");
  const float height = world.motion.jumpHeight;
  fixture.Frames(10, 0.05f);
  EXPECT_EQ(world.motion.jumpHeight, height);
}

// A runner that is not humanoid: an animator whose states play clips named
// to test the match at the end of the name, and a carry rig with two clips.
struct StyledBot {
  // Make the bot before Start: it puts its model in outfit slot 1, which the launches below
  // choose. The scene owns the model and the art only points to it.
  explicit StyledBot(WorldFixture& fixture) {
    engine::Scene& scene = fixture.scene;
    engine::Node& model = scene.CreateTemplate("Styled bot");
    auto controller = std::make_shared<engine::AnimatorController>("Bot");
    controller->AddState("Idle", std::make_shared<engine::AnimationClip>("BotIdle"));
    controller->AddState("Run", std::make_shared<engine::AnimationClip>("BotRUN"));
    controller->AddState("Trot", std::make_shared<engine::AnimationClip>("trotrun"));
    controller->AddState("Dash", std::make_shared<engine::AnimationClip>("RunFast"));
    model.AddComponent<engine::Animator>().SetController(controller);
    // The order of the motions is the launch's run number: 0 is glide and 1 is hop.
    model.AddComponent<GenericCarryRig>().motions = {glide, hop};
    fixture.art->outfits[1] = &model;
  }
  // These initialisers run before the constructor's body, so both clips exist when the body lists
  // them as motions, though they are declared below it.
  engine::AnimationClipPtr glide = std::make_shared<engine::AnimationClip>("GlideRun");
  engine::AnimationClipPtr hop = std::make_shared<engine::AnimationClip>("HopRun");
};

// Pass only a state the controller has: the result of FindState is used as an index without a
// test.
std::string ClipOf(const RunnerWorld& world, const char* state) {
  const engine::AnimatorController& controller = *world.rig.animator->Controller();
  return controller.State(static_cast<size_t>(controller.FindState(state))).clip->Name();
}

TEST(Loadout, ARobotsRunStyleReplacesTheClipsWhoseNamesEndInRun) {
  WorldFixture fixture;
  StyledBot bot(fixture);
  RunnerWorld& world = fixture.Start(R"({"outfit":1,"run":1})");
  // The carry rig on the bot's model is what makes the world take the path for runners that are
  // not humanoid.
  ASSERT_TRUE(world.rig.genericPose.IsLive());
  EXPECT_EQ(ClipOf(world, "Run"), "HopRun");    // ends in upper-case RUN
  EXPECT_EQ(ClipOf(world, "Trot"), "HopRun");   // and in lower case
  EXPECT_EQ(ClipOf(world, "Dash"), "RunFast");  // letters after Run: kept
  EXPECT_EQ(ClipOf(world, "Idle"), "BotIdle");
}

TEST(Loadout, ARunStyleBeyondTheRobotsClipsChangesNothing) {
  // The bot has two motions, so valid run numbers are 0 and 1. These launches try the value just
  // outside each end, and the original clip must stay.
  for (const char* launch : {R"({"outfit":1,"run":-1})", R"({"outfit":1,"run":2})"}) {
    WorldFixture fixture;
    StyledBot bot(fixture);
    RunnerWorld& world = fixture.Start(launch);
    EXPECT_EQ(ClipOf(world, "Run"), "BotRUN") << launch;
  }
}

TEST(Commands, SoundAndPauseAndLeaveByName) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  // Commands are addressed by node name and method name. They wait in the queue until the next
  // frame, so each group is followed by Frames(1) before anything is checked.
  fixture.scene.HostCommands().QueueCommand("World", "Sound", "0");
  fixture.Frames(1);
  EXPECT_TRUE(world.rig.audioSource->mute);
  EXPECT_TRUE(world.rig.musicSource->mute);
  fixture.scene.HostCommands().QueueCommand("World", "Sound", "1");
  fixture.scene.HostCommands().QueueCommand("World", "Pause", "true");
  fixture.Frames(1);
  EXPECT_FALSE(world.rig.musicSource->mute);
  EXPECT_TRUE(world.flow.paused);

  fixture.scene.HostCommands().PostApplicationPause(false);
  fixture.Frames(1);
  EXPECT_TRUE(world.flow.paused);  // coming back does not resume the run

  // Earlier messages are dropped so that the count below covers only what Leave sends.
  fixture.host->Clear();
  fixture.scene.HostCommands().QueueCommand("World", "Leave", "");
  // Both Leave commands run in the same frame, and the second must not report the run's end again.
  fixture.scene.HostCommands().QueueCommand("World", "Leave", "");
  fixture.Frames(1);
  EXPECT_EQ(fixture.MessagesOfType("finish").size(), 1u);
}

TEST(Showcase, MusicEntryShowsASpinningRecordAndPlaysTheTrack) {
  WorldFixture fixture;
  ShopVisual record;
  record.id = "music-2";
  record.category = "music";
  // The track comes from the shop entry found by the product id. The launch's variant of 5 does
  // not choose it.
  record.music = fixture.art->musicTracks[1];
  fixture.art->shop.push_back(record);
  RunnerWorld& world =
      fixture.Start(R"({"preview":true,"product":"music-2","category":"music","variant":5})");
  ASSERT_TRUE(world.loadout.display.IsLive());
  EXPECT_EQ(world.loadout.display->Name(), "Music record preview");
  EXPECT_EQ(world.loadout.display->ChildCount(), 2u);
  EXPECT_EQ(world.rig.musicSource->clip->Name(), "Track one");
  EXPECT_FLOAT_EQ(world.rig.musicSource->volume, 0.65f);
  // A preview sends only the bare ready message: no score, no level and no hud.
  EXPECT_EQ(fixture.host->Events(), (std::vector<std::string>{R"({"type":"ready"})"}));
  const glm::quat before = world.loadout.display->Rotation();
  fixture.Frames(30);
  EXPECT_NE(world.loadout.display->Rotation(), before);
}

TEST(Showcase, DragTurnsTheItemWithTheFinger) {
  WorldFixture fixture;
  ShopVisual outfit;
  outfit.id = "outfit-1";
  outfit.model = fixture.art->outfits[1];
  fixture.art->shop.push_back(outfit);
  RunnerWorld& world = fixture.Start(R"({"preview":true,"product":"outfit-1"})");
  ASSERT_TRUE(world.loadout.display.IsLive());
  EXPECT_EQ(world.loadout.display->Name(), "Outfit one");
  fixture.input.PointerDown(glm::vec2(500, 1000));
  // Frames of zero length process the pointer without letting time pass, so the turn measured is
  // the drag's alone.
  fixture.Frames(1, 0);
  const glm::vec3 facing = world.loadout.display->Forward();
  // 120 pixels of the 1080-wide screen are 100 of the 900 it renders at:
  // the turn follows the finger in the pixels the game reads.
  fixture.input.PointerMove(glm::vec2(620, 1000));
  fixture.Frames(1, 0);
  // The 100 game pixels turn the item by 35 degrees, 0.35 a pixel. The angle is negative about the
  // up axis for a finger moving right.
  EXPECT_NEAR(engine::SignedAngle(facing, world.loadout.display->Forward(), glm::vec3(0, 1, 0)), -35,
              0.01f);
}

// A 4-unit tall column stands 8.8 units in front of the camera and 1.28
// below it; a small one keeps the least distance of 2.6.
TEST(Showcase, FramesTheItemByItsBounds) {
  struct Case {
    float height;
    float distance;
  };
  // The distance of 8.8 is 2.2 times the height of 4. The same ratio gives only 1.1 for a height
  // of 0.5, so the minimum of 2.6 applies. The camera's rise has no such floor: 0.32 * 0.5 = 0.16.
  for (const Case c : {Case{4, 8.8f}, Case{0.5f, 2.6f}}) {
    WorldFixture fixture;
    engine::Node& column = fixture.scene.CreateTemplate("Column");
    engine::Node& body =
        engine::CreatePrimitive(fixture.scene, engine::PrimitiveShape::Cube, &column);
    body.SetLocalScale(glm::vec3(0.2f, c.height, 0.2f));
    // Raising the body by half its height puts its foot at the root's level. The item's centre is
    // then half a height above the display's position, as the check below assumes.
    body.SetLocalPosition(glm::vec3(0, c.height / 2, 0));
    ShopVisual entry;
    entry.id = "column";
    entry.model = &column;
    fixture.art->shop.push_back(entry);
    RunnerWorld& world = fixture.Start(R"({"preview":true,"product":"column"})");
    const glm::vec3 camera = world.rig.cam->GetNode().Position();
    const glm::vec3 centre = world.loadout.display->Position() + glm::vec3(0, c.height / 2, 0);
    EXPECT_NEAR(camera.z, centre.z - c.distance, 1e-4f) << c.height;
    EXPECT_NEAR(camera.y - centre.y, 0.32f * c.height, 1e-4f) << c.height;
  }
}

}  // namespace
}  // namespace qor
