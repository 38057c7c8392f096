// Games that share a process share nothing else: two runs stepped in turn on
// one thread each send their host what they send when they run alone.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "autopilot/frame_driver.h"
#include "engine/core/game_context.h"
#include "engine/core/json_record.h"
#include "host/capture_bridge.h"
#include "host_course/host_course.h"
#include "session/run_scene.h"

namespace qor {
namespace {

constexpr float Step = 1.0f / 60;
constexpr double AfterEndSeconds = 2;
constexpr double MaxGameSeconds = 30 * 60;

// One game with its own state, a host that keeps its messages, and the
// autopilot playing it; the game is current only while it is built,
// stepped and taken down.
class PilotedGame {
 public:
  explicit PilotedGame(std::string launch) : host_(std::move(launch)) {
    const engine::ScopedGame current(state_);
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    installed_.emplace(host_);
    run_.emplace(1080, 2400);
    driver_.emplace(run_->Scene(), run_->World(), std::vector<engine::InputEvent>{});
    driver_->StartAutopilot(Step);
  }
  ~PilotedGame() {
    const engine::ScopedGame current(state_);
    driver_.reset();
    run_.reset();
    installed_.reset();
  }
  PilotedGame(const PilotedGame&) = delete;
  PilotedGame& operator=(const PilotedGame&) = delete;

  // One frame; false, with nothing done, once the run is over.
  bool Frame() {
    const engine::ScopedGame current(state_);
    const double clock = run_->Scene().Clock().UnscaledTime();
    if (clock >= MaxGameSeconds || (endedAt_ && clock >= *endedAt_ + AfterEndSeconds)) {
      return false;
    }
    driver_->Frame(Step);
    if (!endedAt_ && run_->Ended()) endedAt_ = run_->Scene().Clock().UnscaledTime();
    return true;
  }

  const std::vector<std::string>& Messages() const { return host_.Events(); }

 private:
  engine::GameContext state_;  // first: everything below lives in it
  host::CaptureBridge host_;
  std::optional<host::ScopedBridge> installed_;
  std::optional<app::RunScene> run_;
  std::optional<FrameDriver> driver_;
  std::optional<double> endedAt_;
};

std::string Ordinary(int seed) {
  return "{\"seed\":" + std::to_string(seed) + "}";
}

std::string Verified(int seed) {
  return engine::DumpJson(
      host_course::HostLaunch(host_course::BuildHostCourse(seed), std::string("side-by-side")));
}

// What a launch sends when its game runs alone in the process; each is
// played once.
const std::vector<std::string>& Alone(const std::string& launch) {
  static std::map<std::string, std::vector<std::string>> streams;
  auto found = streams.find(launch);
  if (found == streams.end()) {
    PilotedGame game(launch);
    while (game.Frame()) {
    }
    found = streams.emplace(launch, game.Messages()).first;
  }
  return found->second;
}

struct Pair {
  const char* name;
  std::string first;
  std::string second;
};

void PrintTo(const Pair& pair, std::ostream* out) {
  *out << pair.name;
}

class GamesSideBySide : public ::testing::TestWithParam<Pair> {};

TEST_P(GamesSideBySide, EachSendsTheStreamItSendsAlone) {
  const Pair& pair = GetParam();
  const std::vector<std::string>& firstAlone = Alone(pair.first);
  const std::vector<std::string>& secondAlone = Alone(pair.second);
  ASSERT_GT(firstAlone.size(), 100u);
  ASSERT_GT(secondAlone.size(), 100u);

  // Started together, stepped a frame each in turn until both are over;
  // the one that ends first leaves the other to run on alone.
  PilotedGame first(pair.first);
  PilotedGame second(pair.second);
  bool firstRuns = true;
  bool secondRuns = true;
  while (firstRuns || secondRuns) {
    if (firstRuns) firstRuns = first.Frame();
    if (secondRuns) secondRuns = second.Frame();
  }
  EXPECT_TRUE(first.Messages() == firstAlone) << "the first game's stream changed";
  EXPECT_TRUE(second.Messages() == secondAlone) << "the second game's stream changed";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GamesSideBySide,
    ::testing::Values(Pair{"TwoOrdinaryRuns", Ordinary(7), Ordinary(42)},
                      Pair{"AVerifiedRunBesideAnOrdinaryOne", Verified(3), Ordinary(3)},
                      Pair{"OneVerifiedLaunchTwice", Verified(1), Verified(1)}),
    [](const ::testing::TestParamInfo<Pair>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace qor
