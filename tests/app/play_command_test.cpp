#include "app/play_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tool_run.h"

namespace qor::app {
namespace {

testing::ToolRun Play(const std::vector<std::string>& words) {
  return testing::RunTool(RunPlay, words);
}

// The arguments are read before any window opens, so these need no display.
TEST(PlayCommand, RefusesBadArgumentsAndScripts) {
  const std::vector<std::vector<std::string>> usage = {
      {"--seconds"},         {"--seconds", "0"},        {"--window", "400"},
      {"--window", "10x10"}, {"--window", "400x-800"},  {"--bogus"},
      {"--frames", "10"},    {"--screen", "1080x2400"},
  };
  for (const auto& words : usage) {
    const testing::ToolRun run = Play(words);
    EXPECT_EQ(run.status, 64) << words[0];
    EXPECT_NE(run.error.find(PlayUsage), std::string::npos) << run.error;
    EXPECT_TRUE(run.lines.empty());
  }
  const auto bad = std::filesystem::temp_directory_path() / "qor-play-bad.txt";
  std::ofstream(bad) << "1.0 key left\n2.0 jump\n";
  EXPECT_EQ(Play({"--input", bad.string()}).status, 65);
  EXPECT_EQ(Play({"--input", "/nonexistent/qor/script.txt"}).status, 66);
  EXPECT_EQ(Play({"--config", "@/nonexistent/qor/launch.json"}).status, 66);
}

// Without a display there is no player: status 69 and one line saying why,
// and the game never starts (no message on stdout).
TEST(PlayCommand, WithoutADisplayIsUnavailable) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  const testing::ToolRun run = Play({"--seconds", "1"});
  if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(run.status, 69);
  EXPECT_NE(run.error.find("play: no display"), std::string::npos) << run.error;
  EXPECT_TRUE(run.lines.empty());
}

}  // namespace
}  // namespace qor::app
