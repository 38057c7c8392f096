/*
 * Runs the run command in-process and judges it by its exit status, the JSON lines it prints for
 * the host and its error text. Most tests pass words to RunTool and get an Outcome, whose Types
 * reduces the lines to message types that can be counted or located. ScriptFile puts input scripts
 * and launches in the temporary folder under fixed names, so a later write replaces an earlier
 * one. The refused-course test calls RunRun directly, with a log capture alive around each call,
 * because it also checks what was logged.
 */
#include "app/run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json_record.h"
#include "support/log_capture.h"
#include "support/tool_run.h"

namespace qor::app {
namespace {

using engine::Json;

struct Outcome {
  int status = 0;
  std::vector<std::string> lines;
  std::string error;
  // Gives one entry per line, with an empty string for a message that has no type, so an index
  // into the result is also an index into lines.
  std::vector<std::string> Types() const {
    std::vector<std::string> types;
    for (const std::string& line : lines)
      types.push_back(Json::parse(line).value("type", ""));
    return types;
  }
};

// Has the same name as the shared helper it wraps, so the qualified call is what reaches the
// helper rather than this function again.
Outcome RunTool(const std::vector<std::string>& words) {
  testing::ToolRun run = testing::RunTool(RunRun, words);
  return Outcome{run.status, std::move(run.lines), std::move(run.error)};
}

std::string ScriptFile(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / name;
  // The stream closes at the end of this statement, so the text is fully on disk before the path
  // is returned.
  std::ofstream(path) << text;
  return path.string();
}

TEST(RunCommand, PrintsEveryHostMessageStartingWithHudThenReady) {
  const Outcome outcome = RunTool({"--config", R"({"seed":7})", "--seconds", "2"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  ASSERT_GE(outcome.lines.size(), 2u);
  EXPECT_EQ(Json::parse(outcome.lines[0])["type"], "hud");
  // The stage begin sets the countdown to 3 and sends a snapshot as its last step, and the world
  // sends "ready" only after that. This is why the HUD line comes first.
  EXPECT_EQ(Json::parse(outcome.lines[0])["countdown"], 3.0);
  // Compared as text, so the order of the fields and the form of the numbers count too: a score of
  // 0 instead of 0.0 would fail.
  EXPECT_EQ(outcome.lines[1], R"({"type":"ready","score":0.0,"level":1,"win":false})");
  // HUD snapshots about every 0.15 s over two seconds.
  const std::vector<std::string> types = outcome.Types();
  const auto huds = std::count(types.begin(), types.end(), "hud");
  // 2 / 0.15 is about 13, plus the snapshot from the stage begin; the range leaves room for frame
  // timing.
  EXPECT_GE(huds, 12);
  EXPECT_LE(huds, 15);
}

TEST(RunCommand, ScriptedLeaveEndsTheRunAndStopsTwoSecondsLater) {
  // Leaves at 4 s, after the 3 s countdown. No --seconds is given, so it is the run's end that
  // stops the command.
  const std::string script = ScriptFile("qor-run-leave.txt", "4.0 command Leave 1\n");
  const Outcome outcome = RunTool({"--config", R"({"seed":7})", "--input", script});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  const std::vector<std::string> types = outcome.Types();
  EXPECT_EQ(std::count(types.begin(), types.end(), "finish"), 1);
  const Json last = Json::parse(outcome.lines.back());
  EXPECT_EQ(last["type"], "hud");
  // About two seconds of HUD snapshots follow the finish.
  const auto finish = std::find(types.begin(), types.end(), "finish") - types.begin();
  // The difference counts the finish message itself: about 13 snapshots in two seconds plus that
  // one make 14, inside 10 to 16.
  EXPECT_GE(static_cast<long>(types.size()) - finish, 10);
  EXPECT_LE(static_cast<long>(types.size()) - finish, 16);
}

TEST(RunCommand, ScriptedKeysAndEscapeReachTheGame) {
  // Both keys come after the 3 s countdown, when the runner is already moving.
  const std::string script = ScriptFile("qor-run-keys.txt", "3.5 key right\n4.0 key escape\n");
  const Outcome outcome =
      RunTool({"--config", R"({"seed":7})", "--input", script, "--seconds", "5"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  const std::vector<std::string> types = outcome.Types();
  EXPECT_EQ(std::count(types.begin(), types.end(), "pauseRequested"), 1);
}

// The replay of a verified run records every lane the runner heads for, so
// it shows how the game judged each touch. The default screen is 1080 wide,
// rendered at 900.
TEST(RunCommand, TouchesAreJudgedInTheScreenTheyArriveOn) {
  // The course has no waves or items, so nothing stands in the runner's way, and its ten ends meet
  // the minimum that the verifier asks for.
  const std::string launch =
      R"({"course":{"version":1,"ends":[900000,910000,920000,930000,940000,950000,)"
      R"(960000,970000,980000,990000],"waves":[],"items":[]}})";
  // 500 lies left of the arriving screen's middle, 540, but right of 450, the middle at the
  // rendered width. Judging the raw position against 900 would therefore turn the tap into a step
  // right. Scaled properly it is 500 * 900 / 1080, about 417, still on the left.
  const std::string script = ScriptFile("qor-run-touches.txt",
                                        "3.5 down 500 1200\n"
                                        "3.6 up 500 1200\n"  // a tap left of the middle
                                        "4.0 down 500 1200\n"
                                        "4.1 move 560 1200\n"  // 60 pixels: no swipe
                                        "4.3 move 575 1200\n"  // 75 pixels: a lane right
                                        "4.5 up 575 1200\n"
                                        "5.0 command Leave 1\n");
  const Outcome outcome = RunTool({"--config", launch, "--input", script, "--screen", "1080x2400"});
  ASSERT_EQ(outcome.status, 0) << outcome.error;
  std::vector<int> lanes;
  for (const std::string& line : outcome.lines) {
    const Json message = Json::parse(line);
    if (message["type"] != "replay") continue;
    // Starts afresh at each replay message, so the lanes compared are those of the last one.
    lanes.clear();
    for (const Json& input : message["replay"]["inputs"])
      lanes.push_back(input["lane"]);
  }
  // The runner starts in lane 2: the tap takes it to 1 and the swipe back to 2. A swipe judged
  // already at 60 pixels, or the release taken as another tap, could add or change an entry.
  EXPECT_EQ(lanes, (std::vector<int>{1, 2}));
}

// A verified course the verifier refuses could not be played to its end: the
// launch takes the path of one that cannot be read (the warning naming the
// refusal, then the defaults), so the host hears "ready" and, told to leave,
// the "finish", with the autopilot playing along.
TEST(RunCommand, RefusedVerifiedCourseStartsTheDefaultsAndTheHostHearsTheRun) {
  const std::string ends = R"("ends":[20000,40000,60000,80000,100000,120000,140000,160000,)"
                           R"(180000,200000])";
  // Completes the item that each launch leaves open after its kind, then closes the item, the
  // list, the course and the launch.
  const std::string tail = R"(,"lane":2,"z":20000,"radius":500,"height":1000,"direction":1}]}})";
  struct Case {
    std::string launch;
    const char* refusal;
  };
  // The refusals in turn: no ends at all, one end too few, an id that differs from the item's
  // index, and a stage past the tenth.
  const Case cases[] = {
      {R"({"course":{"version":1},"runId":"x"})",
       "course.ends has 0 entries, expected at least 10"},
      {R"({"runId":"x","course":{"version":1,"ends":[1,2,3,4,5,6,7,8,9],"items":[]}})",
       "course.ends has 9 entries, expected at least 10"},
      {R"({"course":{"version":1,)" + ends + R"(,"waves":[],"items":[{"id":-1,"stage":1,"kind":0)" +
           tail,
       "course.items[0].id is -1, expected 0"},
      {R"({"course":{"version":1,)" + ends + R"(,"waves":[],"items":[{"id":0,"stage":12,"kind":5)" +
           tail,
       "course.items[0].stage is 12, expected 1..10"},
  };
  const std::string leave = ScriptFile("qor-run-refused-leave.txt", "5.0 command Leave 1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launch);
    // The @ makes --config read the launch from the named file, which is rewritten for each case.
    const std::string config = "@" + ScriptFile("qor-run-refused.json", c.launch);
    // A new capture for each case, so that the first logged line is this case's own warning.
    testing::LogCapture log;
    std::ostringstream out;
    std::ostringstream err;
    // The arguments are views, so config and leave must outlive the call.
    const std::vector<std::string_view> args = {
        "--config", config, "--autopilot", "--input", leave, "--seconds", "9"};
    Outcome outcome;
    outcome.status = RunRun(args, out, err);
    outcome.error = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      outcome.lines.push_back(line);
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    const std::vector<std::string> types = outcome.Types();
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[1], "ready");
    EXPECT_EQ(std::count(types.begin(), types.end(), "finish"), 1);
    // A verified run reports a replay, so its absence shows that the defaults were played and not
    // the refused course.
    EXPECT_EQ(std::count(types.begin(), types.end(), "replay"), 0);
    // Fatal on purpose: the next check indexes the first line, which must exist.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0],
              std::string("Game config unavailable: CourseRefused (") + c.refusal + ")");
    // Nothing failed after it: the rest is the ordinary run's information.
    EXPECT_EQ(std::count(log.Levels().begin(), log.Levels().end(), engine::LogLevel::Info),
              static_cast<long>(log.Levels().size()) - 1);
    EXPECT_EQ(outcome.error.find("stopped"), std::string::npos) << outcome.error;
  }
}

TEST(RunCommand, FramesMayRunAsLongAsSecondsAllows) {
  // A preview never ends: it plays every frame asked for.
  const Outcome outcome =
      RunTool({"--config", R"({"preview":true})", "--fps", "1", "--frames", "1800"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  // The limit follows from the rate: 1800 s at 1 frame per second allows 1800 frames, and one more
  // is refused before it is played.
  const Outcome over = RunTool({"--fps", "1", "--frames", "1801"});
  EXPECT_NE(over.error.find("--frames needs at most 1800, 1800 s of frames, got 1801"),
            std::string::npos)
      << over.error;
}

TEST(RunCommand, PreviewSendsOnlyReady) {
  const Outcome outcome =
      RunTool({"--config", R"({"preview":true,"product":"outfit-1"})", "--frames", "30"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  // A preview returns from the world's start before the stage begins, so there is no HUD snapshot,
  // and its "ready" carries no score, level or win.
  EXPECT_EQ(outcome.lines, (std::vector<std::string>{R"({"type":"ready"})"}));
}

TEST(RunCommand, RefusesBadArgumentsAndScripts) {
  // The frame limits are 1800 s times the rate: 1800000 frames at 1000 per second, and 108000 at
  // the default rate, which is therefore 60. Each of those rows is one frame over.
  const std::vector<std::vector<std::string>> usage = {
      {"--seconds"},
      {"--seconds", "-1"},
      {"--frames", "0"},
      {"--fps", "fast"},
      {"--screen", "1080"},
      {"--screen", "0x10"},
      {"--bogus", "1"},
      {"--seconds", "1", "--frames", "2"},
      // Frame rates whose frames are too many or too long for the clock, and
      // more seconds than the longest run.
      {"--fps", "1001", "--frames", "1"},
      {"--fps", "0.5", "--frames", "1"},
      {"--fps", "1e300", "--frames", "1"},
      {"--seconds", "1801"},
      // No more frames than --seconds allows at the rate.
      {"--frames", "108001"},
      {"--fps", "1000", "--frames", "1800001"},
      {"--fps", "1", "--frames", "1801"},
      {"--frames", "2147483647"},
  };
  for (const auto& words : usage) {
    const Outcome outcome = RunTool(words);
    // 64, 65 and 66 are the sysexits codes for wrong usage, bad data and input that cannot be
    // opened.
    EXPECT_EQ(outcome.status, 64) << words[0];
    EXPECT_NE(outcome.error.find(RunUsage), std::string::npos);
  }
  // The first line is valid, so the refusal has to come from the second.
  const std::string bad = ScriptFile("qor-run-bad.txt", "1.0 key left\n2.0 jump\n");
  const Outcome script = RunTool({"--input", bad, "--frames", "1"});
  EXPECT_EQ(script.status, 65);
  EXPECT_NE(script.error.find("2"), std::string::npos) << script.error;
  EXPECT_EQ(RunTool({"--input", "/nonexistent/qor/script.txt"}).status, 66);
  const std::string folder = std::filesystem::temp_directory_path().string();
  // A folder exists but holds no text to read, and gets the same status as a missing file.
  EXPECT_EQ(RunTool({"--input", folder}).status, 66);
  EXPECT_EQ(RunTool({"--config", "@" + folder}).status, 66);
  // This device never ends, so returning at all shows that the reader limits how much it takes. It
  // does open, hence bad data and not missing input.
  EXPECT_EQ(RunTool({"--input", "/dev/zero"}).status, 65);
}

// The options are read in order, so the refusal is of the first bad one.
TEST(RunCommand, RefusesTheFirstBadOptionInOrder) {
  const std::string missing = "@/nonexistent/qor/launch.json";
  // The launch file is read as soon as its option is reached, so the missing file is reported
  // before the unknown option is seen.
  EXPECT_EQ(RunTool({"--config", missing, "--bogus"}).status, 66);
  EXPECT_EQ(RunTool({"--bogus", "--config", missing}).status, 64);
  const Outcome last = RunTool({"--autopilot", "--frames"});
  EXPECT_EQ(last.status, 64);
  // rfind from position 0 can match only at the start, so the error text must begin with this
  // line.
  EXPECT_EQ(last.error.rfind("qor run: --frames needs a value\n", 0), 0u) << last.error;
}

}  // namespace
}  // namespace qor::app
