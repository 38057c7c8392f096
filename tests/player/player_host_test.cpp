#include "player/player_host.h"

#include <gtest/gtest.h>

#include <streambuf>
#include <string>

namespace qor::player {
namespace {

// Keeps what was written, and what of it had been flushed at the last sync.
class SyncedText : public std::stringbuf {
 public:
  const std::string& Flushed() const { return flushed_; }

 protected:
  int sync() override {
    flushed_ = str();
    return 0;
  }

 private:
  std::string flushed_;
};

TEST(PlayerHost, FlushesEveryLineAtOnceAndShowsItInTheHud) {
  SyncedText text;
  std::ostream out(&text);
  HudState hud;
  double now = 3.0;
  PlayerHost host(out, R"({"seed":7})", hud, [&now] { return now; });
  EXPECT_EQ(host.LaunchText(), R"({"seed":7})");

  const std::string reward = R"({"type":"reward","points":5.0,"planting":false,"x":0.4,"y":0.7})";
  host.SendEvent(reward);
  EXPECT_EQ(text.Flushed(), reward + "\n");
  now = 4.0;
  host.SendEvent(R"({"type":"ready"})");
  EXPECT_EQ(text.Flushed(), reward + "\n" + R"({"type":"ready"})" + "\n");

  // The reward came at 3 s by the host's clock, and is timed from then.
  hud.Expire(3.0 + HudState::RewardSeconds - 0.01);
  ASSERT_EQ(hud.Rewards().size(), 1u);
  hud.Expire(3.0 + HudState::RewardSeconds + 0.01);
  EXPECT_TRUE(hud.Rewards().empty());
}

}  // namespace
}  // namespace qor::player
