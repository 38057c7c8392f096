// The `qor` front door: help, version, and the choice of subcommand.

#include "app/tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/course_command.h"
#include "app/plan_command.h"
#include "app/play_command.h"
#include "app/run_command.h"
#include "app/shot_command.h"
#include "app/verify_command.h"
#include "support/scratch_folder.h"

namespace qor::app {
namespace {

// Drives the tool's entry points in-process and checks exit status, stdout and stderr together.
// Most tests go through the Qor helper, which hands RunQor a list of words and two string streams
// and returns what came back. The later tests cover the path without streams: RunQorWithoutStreams
// either returns a finished VerifyText or declines with an empty optional, and Deliver writes such
// a text to C FILE handles. That path has to agree with the streamed one, so the streamed result
// serves as the expected value.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The words are views, so the strings behind them must outlive the call. The status is taken first
// because the streams hold their text only once RunQor has returned.
Outcome Qor(const std::vector<std::string_view>& words) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunQor(words, out, err);
  return {status, out.str(), err.str()};
}

TEST(Tool, EveryCommandsHelpGoesToStdoutWithStatus0) {
  const std::pair<std::string_view, std::string_view> commands[] = {
      {"run", RunUsage},       {"shot", ShotUsage},     {"plan", PlanUsage},
      {"course", CourseUsage}, {"verify", VerifyUsage}, {"play", PlayUsage},
  };
  for (const auto& [name, usage] : commands) {
    for (const std::string_view help : {"--help", "-h"}) {
      const Outcome outcome = Qor({name, help});
      EXPECT_EQ(outcome.status, 0) << name;
      // Only the start is compared, so help may go on after the usage line.
      EXPECT_TRUE(outcome.out.starts_with(std::string(usage) + "\n")) << outcome.out;
      EXPECT_EQ(outcome.err, "") << name;
    }
    // Also after other words, which are not read.
    EXPECT_EQ(Qor({name, "--seed", "7", "--help"}).status, 0) << name;
  }
}

TEST(Tool, VersionAndTheListOfCommands) {
  const Outcome version = Qor({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "qor " + std::string(QorVersion) + "\n");

  for (const std::string_view help : {"--help", "-h", "help"}) {
    const Outcome list = Qor({help});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find(std::string(VerifyUsage) + "\n"), std::string::npos);
    EXPECT_NE(list.out.find(std::string(RunUsage) + "\n"), std::string::npos);
  }
}

TEST(Tool, WithoutAKnownCommandEveryUsageGoesToStderrWithStatus64) {
  // The first element names its type because the loop deduces the list's type from it; bare braces
  // give nothing to deduce. The last case shows that --version counts only when it stands alone.
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{}, {"fly"}, {"--verbose"}, {"--version", "x"}}) {
    const Outcome outcome = Qor(words);
    EXPECT_EQ(outcome.status, 64);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(std::string(CourseUsage) + "\n"), std::string::npos);
  }
  // A known command still refuses its own bad arguments.
  const Outcome plan = Qor({"plan", "--seed", "x"});
  EXPECT_EQ(plan.status, 64);
  EXPECT_NE(plan.err.find(PlanUsage), std::string::npos);
}

TEST(Tool, OutputThatCannotBeWrittenIsAFailureNotSuccess) {
  // A stream with nowhere to write stands for a full disk or a closed file.
  std::ostream nowhere(nullptr);
  std::ostringstream err;
  const std::vector<std::string_view> plan = {"plan", "--seed", "7"};
  // A stream built on a null buffer starts with its bad bit set, so whatever the command prints is
  // lost and the status must say so.
  EXPECT_EQ(RunQor(plan, nowhere, err), 74);
  EXPECT_EQ(err.str(), "qor: cannot write the output\n");

  // A command that failed already keeps its own status.
  std::ostringstream refusal;
  const std::vector<std::string_view> bad = {"plan", "--seed", "x"};
  EXPECT_EQ(RunQor(bad, nowhere, refusal), 64);
}

