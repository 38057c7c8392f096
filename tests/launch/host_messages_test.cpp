// The checks the soak and the fuzz targets apply to a run's messages: each
// broken promise is caught, and real sequences pass.

#include "support/host_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor::testing {
namespace {

// A hud may come at any point: both passing runs below open with one before ready and send another
// after finish.
const std::string Hud = R"({"type":"hud","level":1})";
const std::string Ready = R"({"type":"ready","score":0.0,"level":1,"win":false})";

// The score is fixed, so checkpoints differ only in their level, which must climb by one:
// Checkpoint(1) followed by Checkpoint(3) is a case that must fail.
std::string Checkpoint(int level) {
  return R"({"type":"checkpoint","score":1.0,"level":)" + std::to_string(level) +
         R"(,"win":false})";
}

std::string Finish(bool win, int level) {
  return std::string(R"({"type":"finish","score":1.0,"level":)") + std::to_string(level) +
         R"(,"win":)" + (win ? "true" : "false") + "}";
}

// The inputs go between the brackets as given: pass "" for an empty list, or objects already
// joined with commas.
std::string Replay(int ticks, const std::string& inputs) {
  return R"({"type":"replay","replay":{"version":1,"ticks":)" + std::to_string(ticks) +
         R"(,"inputs":[)" + inputs + R"(]},"runId":"r"})";
}

const std::string InputA = R"({"tick":3,"lane":3,"jump":false})";
const std::string InputB = R"({"tick":9,"lane":1,"jump":true})";

TEST(HostMessages, WellFormedRunsPass) {
  std::vector<std::string> won = {Hud, Ready};
  for (int level = 1; level <= 10; ++level) {
    // Levels 1 to 9 get their replay here, at ticks 100 to 900. The tenth is sent after the last
    // checkpoint, just before finish, so ten replays are counted and the last has 1000 ticks.
    if (level < 10) won.push_back(Replay(level * 100, InputA));
    won.push_back(Checkpoint(level));
  }
  // InputB is added after InputA: a later replay may extend the inputs already sent but not drop
  // them.
  won.push_back(Replay(1000, InputA + "," + InputB));
  won.push_back(Finish(true, 10));
  won.push_back(Hud);
  MessageSummary summary;
  EXPECT_EQ(CheckHostMessages(won, true, &summary), std::nullopt);
  EXPECT_EQ(summary.checkpoints, 10);
  EXPECT_EQ(summary.finishes, 1);
  EXPECT_TRUE(summary.won);
  EXPECT_EQ(summary.replays, 10);
  EXPECT_EQ(summary.lastReplayTicks, 1000);

  // An ordinary run may finish with no replay and no checkpoint. The same finish fails below once
  // the run is checked as verified.
  const std::vector<std::string> lost = {Hud,
                                         Ready,
                                         R"({"type":"reward","points":1.0})",
                                         Finish(false, 1),
                                         Hud,
                                         R"({"type":"pauseRequested"})"};
  EXPECT_EQ(CheckHostMessages(lost, false), std::nullopt);
}

TEST(HostMessages, EachBrokenPromiseIsCaught) {
  struct Case {
    const char* name;
    std::vector<std::string> messages;
    bool verified;
  };
  // The last field is the verified flag. It matters to the replay cases: any replay is an error
  // when it is false, and a missing one is an error when it is true. In the raw tab case the
  // escape sits in an ordinary literal, so a real tab byte lands inside the JSON string, which
  // JSON forbids.
  const Case cases[] = {
      {"not JSON", {Ready, "{\"type\":"}, false},
      {"no type", {Ready, R"({"score":1})"}, false},
      {"unknown type", {Ready, R"({"type":"cheer"})"}, false},
      {"reward before ready", {R"({"type":"reward","points":1.0})", Ready}, false},
      {"two readies", {Ready, Ready}, false},
      {"checkpoint skipped", {Ready, Checkpoint(1), Checkpoint(3)}, false},
      {"two finishes", {Ready, Finish(false, 1), Finish(false, 1)}, false},
      {"reward after finish",
       {Ready, Finish(false, 1), R"({"type":"reward","points":1.0})"},
       false},
      {"win without ten stages", {Ready, Checkpoint(1), Finish(true, 1)}, false},
      {"replay in an ordinary run", {Ready, Replay(5, "")}, false},
      {"replay after finish", {Ready, Replay(5, ""), Finish(false, 1), Replay(5, "")}, true},
      {"replay drops an input", {Ready, Replay(5, InputA), Replay(9, "")}, true},
      {"replay goes back", {Ready, Replay(9, InputA), Replay(5, InputA)}, true},
      {"finish without replay", {Ready, Finish(false, 1)}, true},
      {"replays beyond the stages", {Ready, Replay(1, ""), Replay(2, "")}, true},
      {"HUD cut short", {Ready, R"({"type":"hud","level":)"}, false},
      {"HUD with a bare word", {Ready, R"({"type":"hud","level":nan})"}, false},
      {"HUD with a raw tab", {Ready, "{\"type\":\"hud\",\"name\":\"a\tb\"}"}, false},
  };
  for (const Case& c : cases) {
    // Only the presence of an error is checked, not its text, so each sequence should break a
    // single promise.
    EXPECT_NE(CheckHostMessages(c.messages, c.verified), std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace qor::testing
