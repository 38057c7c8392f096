#include "launch/messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/capture_bridge.h"

namespace qor {
namespace {

TEST(Messages, RecordsWriteTheirFieldsInOrderWithShortFloats) {
  EXPECT_EQ(ToJson(RunEvent{"checkpoint", 25, 3, false}).dump(),
            R"({"type":"checkpoint","score":25.0,"level":3,"win":false})");

  Hud hud;
  hud.name = "Green Avenue";
  hud.score = 10.5f;
  hud.progress = 0.15f;
  hud.countdown = 3;
  hud.sapling = true;
  EXPECT_EQ(ToJson(hud).dump(),
            R"({"type":"hud","name":"Green Avenue","score":10.5,"banked":0.0,"level":1,"bag":0,)"
            R"("missed":0,"shield":0,"jumps":0,"progress":0.15,"countdown":3.0,"sapling":true})");

  EXPECT_EQ(ToJson(Reward{"reward", 12.5f, true, 0.25f, 0.85f}).dump(),
            R"({"type":"reward","points":12.5,"planting":true,"x":0.25,"y":0.85})");
}

// What is sent is written field by field into a reused buffer; it must be
// the records' JSON dumps byte for byte.
std::string Written(const auto& message) {
  std::string text;
  engine::JsonWriter out(text);
  WriteJson(out, message);
  return text;
}

TEST(Messages, WrittenTextIsTheRecordsDump) {
  Hud hud;
  hud.name = "Stage \"Ten\" \u00e9";
  hud.score = 999.9f;
  hud.banked = 0.1f + 0.2f;
  hud.level = 10;
  hud.bag = 2147483647;
  hud.missed = -1;
  hud.progress = -0.0f;
  hud.countdown = 2.9833333f;
  hud.sapling = true;
  EXPECT_EQ(Written(hud), ToJson(hud).dump());
  EXPECT_EQ(Written(Hud{}), ToJson(Hud{}).dump());
  for (const RunEvent& event : {RunEvent{"ready", 0, 1, false}, RunEvent{"finish", 1000, 10, true},
                                RunEvent{"checkpoint", 12.35f, 3, false}}) {
    EXPECT_EQ(Written(event), ToJson(event).dump());
  }
  const Reward reward{"reward", 0.5f, false, 1.0f / 3, std::nanf("")};
  EXPECT_EQ(Written(reward), ToJson(reward).dump());

  ReplayEvent replay;
  replay.replay.ticks = 36000;
  replay.replay.inputs = {{1, 2, false}, {31, 3, true}, {36000, 0, false}};
  EXPECT_EQ(Written(replay), ToJson(replay).dump());
  replay.runId = "run \u2603 \"7\"";
  EXPECT_EQ(Written(replay), ToJson(replay).dump());
  replay.replay.inputs.clear();
  EXPECT_EQ(Written(replay), ToJson(replay).dump());
}

TEST(Messages, SentMessagesAreTheWrittenTextsAndReuseOneBuffer) {
  host::CaptureBridge host;
  host::ScopedBridge installed(host);
  Hud hud;
  hud.name = "Green Avenue";
  SendMessage(hud);
  VerifiedReplay replay;
  replay.ticks = 4;
  replay.inputs = {{1, 1, true}};
  SendReplayMessage(replay, std::string("r1"));
  SendMessage(hud);
  ASSERT_EQ(host.Events().size(), 3u);
  EXPECT_EQ(host.Events()[0], ToJson(hud).dump());
  EXPECT_EQ(host.Events()[1], ToJson(ReplayEvent{"replay", replay, "r1"}).dump());
  EXPECT_EQ(host.Events()[2], host.Events()[0]);
}

TEST(Messages, ReplayMessageCarriesTheWholeReplayAndTheRunId) {
  ReplayEvent event;
  event.replay.ticks = 9;
  event.replay.inputs.push_back({1, 3, false});
  event.runId = "r-1";
  EXPECT_EQ(ToJson(event).dump(), R"({"type":"replay","replay":{"version":1,"ticks":9,"inputs":)"
                                  R"([{"tick":1,"lane":3,"jump":false}]},"runId":"r-1"})");
  event.runId.reset();
  EXPECT_EQ(ToJson(event)["runId"], nullptr);

  // DEL and C1 controls in a host's run id go back escaped.
  host::CaptureBridge host;
  host::ScopedBridge installed(host);
  SendReplayMessage(event.replay, std::string("\x7f\xc2\x9b"
                                              "2J"));
  ASSERT_EQ(host.Events().size(), 1u);
  EXPECT_THAT(host.Events()[0], ::testing::EndsWith(R"(,"runId":"\u007f\u009b2J"})"));
}

TEST(Messages, SendGoesThroughTheInstalledBridgeAndFailsWithoutOne) {
  host::CaptureBridge capture;
  {
    host::ScopedBridge installed(capture);
    SendJson(ReadyText);
    SendMessage(RunEvent{"finish", 7, 10, true});
  }
  EXPECT_EQ(capture.Events(),
            (std::vector<std::string>{R"({"type":"ready"})",
                                      R"({"type":"finish","score":7.0,"level":10,"win":true})"}));
  EXPECT_THROW(SendJson(PauseRequestedText), host::BridgeUnavailable);
}

}  // namespace
}  // namespace qor