// `qor verify` of one replay is answered without streams, to the letter as
// through them; every other use of the command, and any other command, is
// left to the streams.
TEST(Tool, AnswersOneVerificationWithoutStreamsAsThroughThem) {
  const testing::ScratchFolder scratch("qor-tool");
  const std::string course = scratch.Write(
      "course.json",
      R"({"version":1,"seed":0,"ends":[1000,2000,3000,4000,5000,6000,7000,8000,9000,10000],)"
      R"("waves":[],"items":[{"id":0,"kind":0,"lane":2,"z":700,"stage":1,"radius":500,)"
      R"("height":0,"direction":0}]})");
  const std::string replay = scratch.Write(
      "replay.json", R"({"version":1,"ticks":12,"inputs":[{"tick":3,"lane":3,"jump":false}]})");
  // This file is never written, so opening it fails, while the folder below exists but is no
  // readable file. They are two separate ways for input to fail.
  const std::string missing = (scratch.Path() / "missing.json").string();
  const std::string folder = scratch.Path().string();
  // Refused arguments belong here too: a missing --replay, an unknown flag, or --batch mixed with
  // --course is still answered without streams.
  const std::vector<std::vector<std::string_view>> plain = {
      {"verify", "--course", course, "--replay", replay},
      {"verify", "--course", course, "--replay", replay, "--shield", "2", "--jump", "1"},
      {"verify", "--course", course, "--replay", course},
      {"verify", "--course", missing, "--replay", replay},
      {"verify", "--course", folder, "--replay", replay},
      {"verify", "--course", course},
      {"verify", "--course", course, "--replay", replay, "--fast"},
      {"verify", "--batch", "--course", course},
      {"verify"},
  };
  for (const std::vector<std::string_view>& words : plain) {
    const std::optional<VerifyText> text = RunQorWithoutStreams(words);
    // This must be an ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(text) << words.size();
    const Outcome streamed = Qor(words);
    EXPECT_EQ(text->status, streamed.status) << streamed.err;
    EXPECT_EQ(text->out, streamed.out);
    EXPECT_EQ(text->err, streamed.err);
  }
  // Matching texts alone would also pass if both paths failed alike, so this pins the first case
  // as a real success.
  EXPECT_EQ(RunQorWithoutStreams(plain[0])->status, 0);
  // Here --batch has just its file, and --help wins even after a complete course and replay.
  const std::vector<std::vector<std::string_view>> streamed = {
      {"verify", "--course", course, "--replay", replay, "--trace"},
      {"verify", "--batch", missing},
      {"verify", "--course", course, "--replay", replay, "--help"},
      {"verify", "-h"},
      {"plan", "--seed", "7"},
      {"--version"},
      {},
  };
  for (const std::vector<std::string_view>& words : streamed)
    EXPECT_FALSE(RunQorWithoutStreams(words)) << words.size();
}

TEST(Tool, AnAnswerWithoutStreamsThatCannotBeWrittenIsAFailureNotSuccess) {
  // On Linux /dev/full opens normally but refuses writes for lack of space. Stdio may hold the 18
  // bytes of the first answer in its buffer, so the failure can surface as late as the flush.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> full(std::fopen("/dev/full", "w"),
                                                             std::fclose);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), std::fclose);
  ASSERT_TRUE(full && err);
  // Reads back what was written to err, then rewinds so that the next message starts at offset 0.
  // The file is not truncated, so a shorter message leaves the tail of a longer one behind it.
  const auto said = [&] {
    std::fflush(err.get());
    std::rewind(err.get());
    std::string text(256, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), err.get()));
    std::rewind(err.get());
    return text;
  };
  EXPECT_EQ(Deliver(VerifyText{0, "{\"type\":\"result\"}\n", ""}, full.get(), err.get()), 74);
  EXPECT_EQ(said(), "qor: cannot write the output\n");
  // A refusal keeps its own status and words.
  EXPECT_EQ(Deliver(VerifyText{65, "", "course: no\n"}, full.get(), err.get()), 65);
  // The refusal's 11 bytes overwrite the start of the earlier 29-byte message, whose last 18 bytes
  // remain, so only the first 11 are compared.
  EXPECT_EQ(said().substr(0, 11), "course: no\n");
}

}  // namespace
}  // namespace qor::app
