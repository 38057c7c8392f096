#include "engine/commands/host_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "../scene/probe_behaviour.h"
#include "engine/scene/scene.h"
#include "support/log_capture.h"

namespace qor::engine {
namespace {

class Receiver : public Behaviour {
 public:
  std::vector<std::string> received;

 protected:
  bool OnHostCommand(std::string_view command, std::string_view argument) override {
    received.push_back(std::string(command) + "=" + std::string(argument));
    // Returning false says the command is not known here, which is what leads to the warning; it
    // is recorded in either case.
    return command != "Unknown";
  }
};

class HostCommandsTest : public ::testing::Test {
 protected:
  Scene scene;
  std::shared_ptr<ProbeLog> log = std::make_shared<ProbeLog>();
};

// Commands queued before a behaviour's first frame reach it once it has
// started, before its first frame step: none is lost to a behaviour that
// has nothing yet to apply it to.
TEST_F(HostCommandsTest, DeliveredAfterTheStartsBeforeTheFrameInQueueOrder) {
  Node& world = scene.CreateNode("World");
  world.AddComponent<Probe>(log, "world");
  scene.HostCommands().QueueCommand("World", "Jump", "");
  scene.HostCommands().QueueCommand("World", "Sound", "0");
  // Nothing is delivered until the next frame begins.
  EXPECT_TRUE(log->empty());
  scene.RunFrame(0.016f);
  ASSERT_GE(log->size(), 4u);
  EXPECT_EQ((*log)[0], "world:start");
  EXPECT_EQ((*log)[1], "world:Jump()");
  EXPECT_EQ((*log)[2], "world:Sound(0)");
  EXPECT_EQ((*log)[3], "world:frame");
  EXPECT_TRUE(scene.HostCommands().Empty());
}

TEST_F(HostCommandsTest, TargetByNodeNameReachesEveryBehaviourThereOrByTypeName) {
  Node& world = scene.CreateNode("World");
  auto& first = world.AddComponent<Receiver>();
  world.AddComponent<Probe>(log, "second");
  Node& elsewhere = scene.CreateNode("Elsewhere");
  auto& byType = elsewhere.AddComponent<Receiver>();

  scene.HostCommands().QueueCommand("World", "Pause", "1");
  scene.RunFrame(0.016f);
  EXPECT_EQ(first.received, (std::vector<std::string>{"Pause=1"}));
  ASSERT_GE(log->size(), 2u);
  EXPECT_EQ((*log)[0], "second:start");
  EXPECT_EQ((*log)[1], "second:Pause(1)");
  EXPECT_TRUE(byType.received.empty());

  // No node is called "Receiver": the first behaviour of that type takes it.
  scene.HostCommands().QueueCommand("Receiver", "Leave", "now");
  scene.RunFrame(0.016f);
  EXPECT_EQ(first.received.back(), "Leave=now");
  EXPECT_TRUE(byType.received.empty());
}

TEST_F(HostCommandsTest, UnknownTargetsOrCommandsAreLogged) {
  testing::LogCapture capture;
  scene.CreateNode("World").AddComponent<Receiver>();
  scene.HostCommands().QueueCommand("Nobody", "Jump", "");
  scene.HostCommands().QueueCommand("World", "Unknown", "x");
  scene.RunFrame(0.016f);
  // One line is for a target that does not exist, the other for a Receiver that returned false.
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0],
            "host command Jump(\"\") for Nobody reached no behaviour that knows it");
  EXPECT_EQ(capture.Levels()[1], LogLevel::Warning);
}

// The host's words may hold anything: a newline or a terminal escape is
// escaped and a long text cut short, so the warning stays one short line,
// while UTF-8 text reads as the host sent it.
TEST_F(HostCommandsTest, AnUnknownCommandIsLoggedOnOneShortLine) {
  testing::LogCapture capture;
  scene.HostCommands().QueueCommand("Nobody", "Ju\nmp\xc3\xbc",
                                    "\x1b[2J" + std::string(100000, 'x'));
  scene.RunFrame(0.016f);
  ASSERT_EQ(capture.Lines().size(), 1u);
  const std::string& line = capture.Lines()[0];
  // The newline and the escape byte appear as readable text, a backslash with n or x1b, while the
  // two bytes of the UTF-8 letter pass through unchanged.
  EXPECT_TRUE(line.starts_with("host command Ju\\nmp\xc3\xbc(\"\\x1b[2Jxxx")) << line;
  EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos);
  EXPECT_LT(line.size(), 200u);
}

TEST_F(HostCommandsTest, PauseNoticeReachesStartedBehaviours) {
  scene.CreateNode("a").AddComponent<Probe>(log, "a");
  scene.RunFrame(0.016f);
  // The first frame starts the behaviour, since the notices are for started ones; clearing its
  // entries lets the checks below count from index 0.
  log->clear();
  scene.HostCommands().PostApplicationPause(true);
  scene.HostCommands().PostApplicationPause(false);
  scene.RunFrame(0.016f);
  // A pause and a resume queued together do not cancel out: both arrive, in order, before the
  // frame callback.
  EXPECT_EQ((*log)[0], "a:pause");
  EXPECT_EQ((*log)[1], "a:resume");
  EXPECT_EQ((*log)[2], "a:frame");
}

TEST_F(HostCommandsTest, AThrowingCommandIsContained) {
  testing::LogCapture capture;
  auto& probe = scene.CreateNode("World").AddComponent<Probe>(log, "w");
  probe.onCallback = [](Probe&, const std::string& callback) {
    // Only the command callback throws, so the probe's other callbacks in the same frame can show
    // that it carried on.
    if (callback == "Jump()") throw std::runtime_error("no target");
  };
  scene.HostCommands().QueueCommand("World", "Jump", "");
  scene.RunFrame(0.016f);
  ASSERT_FALSE(capture.Lines().empty());
  EXPECT_EQ(capture.Lines()[0], "runtime_error: no target (in Probe.OnHostCommand)");
  EXPECT_EQ(log->back(), "w:after");  // the frame went on
}

}  // namespace
}  // namespace qor::engine
