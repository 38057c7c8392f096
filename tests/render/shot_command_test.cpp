// `qor shot` end to end: its arguments, and a small picture of a real run.
// Where the machine gives no OpenGL ES 3 context the command must say so
// with status 69, and the picture tests are skipped.

#include "app/shot_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "session/exit_codes.h"
#include "support/tool_run.h"

namespace qor::app {
namespace {

namespace fs = std::filesystem;
using qor::testing::RunTool;

fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("qor_shot_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

TEST(ShotCommandTest, RefusesArgumentsItCannotUse) {
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"--out", "a.png"},                                 // no time
           {"--at", "4"},                                      // no file
           {"--at", "four", "--out", "a.png"},                 // not a number
           {"--at", "-1", "--out", "a.png"},                   // before the start
           {"--at", "4", "--size", "540", "--out", "a.png"},   // no height
           {"--at", "4", "--size", "4x4", "--out", "a.png"},   // too small
           {"--at", "4", "--fps", "30", "--out", "a.png"}}) {  // not an option of shot
    const testing::ToolRun run = RunTool(RunShot, words);
    EXPECT_EQ(run.status, ExitUsage) << words[0] << " " << words[1];
    EXPECT_NE(run.error.find("usage: qor shot"), std::string::npos);
  }
}

// A refused word is quoted escaped, as every command quotes it: a terminal
// escape in an argument does not reach the terminal.
TEST(ShotCommandTest, QuotesARefusedWordEscaped) {
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"--at", "\x1b[2J", "--out", "a.png"},
                                             {"--at", "1", "--size", "\x1bx9", "--out", "a.png"}}) {
    const testing::ToolRun run = RunTool(RunShot, words);
    EXPECT_EQ(run.status, ExitUsage);
    EXPECT_EQ(run.error.find('\x1b'), std::string::npos) << run.error;
    EXPECT_NE(run.error.find("\"\\x1b"), std::string::npos) << run.error;
  }
}

TEST(ShotCommandTest, WritesAPictureOfEachTimeAndReportsItsCost) {
  const fs::path out = Scratch("frame.png");
  const testing::ToolRun run = RunTool(RunShot, {"--config", R"({"seed":7})", "--at", "0.5,1",
                                                 "--size", "64x128", "--out", out.string()});
  if (run.status == ExitUnavailable) GTEST_SKIP() << "no OpenGL ES 3 context here: " << run.error;
  ASSERT_EQ(run.status, ExitOk) << run.error;
  EXPECT_FALSE(run.lines.empty()) << "the host's messages, as qor run prints them";
  for (const char* time : {"0.5", "1"}) {
    const fs::path picture = Scratch(std::string("frame-") + time + ".png");
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << picture;
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 128);
    stbi_image_free(pixels);
    EXPECT_NE(run.error.find(picture.string() + " at " + time + " s: "), std::string::npos)
        << run.error;
  }
  EXPECT_NE(run.error.find(" draw calls, "), std::string::npos);
  EXPECT_NE(run.error.find(" triangles, "), std::string::npos);
  fs::remove_all(out.parent_path());
}

// A picture that cannot be written is found out before the run is played:
// nothing plays, so the game sends nothing.
TEST(ShotCommandTest, AnUnwritablePictureIsAnErrorBeforeTheRun) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  for (const std::vector<std::string>& out :
       {std::vector<std::string>{"--out", "/nonexistent-dir/x.png"},
        std::vector<std::string>{"--out", folder},
        std::vector<std::string>{"--at", "0,400", "--out", "/nonexistent-dir/x.png"}}) {
    std::vector<std::string> words = {"--size", "32x32"};
    if (out.size() == 2) words.insert(words.end(), {"--at", "0"});
    words.insert(words.end(), out.begin(), out.end());
    const testing::ToolRun run = RunTool(RunShot, words);
    EXPECT_EQ(run.status, ExitCantCreate) << run.error;
    EXPECT_NE(run.error.find("cannot write the picture \"" + out.back().substr(0, 17)),
              std::string::npos)
        << run.error;
    EXPECT_TRUE(run.lines.empty());
  }
}

}  // namespace
}  // namespace qor::app
