/*
 * Checks the exact JSON text of the messages sent to the host, and their way there. MessageText
 * turns a record into text, which the tests compare as a string, so field order and number format
 * count as well as values. SendMessage, SendReplayMessage and SendJson pass text to the bridge
 * that a ScopedBridge has installed, here a CaptureBridge whose Events() lists what arrived.
 * Sending therefore needs a live ScopedBridge, and throws without one.
 */
#include "launch/messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "host/capture_bridge.h"

namespace qor {
namespace {

// Whole floats keep a decimal part, 25 becoming 25.0, while integers such as level do not.
TEST(Messages, RecordsWriteTheirFieldsInOrderWithShortFloats) {
  EXPECT_EQ(MessageText(RunEvent{"checkpoint", 25, 3, false}),
            R"({"type":"checkpoint","score":25.0,"level":3,"win":false})");

  Hud hud;
  hud.name = "Green Avenue";
  hud.score = 10.5f;
  // As a double this float is about 0.150000006, so the expected 0.15 holds only if the shortest
  // float form is written.
  hud.progress = 0.15f;
  hud.countdown = 3;
  hud.sapling = true;
  EXPECT_EQ(MessageText(hud),
            R"({"type":"hud","name":"Green Avenue","score":10.5,"banked":0.0,"level":1,"bag":0,)"
            R"("missed":0,"shield":0,"jumps":0,"progress":0.15,"countdown":3.0,"sapling":true})");

  EXPECT_EQ(MessageText(Reward{"reward", 12.5f, true, 0.25f, 0.85f}),
            R"({"type":"reward","points":12.5,"planting":true,"x":0.25,"y":0.85})");
}

// The text of awkward values, byte for byte: escaped quotes and UTF-8 kept,
// -0, a float's shortest form (not its double's), NaN as null, the largest
// int, an empty list; each text reads back as JSON.
TEST(Messages, AwkwardValuesAreWrittenExactly) {
  Hud hud;
  hud.name = "Stage \"Ten\" \u00e9";
  hud.score = 999.9f;
  // The float sum rounds to the float nearest 0.3 and is written as 0.3. Added as doubles, the
  // values would give 0.30000000000000004.
  hud.banked = 0.1f + 0.2f;
  hud.level = 10;
  hud.bag = 2147483647;
  hud.missed = -1;
  hud.progress = -0.0f;
  hud.countdown = 2.9833333f;
  hud.sapling = true;
  ReplayEvent replay;
  replay.replay.ticks = 36000;
  replay.replay.inputs = {{1, 2, false}, {31, 3, true}, {36000, 0, false}};
  // Three variants come from one record: the first has no run id and writes null, the second adds
  // an id with a quote and a non-ASCII character, and the third keeps that id but has no inputs.
  ReplayEvent named = replay;
  named.runId = "run \u2603 \"7\"";
  ReplayEvent empty = named;
  empty.replay.inputs.clear();

  const std::pair<std::string, std::string_view> cases[] = {
      {MessageText(hud),
       R"({"type":"hud","name":"Stage \"Ten\" é","score":999.9,"banked":0.3,"level":10,)"
       R"("bag":2147483647,"missed":-1,"shield":0,"jumps":0,"progress":-0.0,)"
       R"("countdown":2.9833333,"sapling":true})"},
      {MessageText(Hud{}),
       R"({"type":"hud","name":"","score":0.0,"banked":0.0,"level":1,"bag":0,"missed":0,)"
       R"("shield":0,"jumps":0,"progress":0.0,"countdown":0.0,"sapling":false})"},
      {MessageText(RunEvent{"ready", 0, 1, false}),
       R"({"type":"ready","score":0.0,"level":1,"win":false})"},
      {MessageText(RunEvent{"finish", 1000, 10, true}),
       R"({"type":"finish","score":1000.0,"level":10,"win":true})"},
      {MessageText(RunEvent{"checkpoint", 12.35f, 3, false}),
       R"({"type":"checkpoint","score":12.35,"level":3,"win":false})"},
      {MessageText(Reward{"reward", 0.5f, false, 1.0f / 3, std::nanf("")}),
       R"({"type":"reward","points":0.5,"planting":false,"x":0.33333334,"y":null})"},
      {MessageText(replay),
       R"({"type":"replay","replay":{"version":1,"ticks":36000,"inputs":[{"tick":1,"lane":2,)"
       R"("jump":false},{"tick":31,"lane":3,"jump":true},{"tick":36000,"lane":0,"jump":false}]},)"
       R"("runId":null})"},
      {MessageText(named),
       R"({"type":"replay","replay":{"version":1,"ticks":36000,"inputs":[{"tick":1,"lane":2,)"
       R"("jump":false},{"tick":31,"lane":3,"jump":true},{"tick":36000,"lane":0,"jump":false}]},)"
       R"("runId":"run ☃ \"7\""})"},
      {MessageText(empty),
       R"({"type":"replay","replay":{"version":1,"ticks":36000,"inputs":[]},)"
       R"("runId":"run ☃ \"7\""})"},
  };
  for (const auto& [written, expected] : cases) {
    EXPECT_EQ(written, expected);
    // A text can match its expectation and still be bad JSON if both hold the same mistake, so
    // each is parsed as well.
    EXPECT_TRUE(engine::Json::accept(written)) << written;
  }
}

// The replay's text is shorter than the hud's on either side of it. If a send left part of the
// previous text behind, the second or third event would differ from what MessageText gives.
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
  EXPECT_EQ(host.Events()[0], MessageText(hud));
  EXPECT_EQ(host.Events()[1], MessageText(ReplayEvent{"replay", replay, "r1"}));
  EXPECT_EQ(host.Events()[2], host.Events()[0]);
}

TEST(Messages, ReplayMessageCarriesTheWholeReplayAndTheRunId) {
  ReplayEvent event;
  event.replay.ticks = 9;
  event.replay.inputs.push_back({1, 3, false});
  event.runId = "r-1";
  EXPECT_EQ(MessageText(event), R"({"type":"replay","replay":{"version":1,"ticks":9,"inputs":)"
                                R"([{"tick":1,"lane":3,"jump":false}]},"runId":"r-1"})");
  // An absent id is written as null rather than as an empty string.
  event.runId.reset();
  EXPECT_EQ(engine::Json::parse(MessageText(event))["runId"], nullptr);

  // DEL and C1 controls in a host's run id go back escaped.
  host::CaptureBridge host;
  host::ScopedBridge installed(host);
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the 2
  // would join \x9b. The bytes c2 9b are the UTF-8 form of U+009B.
  SendReplayMessage(event.replay, std::string("\x7f\xc2\x9b"
                                              "2J"));
  ASSERT_EQ(host.Events().size(), 1u);
  EXPECT_THAT(host.Events()[0], ::testing::EndsWith(R"(,"runId":"\u007f\u009b2J"})"));
}

TEST(Messages, SendGoesThroughTheInstalledBridgeAndFailsWithoutOne) {
  host::CaptureBridge capture;
  {
    // The inner block ends the installation, so the SendJson after it finds no bridge. The capture
    // itself lives on and keeps its two events.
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
