/*
 * Checks the order in which a scene's frame drives its behaviours, animation systems and phased
 * engine systems. Test components append a label to one shared log as they are called, and a test
 * runs whole frames and compares that log with the expected sequence. The components register with
 * the scene on entering it, so adding one to a node is enough to have it stepped. Further tests
 * cover skipped presentation, when starts happen, exceptions thrown by callbacks, and the clock as
 * a behaviour sees it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/scene/scene.h"
#include "probe_behaviour.h"
#include "support/log_capture.h"

namespace qor::engine {
namespace {

// Stands in for an animator: records the two halves of its evaluation.
class FakeAnimator : public Component, public AnimationSystem {
 public:
  explicit FakeAnimator(std::shared_ptr<ProbeLog> log) : log_(std::move(log)) {}
  void SampleAnimation(float deltaTime) override {
    // The step is logged in whole milliseconds, so a frame of 0.02 s reads "animator:sample 20"
    // and the expected text holds no float digits.
    log_->push_back("animator:sample " + std::to_string(static_cast<int>(deltaTime * 1000)));
  }
  void ApplyAnimation() override { log_->push_back("animator:apply"); }
  const Component& SystemComponent() const override { return *this; }

 protected:
  // The scene is handed a bare pointer to this component, so entering and leaving must stay
  // paired: without the removal the scene would go on stepping a component that had left.
  void OnEnterScene() override { GetScene().AddAnimationSystem(this); }
  void OnLeaveScene() override { GetScene().RemoveAnimationSystem(this); }

 private:
  std::shared_ptr<ProbeLog> log_;
};

// Stands in for an engine system of one phase.
class FakeSystem : public Component, public FrameSystem {
 public:
  FakeSystem(std::shared_ptr<ProbeLog> log, FramePhase phase, std::string label)
      : log_(std::move(log)), phase_(phase), label_(std::move(label)) {}
  void StepSystem(float) override { log_->push_back(label_); }
  const Component& SystemComponent() const override { return *this; }

 protected:
  // phase_ is set once at construction, so the removal names the same phase as the registration
  // did.
  void OnEnterScene() override { GetScene().AddFrameSystem(phase_, this); }
  void OnLeaveScene() override { GetScene().RemoveFrameSystem(phase_, this); }

 private:
  std::shared_ptr<ProbeLog> log_;
  FramePhase phase_;
  std::string label_;
};

class FrameLoopTest : public ::testing::Test {
 protected:
  Scene scene;
  // Members are destroyed in reverse order, so this pointer goes before the scene. The fakes hold
  // their own shares, which keep the log alive for as long as they exist.
  std::shared_ptr<ProbeLog> log = std::make_shared<ProbeLog>();
};

TEST_F(FrameLoopTest, PhasesRunInOrderAndBehavioursInCreationOrder) {
  Node& node = scene.CreateNode("a");
  node.AddComponent<Probe>(log, "a");
  // Systems are added in reverse phase order: the phase, not the order of
  // registration, decides.
  node.AddComponent<FakeSystem>(log, FramePhase::Audio, "audio");
  node.AddComponent<FakeSystem>(log, FramePhase::Bodies, "bodies");
  node.AddComponent<FakeSystem>(log, FramePhase::Particles, "particles");
  node.AddComponent<FakeAnimator>(log);
  scene.CreateNode("b").AddComponent<Probe>(log, "b");

  scene.RunFrame(0.02f);
  EXPECT_EQ(*log, (ProbeLog{"a:start", "b:start", "a:frame", "b:frame", "animator:sample 20",
                            "a:ik", "b:ik", "animator:apply", "a:after", "b:after", "particles",
                            "bodies", "audio"}));
  log->clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log->front(), "a:frame");  // starts only once
}

// A probe whose frames only change the picture.
class Presenter : public Probe {
 public:
  using Probe::Probe;
  bool OnlyPresents() const override { return true; }
};

TEST_F(FrameLoopTest, ASkippedPresentationLeavesOutPresentersAndTheIkPass) {
  Node& node = scene.CreateNode("a");
  node.AddComponent<Probe>(log, "a");
  node.AddComponent<Presenter>(log, "p");
  node.AddComponent<FakeAnimator>(log);  // advancing unseen samples by default
  node.AddComponent<FakeSystem>(log, FramePhase::Particles, "particles");
  scene.SetPresentationSkipped(true);

  scene.RunFrame(0.02f);
  // Starts and the engine systems stay; the presenter's frames, the IK pass
  // and the apply half go.
  EXPECT_EQ(*log, (ProbeLog{"a:start", "p:start", "a:frame", "animator:sample 20", "a:after",
                            "particles"}));
  log->clear();
  scene.SetPresentationSkipped(false);
  // The presenter started during the skipped frame, so its callbacks join in here without a second
  // start.
  scene.RunFrame(0.02f);
  EXPECT_EQ(*log, (ProbeLog{"a:frame", "p:frame", "animator:sample 20", "a:ik", "p:ik",
                            "animator:apply", "a:after", "p:after", "particles"}));
  // A scene is drawn and makes its picture until told otherwise.
  const Scene fresh;
  EXPECT_TRUE(fresh.Drawn());
  EXPECT_FALSE(fresh.PresentationSkipped());
}

TEST_F(FrameLoopTest, BehavioursMadeDuringStartsStartAtOnceThoseMadeLaterNextFrame) {
  Node& node = scene.CreateNode("maker");
  // The hook runs on every callback of this probe, so the FindNode check is what keeps "late" from
  // being made again in the second frame.
  node.AddComponent<Probe>(log, "maker").onCallback = [&](Probe&, const std::string& callback) {
    if (callback == "start") scene.CreateNode("early").AddComponent<Probe>(log, "early");
    if (callback == "frame" && scene.FindNode("late") == nullptr) {
      scene.CreateNode("late").AddComponent<Probe>(log, "late");
    }
  };
  scene.RunFrame(0.016f);
  // "late" already exists by the end of this frame but has no entry at all: without its start it
  // gets neither the IK pass nor the after callback.
  EXPECT_EQ(*log, (ProbeLog{"maker:start", "early:start", "maker:frame", "early:frame", "maker:ik",
                            "early:ik", "maker:after", "early:after"}));
  log->clear();
  scene.RunFrame(0.016f);
  EXPECT_EQ((*log)[0], "late:start");
  EXPECT_EQ((*log)[1], "maker:frame");
}

TEST_F(FrameLoopTest, InactiveOrDisabledBehavioursWaitForTheirStart) {
  Node& parent = scene.CreateNode("parent");
  // The node itself stays active; only its parent holds it back. The other probe covers the second
  // case, a disabled component on an active node.
  parent.SetActive(false);
  Node& node = scene.CreateNode("node", &parent);
  node.AddComponent<Probe>(log, "p");
  Node& other = scene.CreateNode("other");
  auto& disabled = other.AddComponent<Probe>(log, "d");
  disabled.SetEnabled(false);

  scene.RunFrame(0.016f);
  EXPECT_TRUE(log->empty());
  parent.SetActive(true);
  disabled.SetEnabled(true);
  scene.RunFrame(0.016f);
  // Both starts come before either frame callback, in creation order, though both had to wait a
  // frame.
  EXPECT_EQ((*log)[0], "p:start");
  EXPECT_EQ((*log)[1], "d:start");
  EXPECT_EQ((*log)[2], "p:frame");
}

class Thrower : public Behaviour {
 public:
  int frames = 0;

 protected:
  void OnFrame() override {
    ++frames;
    // The line break inside the message is deliberate: the logged line must show a space in its
    // place.
    throw std::out_of_range("index 7\nis out of range");
  }
  // An int has no what() to quote, so this exercises the path for exceptions not derived from
  // std::exception.
  void OnIkPass() override { throw 42; }
};

TEST_F(FrameLoopTest, ExceptionsAreContainedAndLoggedAsOneLine) {
  testing::LogCapture capture;
  scene.CreateNode("first").AddComponent<Probe>(log, "first");
  auto& thrower = scene.CreateNode("thrower").AddComponent<Thrower>();
  scene.CreateNode("last").AddComponent<Probe>(log, "last");

  scene.RunFrame(0.016f);
  scene.RunFrame(0.016f);
  // A throw doesn't disable the behaviour: it is called again in the second frame.
  EXPECT_EQ(thrower.frames, 2);
  // The callbacks after the thrower still ran, in both frames and phases.
  EXPECT_EQ(std::count(log->begin(), log->end(), "last:frame"), 2);
  EXPECT_EQ(std::count(log->begin(), log->end(), "last:after"), 2);
  // Two throws a frame, from OnFrame and then OnIkPass, over two frames make four lines.
  ASSERT_EQ(capture.Lines().size(), 4u);
  EXPECT_EQ(capture.Lines()[0], "out_of_range: index 7 is out of range (in Thrower.OnFrame)");
  EXPECT_EQ(capture.Levels()[0], LogLevel::Error);
  EXPECT_EQ(capture.Lines()[1],
            "unknown exception: (not a standard exception) (in Thrower.OnIkPass)");
}

TEST_F(FrameLoopTest, AThrowingStartCountsAsStarted) {
  testing::LogCapture capture;
  auto& probe = scene.CreateNode("n").AddComponent<Probe>(log, "n");
  probe.onCallback = [](Probe&, const std::string& callback) {
    if (callback == "start") throw std::runtime_error("no art");
  };
  scene.RunFrame(0.016f);
  scene.RunFrame(0.016f);
  // The failed start isn't retried in the second frame, yet both frames still reach the probe.
  EXPECT_EQ(std::count(log->begin(), log->end(), "n:start"), 1);
  EXPECT_EQ(std::count(log->begin(), log->end(), "n:frame"), 2);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], "runtime_error: no art (in Probe.OnStart)");
}

TEST_F(FrameLoopTest, ClockAdvancesBeforeTheBehavioursRun) {
  // Both start at -1, a value the clock shouldn't give, so a hook that never ran can't pass for
  // frame 0.
  double seen = -1;
  int64_t frame = -1;
  scene.CreateNode("n").AddComponent<Probe>(log, "n").onCallback = [&](Probe&,
                                                                       const std::string& c) {
    if (c == "frame") {
      seen = scene.Clock().Time();
      frame = scene.Clock().FrameCount();
    }
  };
  scene.Clock().SetTimeScale(0.5f);
  scene.RunFrame(0.1f);
  // At half speed a step of 0.1 s adds 0.05 s of scaled time, while the unscaled time gets the
  // full 0.1 s. The hook already sees 0.05 within the first frame, so the clock moved before it
  // ran.
  EXPECT_NEAR(seen, 0.05, 1e-6);
  // Frames are numbered from 0: the first one run reads 0 from inside, the second reads 1.
  EXPECT_EQ(frame, 0);
  EXPECT_NEAR(scene.Clock().UnscaledTime(), 0.1, 1e-6);
  EXPECT_FLOAT_EQ(scene.Clock().DeltaTime(), 0.05f);
  scene.RunFrame(0.1f);
  EXPECT_EQ(frame, 1);
}

}  // namespace
}  // namespace qor::engine
