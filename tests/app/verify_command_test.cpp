#include "app/verify_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json_record.h"
#include "support/scratch_folder.h"

namespace qor::app {
namespace {

using engine::Json;

// A small course: stage ends 1..10 units, litter in lane 2 at 0.7 units and
// a rock in lane 2 at 5 units.
const char* const CourseText =
    R"({"version":1,"seed":0,"ends":[1000,2000,3000,4000,5000,6000,7000,8000,9000,10000],)"
    R"("waves":[],"items":[)"
    R"({"id":0,"kind":0,"lane":2,"z":700,"stage":1,"radius":500,"height":0,"direction":0},)"
    R"({"id":1,"kind":2,"lane":2,"z":5000,"stage":5,"radius":500,"height":1000,"direction":0}]})";

class VerifyCommand : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch_{"qor-verify"};
  // Refers into scratch_, which therefore has to be declared first.
  const std::filesystem::path& dir_ = scratch_.Path();

  std::string File(const std::string& name, const std::string& text) {
    return scratch_.Write(name, text);
  }

  struct Outcome {
    int status;
    std::vector<std::string> lines;
    std::string error;
  };

  Outcome Run(std::vector<std::string> words) {
    std::vector<std::string_view> args(words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    // The order of the members matters: the braces evaluate RunVerify first and err.str() last,
    // once the error text is there.
    Outcome outcome{RunVerify(args, out, err), {}, err.str()};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      outcome.lines.push_back(line);
    return outcome;
  }

  // The extra words come after both files, so a test can add options such as --trace without
  // repeating the paths.
  Outcome Verify(const std::string& course, const std::string& replay,
                 std::vector<std::string> extra = {}) {
    std::vector<std::string> words = {"--course", File("course.json", course), "--replay",
                                      File("replay.json", replay)};
    words.insert(words.end(), extra.begin(), extra.end());
    return Run(words);
  }
};

TEST_F(VerifyCommand, PrintsTheResultOfTheRerun) {
  const Outcome outcome = Verify(CourseText, R"({"version":1,"ticks":100,"inputs":[]})");
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  ASSERT_EQ(outcome.lines.size(), 1u);
  // The rock in lane 2 ends the run at stage 5 with the banked point.
  EXPECT_EQ(outcome.lines[0],
            R"({"type":"result","tick":11,"travel":4883,"x":1075,"stage":5,"score":1,"banked":1,)"
            R"("completed":4,"shield":0,"jumps":0,"jumpIndex":-1,"hasSapling":false,"ended":true,)"
            R"("won":false})");
}

TEST_F(VerifyCommand, TracesEveryStepTakenWithItsHits) {
  const Outcome outcome =
      Verify(CourseText, R"({"version":1,"ticks":100,"inputs":[{"tick":3,"lane":3,"jump":false}]})",
             {"--trace"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  ASSERT_GE(outcome.lines.size(), 2u);
  const Json first = Json::parse(outcome.lines[0]);
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.items())
    keys.push_back(key);
  // The keys are compared in the order written. A step has hits where the result line has type and
  // won.
  EXPECT_EQ(keys, (std::vector<std::string>{"tick", "travel", "x", "stage", "score", "banked",
                                            "completed", "shield", "jumps", "jumpIndex",
                                            "hasSapling", "ended", "hits"}));
  // The first step touches the litter, item 0. The next touches nothing and still carries hits, as
  // an empty list, so a reader need not test for the key.
  EXPECT_EQ(Json::parse(outcome.lines[0])["hits"], Json::parse("[0]"));
  EXPECT_EQ(Json::parse(outcome.lines[1])["hits"], Json::parse("[]"));
  const Json result = Json::parse(outcome.lines.back());
  EXPECT_EQ(result["type"], "result");
  EXPECT_TRUE(result["won"].get<bool>());  // lane 3 passes the rock
  // One line per tick taken plus the result line, so a result at tick N comes as line N + 1. Ticks
  // the replay allows after the end of the run leave no line.
  EXPECT_EQ(outcome.lines.size(), static_cast<size_t>(result["tick"].get<int>()) + 1);
}

TEST_F(VerifyCommand, TakesPowerUpsFromALaunchConfigurationUnlessOverridden) {
  // The explicit std::string is needed: CourseText is a plain pointer, and two character pointers
  // cannot be joined with +.
  const std::string launch = std::string(R"({"shield":1,"jump":2,"course":)") + CourseText + "}";
  const std::string message =
      R"({"type":"replay","replay":{"version":1,"ticks":100,"inputs":[]},"runId":"r1"})";

  // The one shield is spent on the rock, so it ends at 0 with the run won. The replay holds no
  // jump, so both jumps remain.
  const Json shielded = Json::parse(Verify(launch, message).lines.back());
  EXPECT_TRUE(shielded["won"].get<bool>());
  EXPECT_EQ(shielded["shield"], 0);
  EXPECT_EQ(shielded["jumps"], 2);

  // The option replaces just the shield: without it the rock ends the run, while the 2 jumps still
  // come from the launch.
  const Json overridden = Json::parse(Verify(launch, message, {"--shield", "0"}).lines.back());
  EXPECT_FALSE(overridden["won"].get<bool>());
  EXPECT_EQ(overridden["jumps"], 2);
}

TEST_F(VerifyCommand, RefusesBadInputWithStatus65AndOneLine) {
  const std::string goodReplay = R"({"version":1,"ticks":100,"inputs":[]})";
  std::string unsorted = CourseText;
  // Replaces the 8 characters "z":5000, which puts the rock at 500, before the litter at 700, and
  // so breaks the rising order of the items.
  unsorted.replace(unsorted.find(R"("z":5000)"), 8, R"("z":500)");
  struct Case {
    std::string course;
    std::string replay;
    const char* error;
  };
  // Each error is the expected beginning of the message. Field paths follow the document as given:
  // a wrapped course is named course.ends, a bare one items[1].
  const Case cases[] = {
      {"{", goodReplay, "course: not JSON: "},
      {R"({"version":1})", goodReplay, "course: the document has no seed"},
      {R"({"course":{"version":1,"seed":0,"ends":[1],"waves":[],"items":[]}})", goodReplay,
       "course: course.ends has 1 entries, expected at least 10"},
      {unsorted, goodReplay, "course: items[1].z 500 is below items[0].z 700"},
      {R"({"shield":"x","course":{}})", goodReplay,
       "course: shield is a string, expected an integer"},
      {CourseText, R"({"version":1,"ticks":"9","inputs":[]})",
       "replay: ticks is a string, expected an integer"},
      {CourseText, R"({"version":1,"ticks":36001,"inputs":[]})",
       "replay: ticks is 36001, expected 0..36000"},
      {CourseText,
       R"({"type":"replay","replay":{"version":1,"ticks":20,"inputs":[{"tick":4,"lane":1,"jump":false},{"tick":4,"lane":2,"jump":false}]}})",
       "replay: replay.inputs[1].tick 4 is not after replay.inputs[0].tick 4"},
      {CourseText, R"({"type":"hud","replay":{}})", "replay: type is \"hud\", expected \"replay\""},
      {CourseText, R"({"version":1,"ticks":9,"inputs":[{"tick":1,"lane":4,"jump":false}]})",
       "replay: inputs[0].lane is 4, expected 0..3"},
      {CourseText, R"({"version":1,"ticks":9,"inputs":[{"tick":1,"lane":2}]})",
       "replay: inputs[0] has no jump"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Verify(c.course, c.replay);
    EXPECT_EQ(outcome.status, 65) << c.error;
    EXPECT_TRUE(outcome.lines.empty());
    // Only the beginning is compared, because what follows "not JSON: " is the parser's own
    // wording.
    EXPECT_TRUE(outcome.error.starts_with(c.error)) << outcome.error;
    EXPECT_EQ(std::count(outcome.error.begin(), outcome.error.end(), '\n'), 1) << outcome.error;
  }
}

// A replay comes from a player's device: whatever it holds, the verifier
// refuses it with one short line and status 65, in bounded time and memory.
TEST_F(VerifyCommand, RefusesHostileDocumentsWithStatus65) {
  const std::string goodReplay = R"({"version":1,"ticks":100,"inputs":[]})";
  // 200000 unknown keys are not an error: the case expects status 0, so it checks that such a
  // document is still read through and its extra keys passed over.
  std::string manyKeys = R"({"version":1,"ticks":100,"inputs":[])";
  for (int i = 0; i < 200000; ++i)
    manyKeys += ",\"k" + std::to_string(i) + "\":0";
  manyKeys += "}";
  struct Case {
    std::string name;
    std::string course;
    std::string replay;
    int status;
    const char* error;
  };
  // The deep replay hides its nesting under an unknown key, which the limit of 32 levels still
  // covers. The good replay is 37 bytes long, so the NUL after it sits at offset 37, counted from
  // 0. In the last case control characters must come back as visible escapes, or the message would
  // break into two lines.
  const Case cases[] = {
      {"deep", CourseText,
       R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') +
           R"(,"version":1,"ticks":1,"inputs":[]})",
       65, "replay: nested deeper than 32 levels"},
      {"deep course", R"({"x":)" + std::string(50000, '[') + std::string(50000, ']') + "}",
       goodReplay, 65, "course: nested deeper than 32 levels"},
      {"nul", CourseText, goodReplay + std::string(1, '\0') + "garbage", 65,
       "replay: not JSON: a NUL byte at offset 37"},
      {"trailing", CourseText, goodReplay + "{}", 65, "replay: not JSON: "},
      {"many keys", CourseText, manyKeys, 0, ""},
      {"escapes", CourseText,
       "{\"type\":\"\\u001b[2J\\nhud" + std::string(10000, 'z') + "\",\"replay\":{}}", 65,
       "replay: type is \"\\x1b[2J\\nhudzzz"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Verify(c.course, c.replay);
    EXPECT_EQ(outcome.status, c.status) << c.name << ": " << outcome.error;
    EXPECT_TRUE(outcome.error.starts_with(c.error)) << c.name << ": " << outcome.error;
    // The accepted case has no error line to measure.
    if (c.status == 0) continue;
    EXPECT_EQ(std::count(outcome.error.begin(), outcome.error.end(), '\n'), 1) << c.name;
    // The last case sends a type of over 10000 characters, so the message has to cut the value
    // short.
    EXPECT_LE(outcome.error.size(), 200u) << c.name;
  }
}

TEST_F(VerifyCommand, RefusesADocumentAboveItsSizeLimitBeforeReadingItWhole) {
  // /dev/zero never ends: the reader must stop at the limit.
  const Outcome endless = Run({"--course", File("c.json", CourseText), "--replay", "/dev/zero"});
  EXPECT_EQ(endless.status, 65);
  EXPECT_EQ(endless.error, "replay: at least 4194305 bytes, above the limit of 4194304\n");

  const std::string big =
      File("big.json", R"({"version":1,"ticks":1,"inputs":[)" + std::string(5 << 20, ' ') + "]}");
  const Outcome large = Run({"--course", File("c.json", CourseText), "--replay", big});
  EXPECT_EQ(large.status, 65);
  EXPECT_EQ(large.error, "replay: " + std::to_string(std::filesystem::file_size(big)) +
                             " bytes, above the limit of 4194304\n");
}

TEST_F(VerifyCommand, ADirectoryIsAFileThatCannotBeRead) {
  // The replay {} would be refused too, but the course is reported first, with 66 and not the 65
  // of bad content.
  const Outcome outcome = Run({"--course", dir_.string(), "--replay", File("r.json", "{}")});
  EXPECT_EQ(outcome.status, 66);
  EXPECT_TRUE(outcome.error.starts_with("course: cannot read ")) << outcome.error;
}

TEST_F(VerifyCommand, BadArgumentsGiveTheUsageWithStatus64) {
  const std::string course = File("c.json", CourseText);
  // 99999999999 is a number but does not fit in 32 bits. The course file also stands in for the
  // replay, which it is not; 64 instead of 65 shows that the arguments are judged before the
  // content.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--course", course},
      {"--course", course, "--replay"},
      {"--course", course, "--replay", course, "--shield", "two"},
      {"--course", course, "--replay", course, "--jump", "99999999999"},
      {"--course", course, "--replay", course, "--fast"},
  };
  for (const auto& words : cases) {
    const Outcome outcome = Run(words);
    EXPECT_EQ(outcome.status, 64);
    EXPECT_NE(outcome.error.find(VerifyUsage), std::string::npos) << outcome.error;
  }
}

TEST_F(VerifyCommand, UnreadableFileGivesStatus66) {
  const Outcome outcome =
      Run({"--course", (dir_ / "missing.json").string(), "--replay", File("r.json", "{}")});
  EXPECT_EQ(outcome.status, 66);
  EXPECT_TRUE(outcome.error.starts_with("course: cannot read ")) << outcome.error;
}

}  // namespace
}  // namespace qor::app
