#include "launch/messages.h"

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

TEST(Messages, ReplayMessageCarriesTheWholeReplayAndTheRunId) {
  ReplayEvent event;
  event.replay.ticks = 9;
  event.replay.inputs.push_back({1, 3, false});
  event.runId = "r-1";
  EXPECT_EQ(ToJson(event).dump(), R"({"type":"replay","replay":{"version":1,"ticks":9,"inputs":)"
                                  R"([{"tick":1,"lane":3,"jump":false}]},"runId":"r-1"})");
  event.runId.reset();
  EXPECT_EQ(ToJson(event)["runId"], nullptr);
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
