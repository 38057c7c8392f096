/*
 * Drives scripted input frame by frame and checks the result in two places: the input state that
 * the player writes to, and the list of strings filled by the command and pause sinks. A script
 * must be loaded before the first frame is started. The last tests use the input state directly,
 * without a player.
 */
#include "engine/input/input_script_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/display.h"

namespace qor::engine {
namespace {

// Plays a script at 0.1 s frames and keeps what the callbacks received.
class ScriptFixture : public ::testing::Test {
 protected:
  // Must run before Frame, since player_ is null until then. Both sinks append to the same list,
  // so the order between commands and pause notices can be checked too.
  void Load(const char* script) {
    player_ = std::make_unique<InputScriptPlayer>(ParseInputScript(script), input_);
    player_->SetCommandSink([this](const std::string& name, const std::string& text) {
      received_.push_back(name + "(" + text + ")");
    });
    player_->SetPauseSink(
        [this](bool paused) { received_.push_back(paused ? "paused" : "resumed"); });
  }

  // Starts frame k, whose clock reads k tenths of a second.
  void Frame(int k) { player_->StartFrame(k * 0.1); }

  // Declared before player_, so it outlives the player that was built on it.
  InputState input_;
  std::unique_ptr<InputScriptPlayer> player_;
  std::vector<std::string> received_;
};

TEST_F(ScriptFixture, EventAppliesInTheFirstFrameWhoseClockReachedIt) {
  Load("0.15 key left\n0.3 key right\n");
  Frame(1);  // 0.1: too early
  EXPECT_FALSE(input_.KeyWentDown(Key::LeftArrow));
  Frame(2);  // 0.2: the 0.15 event is due
  EXPECT_TRUE(input_.KeyWentDown(Key::LeftArrow));
  EXPECT_FALSE(input_.KeyWentDown(Key::RightArrow));
  Frame(3);  // 0.3 exactly: the clock has reached it
  EXPECT_FALSE(input_.KeyWentDown(Key::LeftArrow));
  EXPECT_TRUE(input_.KeyWentDown(Key::RightArrow));
  EXPECT_TRUE(player_->Finished());
}

TEST_F(ScriptFixture, PointerEdgesLastOneFrame) {
  Load("0.1 down 100 200\n0.2 move 150 260\n0.4 up 180 300\n");
  Frame(1);
  EXPECT_TRUE(input_.PointerWentDown());
  EXPECT_TRUE(input_.PointerHeld());
  EXPECT_FALSE(input_.PointerReleased());
  EXPECT_EQ(input_.PointerPosition(), glm::vec2(100, 200));

  Frame(2);
  EXPECT_FALSE(input_.PointerWentDown());
  EXPECT_TRUE(input_.PointerHeld());
  EXPECT_EQ(input_.PointerPosition(), glm::vec2(150, 260));

  // No event falls due at 0.3, yet the pointer stays down: held is a lasting state, unlike the two
  // edges.
  Frame(3);
  EXPECT_TRUE(input_.PointerHeld());

  Frame(4);
  EXPECT_TRUE(input_.PointerReleased());
  EXPECT_FALSE(input_.PointerHeld());
  EXPECT_EQ(input_.PointerPosition(), glm::vec2(180, 300));

  Frame(5);
  EXPECT_FALSE(input_.PointerReleased());
  EXPECT_FALSE(input_.PointerWentDown());
}

TEST_F(ScriptFixture, QuickTapInsideOneFrameShowsBothEdges) {
  Load("0.11 down 10 10\n0.12 up 12 10\n");
  // Both events lie between 0.1 and 0.2, so one frame applies them in script order. Held ends up
  // false and the position is that of the release.
  Frame(2);
  EXPECT_TRUE(input_.PointerWentDown());
  EXPECT_TRUE(input_.PointerReleased());
  EXPECT_FALSE(input_.PointerHeld());
  EXPECT_EQ(input_.PointerPosition(), glm::vec2(12, 10));
}

TEST_F(ScriptFixture, CommandsAndPauseNoticesReachTheirSinksInOrder) {
  Load("0 command Jump x\n0.05 pause\n0.05 command Pause 1\n0.25 resume\n");
  Frame(0);
  EXPECT_EQ(received_, (std::vector<std::string>{"Jump(x)"}));
  // At 0.1 both events of time 0.05 are due and arrive in script order. Frame 2 adds nothing,
  // because the resume waits for 0.25.
  Frame(1);
  Frame(2);
  EXPECT_EQ(received_, (std::vector<std::string>{"Jump(x)", "paused", "Pause(1)"}));
  Frame(3);
  EXPECT_EQ(received_.back(), "resumed");
  EXPECT_EQ(player_->EventsApplied(), 4u);
}

TEST_F(ScriptFixture, ThrowingSinkDoesNotReplayItsEvent) {
  player_ =
      std::make_unique<InputScriptPlayer>(ParseInputScript("0 command A\n0.1 command B"), input_);
  int calls = 0;
  player_->SetCommandSink([&](const std::string&, const std::string&) {
    ++calls;
    throw std::runtime_error("refused");
  });
  // The throw leaves the player, but the event already counts as consumed. Frame 1 therefore goes
  // on to B and frame 2 finds nothing left, which gives two calls.
  EXPECT_THROW(Frame(0), std::runtime_error);
  EXPECT_THROW(Frame(1), std::runtime_error);
  Frame(2);
  EXPECT_EQ(calls, 2);
}

TEST(InputState, StrayEdgesOnlyMoveThePointer) {
  InputState input;
  // A release without a press before it gives no edge but still updates the position.
  input.PointerUp({5, 5});
  EXPECT_FALSE(input.PointerReleased());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(5, 5));
  input.PointerDown({1, 1});
  // Clears the edge of the first press, so the check below sees just what the second PointerDown
  // does.
  input.BeginFrame();
  input.PointerDown({2, 2});  // already held: not a new press
  EXPECT_FALSE(input.PointerWentDown());
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(2, 2));
}

TEST(InputState, UnknownKeyValueIsRefused) {
  InputState input;
  EXPECT_THROW(input.PressKey(static_cast<Key>(7)), std::out_of_range);
  EXPECT_THROW((void)input.KeyWentDown(static_cast<Key>(-1)), std::out_of_range);
}

TEST(InputState, ReportsPositionsInTheScreenPixelsOfItsDisplay) {
  Display display;  // a 1080 x 2400 surface rendered at 900 x 2000
  display.SetResolution(900, 2000);
  InputState input;
  input.PointerDown({540, 1200});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(540, 1200));  // no display: as it arrived
  input.ReportIn(&display);
  // Surface to screen scale: 540 * 900 / 1080 = 450 and 1200 * 2000 / 2400 = 1000.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(450, 1000));
  EXPECT_EQ(input.SurfacePointerPosition(), glm::vec2(540, 1200));
  display.SetResolution(765, 1700);  // a later downscale is followed at once
  // 540 * 765 / 1080 = 382.5. The position is converted when read, so the stored pointer needs no
  // new event.
  EXPECT_EQ(input.PointerPosition().x, 382.5f);
}

}  // namespace
}  // namespace qor::engine
