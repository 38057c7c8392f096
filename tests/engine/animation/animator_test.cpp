/*
 * Checks how an animator keeps a state's clock, fades between states and writes the result onto
 * the nodes below its own. The fixture's clips hold the hips at a different x for each state, so a
 * single coordinate shows which state, or what mix of two, was posed. Many tests step the animator
 * directly with Evaluate; others run whole scene frames to check its place among the behaviours'
 * callbacks. The later tests leave the fixture and build template models, to compare copies,
 * pooled copies and an animator that has no node.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "support/log_capture.h"

namespace qor::engine {
namespace {

// A clip that holds the hips at one x for its whole length.
AnimationClipPtr Hold(const char* name, float x, float length) {
  // The length is passed explicitly because the only key lies at 0 s and so gives no length of its
  // own. One key also makes the curve constant, so the hips' x does not depend on the time.
  auto clip = std::make_shared<AnimationClip>(name, true, length);
  clip->SetPositionCurve("Hips", {{0.0f, {x, 1, 0}}});
  return clip;
}

// A small rig: Figure > Hips > Spine, LeftFoot; controller Idle (1 s, hips
// at x 0), Run (0.5 s, hips at x 1) and Jump (0.8 s, hips at x 4).
class AnimatorFixture : public ::testing::Test {
 protected:
  AnimatorFixture()
      : root_(scene_.CreateNode("Figure")),
        hips_(scene_.CreateNode("Hips", &root_)),
        spine_(scene_.CreateNode("Spine", &hips_)),
        foot_(scene_.CreateNode("left_foot", &hips_)),
        animator_(root_.AddComponent<Animator>()) {
    auto controller = std::make_shared<AnimatorController>("Figure");
    controller->AddState("Idle", Hold("Idle", 0, 1.0f));
    // The clip's name differs from the state's on purpose for the override test, which finds the
    // clip by its own name while the state is still played as Run.
    controller->AddState("Run", Hold("HumanRun", 1, 0.5f));
    controller->AddState("Jump", Hold("Jump", 4, 0.8f));
    controller_ = controller;
    animator_.SetController(controller_);
  }

  float HipsX() const { return hips_.LocalPosition().x; }

  // Declared first because the references below are set from nodes this scene creates, and members
  // are initialised in the order of declaration.
  Scene scene_;
  Node& root_;
  Node& hips_;
  Node& spine_;
  // The node is named left_foot, so the human bone mapping has to see past case and underscore to
  // find LeftFoot.
  Node& foot_;
  Animator& animator_;
  // Kept for the override test, which wraps this controller in another.
  AnimatorControllerPtr controller_;
};

TEST_F(AnimatorFixture, StartsInTheFirstStateAndPosesWithAZeroStep) {
  EXPECT_TRUE(animator_.CurrentStateInfo().IsName("Idle"));
  // Moved well away from each clip's value, so the checks below can pass only if the zero step
  // wrote a pose.
  hips_.SetLocalPosition({9, 9, 9});
  animator_.Play("Run");
  animator_.Evaluate(0.0f);
  EXPECT_FLOAT_EQ(HipsX(), 1.0f);
  EXPECT_FLOAT_EQ(hips_.LocalPosition().y, 1.0f);
  EXPECT_EQ(animator_.CurrentStateInfo().normalizedTime, 0.0f);
}

// A scene that skips its presentation writes no pose but keeps the clock
// and the cross-fade going, so that the first frame posed again shows what
// a scene that posed every frame shows.
TEST_F(AnimatorFixture, ASkippedPresentationKeepsTheClockAndPosesFromItAgain) {
  // The hips' x is twice the clip's time, so the position reveals the clock, which a constant clip
  // could not.
  auto slide = std::make_shared<AnimationClip>("Slide", true, 1.0f);
  slide->SetPositionCurve("Hips", {{0.0f, {0, 1, 0}}, {1.0f, {2, 1, 0}}});
  auto controller = std::make_shared<AnimatorController>("Figure");
  controller->AddState("Slide", slide);
  controller->AddState("Run", Hold("HumanRun", 3, 0.5f));
  animator_.SetController(controller);

  scene_.SetPresentationSkipped(true);
  hips_.SetLocalPosition({9, 9, 9});
  for (int frame = 0; frame < 3; ++frame) scene_.RunFrame(0.1f);
  EXPECT_EQ(HipsX(), 9.0f);  // no pose written
  EXPECT_NEAR(animator_.CurrentStateInfo().normalizedTime, 0.3f, 1e-6f);

  animator_.CrossFade("Run", 0.4f);
  // The fade advances by 0.1 s of its 0.4 s, hence 0.25, while the hips keep the 9 set by hand.
  scene_.RunFrame(0.1f);
  EXPECT_TRUE(animator_.IsInTransition());
  EXPECT_NEAR(animator_.TransitionInfo().normalizedTime, 0.25f, 1e-6f);
  EXPECT_EQ(HipsX(), 9.0f);

  scene_.SetPresentationSkipped(false);
  scene_.RunFrame(0.1f);
  // Halfway through the fade, from the slide at 0.5 s (x 1) to the run (x 3).
  EXPECT_NEAR(animator_.TransitionInfo().normalizedTime, 0.5f, 1e-6f);
  EXPECT_NEAR(HipsX(), 2.0f, 1e-5f);
  // Brings the fade to its full 0.4 s, so the run alone sets the pose.
  scene_.RunFrame(0.2f);
  EXPECT_FALSE(animator_.IsInTransition());
  EXPECT_FLOAT_EQ(HipsX(), 3.0f);
}

// Both clocks run during a fade. After 0.1 s, Idle is at 0.1 of its 1 s clip and the fade is half
// done, so the hips stand between x 0 and x 1.
TEST_F(AnimatorFixture, CrossFadeReportsBothStatesUntilItCompletes) {
  animator_.CrossFade("Run", 0.2f);
  animator_.Evaluate(0.1f);

  const AnimatorStateInfo current = animator_.CurrentStateInfo();
  const AnimatorStateInfo next = animator_.NextStateInfo();
  const AnimatorTransitionInfo fade = animator_.TransitionInfo();
  EXPECT_TRUE(animator_.IsInTransition());
  EXPECT_TRUE(current.IsName("Idle"));
  EXPECT_NEAR(current.normalizedTime, 0.1f, 1e-6f);
  EXPECT_TRUE(next.IsName("Run"));
  EXPECT_NEAR(next.normalizedTime, 0.2f, 1e-6f);  // 0.1 s of a 0.5 s clip
  EXPECT_TRUE(fade.valid);
  EXPECT_FLOAT_EQ(fade.duration, 0.2f);
  EXPECT_NEAR(fade.normalizedTime, 0.5f, 1e-6f);
  EXPECT_NEAR(HipsX(), 0.5f, 1e-6f);  // halfway between the two poses

  // The second 0.1 s ends the fade. Run becomes the current state with the time it gathered as the
  // target, 0.2 s of 0.5 s, and does not start again from 0.
  animator_.Evaluate(0.1f);
  EXPECT_FALSE(animator_.IsInTransition());
  EXPECT_TRUE(animator_.CurrentStateInfo().IsName("Run"));
  EXPECT_NEAR(animator_.CurrentStateInfo().normalizedTime, 0.4f, 1e-6f);
  EXPECT_FALSE(animator_.NextStateInfo().valid);
  EXPECT_FALSE(animator_.TransitionInfo().valid);
  EXPECT_FLOAT_EQ(HipsX(), 1.0f);
}

TEST_F(AnimatorFixture, PlaybackSpeedScalesTimeAndFades) {
  animator_.SetSpeed(2.0f);
  animator_.CrossFade("Run", 0.2f);
  // At double speed this step counts as 0.1 s for clips and fades alike: half of the 0.2 s fade
  // and a fifth of the 0.5 s run clip.
  animator_.Evaluate(0.05f);
  EXPECT_NEAR(animator_.TransitionInfo().normalizedTime, 0.5f, 1e-6f);
  EXPECT_NEAR(animator_.NextStateInfo().normalizedTime, 0.2f, 1e-6f);

  animator_.SetSpeed(0.0f);
  animator_.Evaluate(1.0f);  // frozen
  EXPECT_NEAR(animator_.TransitionInfo().normalizedTime, 0.5f, 1e-6f);
}

// Game code may ask for the same state on each frame, so a repeated request must neither restart
// the clip nor the fade.
TEST_F(AnimatorFixture, RepeatedCrossFadesDoNotRestart) {
  animator_.CrossFade("Idle", 0.2f);  // already playing: nothing to do
  EXPECT_FALSE(animator_.IsInTransition());

  animator_.CrossFade("Run", 0.2f);
  animator_.Evaluate(0.1f);
  animator_.CrossFade("Run", 0.2f);  // already the target: the fade goes on
  EXPECT_NEAR(animator_.TransitionInfo().normalizedTime, 0.5f, 1e-6f);
  EXPECT_NEAR(animator_.NextStateInfo().normalizedTime, 0.2f, 1e-6f);
}

TEST_F(AnimatorFixture, FadeDuringAFadeStartsFromTheOldTarget) {
  animator_.CrossFade("Run", 0.2f);
  animator_.Evaluate(0.1f);
  // Two states blend at a time, so Idle is dropped at once: Run, the old target, becomes the
  // source and the new fade counts from 0.
  animator_.CrossFade("Jump", 0.1f);
  EXPECT_TRUE(animator_.CurrentStateInfo().IsName("Run"));
  EXPECT_NEAR(animator_.CurrentStateInfo().normalizedTime, 0.2f, 1e-6f);  // kept its time
  EXPECT_TRUE(animator_.NextStateInfo().IsName("Jump"));
  EXPECT_NEAR(animator_.TransitionInfo().normalizedTime, 0.0f, 1e-6f);

  // Back to the state that was the source: Jump takes over, then fades to Run.
  animator_.Evaluate(0.05f);
  // Run is now the source of the unfinished fade, not its target, so the request is not taken as a
  // repeat.
  animator_.CrossFade("Run", 0.1f);
  EXPECT_TRUE(animator_.CurrentStateInfo().IsName("Jump"));
  EXPECT_TRUE(animator_.NextStateInfo().IsName("Run"));
}

TEST_F(AnimatorFixture, PlayEndsAFadeAndZeroDurationFadeIsPlay) {
  animator_.CrossFade("Run", 0.2f);
  // The second argument is a normalised time: 0.5 starts the jump halfway through its 0.8 s clip,
  // whatever the length.
  animator_.Play("Jump", 0.5f);
  EXPECT_FALSE(animator_.IsInTransition());
  EXPECT_TRUE(animator_.CurrentStateInfo().IsName("Jump"));
  EXPECT_NEAR(animator_.CurrentStateInfo().normalizedTime, 0.5f, 1e-6f);

  // 0.2 s of the 0.8 s clip adds 0.25 to the 0.5 it started from.
  animator_.Evaluate(0.2f);
  animator_.Play("Jump");  // the state is playing: its time stays
  EXPECT_NEAR(animator_.CurrentStateInfo().normalizedTime, 0.75f, 1e-6f);

  animator_.CrossFade("Idle", 0.0f);
  EXPECT_FALSE(animator_.IsInTransition());
  EXPECT_TRUE(animator_.CurrentStateInfo().IsName("Idle"));
}

// Each of the two bad requests logs one warning, which quotes the missing state and the name
// Figure. The fade to Run that was under way before them must still be there.
TEST_F(AnimatorFixture, UnknownStateWarnsAndChangesNothing) {
  const testing::LogCapture log;
  animator_.CrossFade("Run", 0.2f);
  animator_.CrossFade("Crawl", 0.2f);
  animator_.Play("Crawl");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[0].find("\"Crawl\""), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("\"Figure\""), std::string::npos) << log.Lines()[0];
  EXPECT_EQ(log.Levels()[0], LogLevel::Warning);
  EXPECT_TRUE(animator_.NextStateInfo().IsName("Run"));
}

// Only Play logs a line here; evaluating without a controller does so silently.
TEST_F(AnimatorFixture, WithoutControllerThereIsNoState) {
  const testing::LogCapture log;
  animator_.SetController(nullptr);
  EXPECT_FALSE(animator_.CurrentStateInfo().valid);
  animator_.Play("Idle");
  animator_.Evaluate(0.1f);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimatorFixture, FloatParametersByName) {
  // An unset parameter reads as 0, so HasParameter is the way to tell it from one that was set to
  // 0.
  EXPECT_EQ(animator_.GetFloat("Pace"), 0.0f);
  EXPECT_FALSE(animator_.HasParameter("Pace"));
  animator_.SetFloat("Pace", 0.25f);
  animator_.SetFloat("Pace", 0.5f);
  EXPECT_EQ(animator_.GetFloat("Pace"), 0.5f);
  EXPECT_TRUE(animator_.HasParameter("Pace"));
}

TEST_F(AnimatorFixture, RootMotionMovesTheOwnNodeOnlyWhenOn) {
  auto drift = std::make_shared<AnimationClip>("Drift", true, 1.0f);
  // The empty path addresses the animator's own node. The other tracks in these tests name nodes
  // below it.
  drift->SetPositionCurve("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 5}}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Drift", drift);
  animator_.SetController(controller);
  root_.SetLocalPosition({3, 0, 0});

  // The clock moves to 0.5 s although the root stays put. The zero step after root motion is
  // switched on then poses from that time, so z is half of 5.
  animator_.Evaluate(0.5f);
  EXPECT_EQ(root_.LocalPosition(), glm::vec3(3, 0, 0));
  animator_.SetApplyRootMotion(true);
  animator_.Evaluate(0.0f);
  EXPECT_NEAR(root_.LocalPosition().z, 2.5f, 1e-5f);
}

TEST_F(AnimatorFixture, TracksFindBonesByPathOrByName) {
  auto clip = std::make_shared<AnimationClip>("Pose", true, 1.0f);
  clip->SetPositionCurve("Hips/Spine", {{0.0f, {0, 0.3f, 0}}});
  clip->SetPositionCurve("left_foot", {{0.0f, {0.1f, 0, 0}}});         // bare name, one level down
  clip->SetPositionCurve("Wrong/Path/Spine", {{0.0f, {0, 0.3f, 0}}});  // falls back to the name
  clip->SetPositionCurve("Tail", {{0.0f, {7, 7, 7}}});                 // no such bone: skipped
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Pose", clip);
  animator_.SetController(controller);
  // A zero step binds the tracks to nodes and poses them at time 0, which is enough to see which
  // node each track reached.
  animator_.Evaluate(0.0f);
  EXPECT_FLOAT_EQ(spine_.LocalPosition().y, 0.3f);
  EXPECT_FLOAT_EQ(foot_.LocalPosition().x, 0.1f);
}

// Two tracks that reach one bone by different paths: the later track's
// value is the bone's, alone or blended, and a playhead that moves on, back
// and over a loop samples each track where it now is.
TEST_F(AnimatorFixture, OfTwoTracksOnOneBoneTheLaterWinsAndTimeMovesEitherWay) {
  auto clip = std::make_shared<AnimationClip>("Sway", true, 2.0f);
  // A y of 5 lies far outside the later track's range of 0 to 1, so the earlier track would show
  // at once if it won or were mixed in.
  clip->SetPositionCurve("Hips/Spine", {{0.0f, {0, 5, 0}}});
  clip->SetPositionCurve("Spine", {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}, {2.0f, {0, 0, 0}}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Sway", clip);
  controller->AddState("Still", Hold("Still", 0, 1.0f));
  animator_.SetController(controller);
  const struct {
    float step;
    float y;
  } steps[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {1.0f, 0.25f}, {1.5f, 0.75f}};
  // The steps add up: the clip is sampled at 0, 0.5, 0.75, 1.75 and 3.25 s. The last wraps at the
  // 2 s length to 1.25 s, where the curve is on its way down at 0.75.
  for (const auto& step : steps) {
    animator_.Evaluate(step.step);
    EXPECT_NEAR(spine_.LocalPosition().y, step.y, 1e-5f) << step.step;
  }
  // Half way through a fade to a clip that leaves the spine alone: the
  // spine blends from the later track's value toward its rest pose.
  animator_.CrossFade("Still", 1.0f);
  animator_.Evaluate(0.5f);  // the sway at 1.75 s: 0.25
  EXPECT_TRUE(animator_.IsInTransition());
  EXPECT_NEAR(spine_.LocalPosition().y, 0.25f * 0.5f, 1e-5f);
}

TEST_F(AnimatorFixture, OverrideControllerSwapsTheRunClip) {
  auto custom = std::make_shared<AnimatorOverrideController>(controller_);
  for (const AnimationClipPtr& clip : custom->OriginalClips()) {
    // Overrides are keyed by the original clip's name, here HumanRun, and not by the state's. The
    // state then takes the new clip's length too, 1 s in place of 0.5 s.
    if (clip->Name().ends_with("Run")) custom->SetOverride(clip->Name(), Hold("Crawl", -2, 1.0f));
  }
  animator_.SetController(custom);
  animator_.Play("Run");
  animator_.Evaluate(0.0f);
  EXPECT_FLOAT_EQ(HipsX(), -2.0f);
  EXPECT_NEAR(animator_.CurrentStateInfo().length, 1.0f, 1e-6f);
}

TEST_F(AnimatorFixture, HumanoidBonesByRole) {
  // Added before the mapping runs, since the mapping looks through the nodes that exist at that
  // moment.
  scene_.CreateNode("LeftUpperArm", &spine_);
  EXPECT_EQ(animator_.MapHumanBonesByName(), 4);           // Hips, Spine, LeftFoot, LeftUpperArm
  EXPECT_EQ(animator_.GetBone(HumanBone::Hips), nullptr);  // not humanoid yet
  // The mapping made earlier is kept; the flag only decides whether GetBone hands it out.
  animator_.SetHuman(true);
  EXPECT_EQ(animator_.GetBone(HumanBone::Hips), &hips_);
  EXPECT_EQ(animator_.GetBone(HumanBone::LeftFoot), &foot_);
  // The lookup by text accepts the role in lower case with spaces. An unknown name gives null,
  // whereas a HumanBone value outside the enumeration throws.
  EXPECT_EQ(animator_.GetBone("left upper arm"), spine_.FindChild("LeftUpperArm"));
  EXPECT_EQ(animator_.GetBone(HumanBone::RightFoot), nullptr);
  EXPECT_EQ(animator_.GetBone("Tail"), nullptr);
  EXPECT_THROW(animator_.GetBone(static_cast<HumanBone>(99)), std::out_of_range);

  animator_.SetHumanBone(HumanBone::Spine, &spine_);
  EXPECT_EQ(animator_.GetBone(HumanBone::Spine), &spine_);
  // The upper arm is a child of the spine and goes with it. Both roles must then read as null and
  // not point at freed nodes; the flush is what carries out the destruction.
  spine_.Destroy();
  scene_.FlushDestroyed();
  EXPECT_EQ(animator_.GetBone(HumanBone::Spine), nullptr);
  EXPECT_EQ(animator_.GetBone(HumanBone::LeftUpperArm), nullptr);
}

TEST_F(AnimatorFixture, OptimisedHierarchyIsRecordedAndRestorable) {
  EXPECT_FALSE(animator_.HasOptimizedHierarchy());
  animator_.OptimizeHierarchy();
  EXPECT_TRUE(animator_.HasOptimizedHierarchy());
  animator_.RestoreHierarchy();
  EXPECT_FALSE(animator_.HasOptimizedHierarchy());
}

// Records where the hips stand when each callback runs.
class HipsProbe : public Behaviour {
 public:
  // Holds a plain pointer to a node owned by the scene, so the hips must live as long as the probe
  // is called.
  explicit HipsProbe(Node* hips) : hips_(hips) {}
  std::vector<std::string> seen;

 protected:
  void OnFrame() override {
    hips_->SetLocalPosition({5, 0, 0});  // overwritten by the animation
    Record("frame");
  }
  void OnIkPass() override { Record("ik"); }
  void OnAfterAnimation() override { Record("after"); }

 private:
  void Record(const char* phase) {
    // The cast cuts x to a whole number, which keeps the expected strings simple; the positions
    // used here are whole already.
    seen.push_back(std::string(phase) + " " +
                   std::to_string(static_cast<int>(hips_->LocalPosition().x)));
  }
  Node* hips_;
};

TEST_F(AnimatorFixture, FrameLoopEvaluatesBetweenFrameStepsAndAfterAnimation) {
  animator_.Play("Run");
  HipsProbe& probe = root_.AddComponent<HipsProbe>(&hips_);
  // OnFrame puts the hips at 5 and the animator moves them to 1 before the other two callbacks
  // run. That order lets the later callbacks adjust a finished pose.
  scene_.RunFrame(0.1f);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"frame 5", "ik 1", "after 1"}));
  EXPECT_NEAR(animator_.CurrentStateInfo().normalizedTime, 0.2f, 1e-5f);

  // A disabled animator neither advances its clock nor writes, so the 5 set by the probe's OnFrame
  // survives the frame.
  animator_.SetEnabled(false);
  scene_.RunFrame(0.1f);
  EXPECT_NEAR(animator_.CurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(HipsX(), 5.0f);
}

TEST_F(AnimatorFixture, DestroyedAnimatorLeavesTheFrame) {
  animator_.Destroy();
  scene_.FlushDestroyed();
  scene_.RunFrame(0.1f);  // must not touch the freed animator
  // The fixture's animator_ reference dangles after the flush, so the question goes to the node.
  EXPECT_EQ(root_.GetComponent<Animator>(), nullptr);
}

TEST(AnimatorInstantiate, CopyAnimatesAndMapsItsOwnBones) {
  Scene scene;
  Node& model = scene.CreateTemplate("Model");
  Node& hips = scene.CreateNode("Hips", &model);
  Animator& source = model.AddComponent<Animator>();
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Run", Hold("Run", 2, 1.0f));
  source.SetController(controller);
  source.SetHuman(true);
  source.MapHumanBonesByName();
  source.SetFloat("Pace", 0.75f);

  // The copy must refer to its own hierarchy for bones, while the controller is the same shared
  // object and the float parameter is carried over by value.
  Node& copy = scene.Instantiate(model);
  auto* animator = copy.GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  Node* copiedHips = copy.FindChild("Hips");
  EXPECT_EQ(animator->GetBone(HumanBone::Hips), copiedHips);
  EXPECT_EQ(animator->GetFloat("Pace"), 0.75f);
  EXPECT_EQ(animator->Controller(), controller);

  scene.RunFrame(0.1f);
  EXPECT_FLOAT_EQ(copiedHips->LocalPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(hips.LocalPosition().x, 0.0f);  // templates never animate
}

}  // namespace

// The blocks an animator binds its clips into.
struct AnimatorStorageProbe {
  // Returns addresses, not contents: if one of the containers grows and reallocates, its address
  // changes and the comparison with the earlier list fails.
  static std::vector<const void*> Blocks(const Animator& animator) {
    return {animator.bones_.data(), animator.boundClips_.data(), animator.trackBones_.data(),
            animator.pose_.data()};
  }
};

namespace {

// Lists the local poses in the order the nodes are visited, so two lists can be compared only when
// both roots have the same hierarchy.
std::vector<std::pair<glm::vec3, glm::quat>> Poses(Node& root) {
  std::vector<std::pair<glm::vec3, glm::quat>> poses;
  root.ForEachDescendant(
      [&](Node& node) { poses.emplace_back(node.LocalPosition(), node.LocalRotation()); }, true);
  return poses;
}

// A copy made ahead of time into a pool binds its clips during frames into
// storage it got when it was copied, and keeps that storage from life to
// life, while posing exactly like a copy made on the spot.
TEST(AnimatorPool, PooledCopyBindsIntoTheStorageItKeeps) {
  Scene scene;
  Node& model = scene.CreateTemplate("Model");
  Node& hips = scene.CreateNode("Hips", &model);
  scene.CreateNode("Spine", &hips);
  scene.CreateNode("LeftFoot", &hips);
  auto run = std::make_shared<AnimationClip>("Run", true, 0.5f);
  run->SetPositionCurve("Hips", {{0.0f, {0, 1, 0}}, {0.5f, {0, 1.2f, 0}}});
  run->SetRotationCurve("Hips/Spine",
                        {{0.0f, glm::quat(1, 0, 0, 0)}, {0.5f, glm::quat(0.9f, 0, 0.4359f, 0)}});
  auto jump = std::make_shared<AnimationClip>("Jump", false, 0.4f);
  jump->SetPositionCurve("LeftFoot", {{0.0f, {0, 0, 0}}, {0.4f, {0, 0.5f, 0}}});
  jump->SetPositionCurve("Spine", {{0.0f, {0, 0.3f, 0}}});
  jump->SetPositionCurve("Tail", {{0.0f, {7, 7, 7}}});  // no such bone
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle", Hold("Idle", 0, 1.0f));
  controller->AddState("Run", run);
  controller->AddState("Jump", jump);
  controller->AddState("Sprint", run, 2.0f);  // a clip played by two states
  // The template gets its controller before the pool is reserved, so the pooled copy is made from
  // a complete model.
  model.AddComponent<Animator>().SetController(controller);
  scene.ReservePool(model, 1);

  Node* pooled = &scene.Acquire(model);
  // Taken before the first frame is run. The clips bound in later frames must therefore fit into
  // blocks the copy already has.
  const std::vector<const void*> blocks =
      AnimatorStorageProbe::Blocks(*pooled->GetComponent<Animator>());
  // The second life shows that recycling keeps the storage and leaves nothing of the first life in
  // the pose, since it is compared with a newly made copy again.
  for (int life = 0; life < 2; ++life) {
    SCOPED_TRACE(life);
    Node& fresh = scene.Instantiate(model);
    for (int frame = 0; frame < 14; ++frame) {
      for (Node* copy : {pooled, &fresh}) {
        Animator& animator = *copy->GetComponent<Animator>();
        if (frame == 2) animator.CrossFade("Run", 0.2f);
        // The fade to Run needs four steps of 0.05 s and has had three, so Jump interrupts it.
        // This also covers binding a new clip in the middle of a fade.
        if (frame == 5) animator.CrossFade("Jump", 0.1f);
        if (frame == 9) animator.CrossFade("Sprint", 0.1f);
      }
      scene.RunFrame(0.05f);
      // The comparison is exact, with no tolerance: both copies take the same steps, so even a
      // rounding difference would mean that they were computed differently.
      ASSERT_EQ(Poses(*pooled), Poses(fresh)) << "frame " << frame;
    }
    EXPECT_EQ(AnimatorStorageProbe::Blocks(*pooled->GetComponent<Animator>()), blocks);
    fresh.Destroy();
    // The pool was reserved for one copy, so once that copy is recycled and the flush has run,
    // Acquire must return the same node for the next life.
    pooled->Recycle();
    scene.FlushDestroyed();
    ASSERT_EQ(&scene.Acquire(model), pooled);
  }
}

TEST(AnimatorDetached, WithoutANodeItPlaysStatesButPosesNothing) {
  const testing::LogCapture log;
  Animator animator;
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Run", Hold("Run", 2, 1.0f));
  animator.SetController(controller);
  // Run is the first state and so already playing, which makes this request a no-op. The single
  // log line comes from the missing state.
  animator.CrossFade("Run", 0.1f);
  animator.Play("Missing");
  animator.Evaluate(0.5f);
  EXPECT_EQ(animator.MapHumanBonesByName(), 0);
  EXPECT_TRUE(animator.CurrentStateInfo().IsName("Run"));
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace qor::engine
