// The C interface as a host in C would use it: messages through the
// callback, failures of the host taking the game's failure paths, and the
// thread and lifetime rules.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qor.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// At this step the loops of 300 frames below stand for five seconds of play, and the 900 of
// PilotedFrames for fifteen.
constexpr float Frame = 1.0f / 60.0f;

// A host that records messages and log lines, and can refuse messages.
struct TestHost {
  // Accepted messages only, in order of arrival; a refused one shows up in `calls` and nowhere
  // else here.
  std::vector<std::string> messages;
  std::vector<std::pair<qor_log_level, std::string>> log;
  // The range is half-open and counts from 1, since OnEvent raises `calls` before it compares: 5
  // and 8 refuse the fifth, sixth and seventh message. With both at -1 nothing is refused, because
  // no count is below -1.
  int refuseFrom = -1;   // refuse messages from this count on...
  int refuseUntil = -1;  // ...up to this one
  int calls = 0;
  // Runs inside the callback: what the game answers to a call from there.
  qor_game* game = nullptr;
  // Doubles as the marker that the probe has run: once it is filled, OnEvent makes no further
  // calls into the game.
  std::vector<qor_status> fromCallback;

  // A C callback carries no object, so the TestHost comes back through `user`, which Host() fills
  // with `this`. Returning null accepts the message; returning a text refuses it, with the reason
  // in the form "Type: message".
  static const char* OnEvent(void* user, const char* json, size_t length) {
    auto* self = static_cast<TestHost*>(user);
    ++self->calls;
    // Takes effect only after a test has set `game`, and then for one message. A braced list is
    // evaluated left to right, so the answers stand in the order frame, stop, command.
    if (self->game != nullptr && self->fromCallback.empty()) {
      self->fromCallback = {qor_frame(self->game, Frame), qor_stop(self->game),
                            qor_command(self->game, "Sound", "1", 1)};
    }
    if (self->calls >= self->refuseFrom && self->calls < self->refuseUntil) {
      // A string literal lives as long as the program, so the pointer is still valid after the
      // callback has returned.
      return "IllegalStateException: the host is busy";
    }
    // Copies exactly `length` bytes, so the record does not depend on a terminator or on how long
    // the game keeps its buffer.
    self->messages.emplace_back(json, length);
    return nullptr;
  }
  static void OnLog(void* user, qor_log_level level, const char* line, size_t length) {
    static_cast<TestHost*>(user)->log.emplace_back(level, std::string(line, length));
  }
  // The struct holds the address of this TestHost, so the object must stay in place until the game
  // made with it has been stopped.
  qor_host Host() { return {&OnEvent, &OnLog, this}; }

  // Picks the lines of one level and keeps their order, so a test can compare the whole list and
  // notice an extra line as well as a missing one.
  std::vector<std::string> Lines(qor_log_level level) const {
    std::vector<std::string> lines;
    for (const auto& [at, line] : log) {
      if (at == level) lines.push_back(line);
    }
    return lines;
  }
};

// The launch only points into `text`, and its third field, the failure text, is null. The string
// must therefore be a named one that lives through qor_start; a temporary would be gone by the
// next statement.
qor_launch Text(const std::string& text) {
  return {text.data(), text.size(), nullptr};
}

TEST(EmbedTest, AGameSendsItsMessagesThroughTheCallback) {
  TestHost host;
  const std::string config = R"({"seed":7,"shield":2})";
  const qor_launch launch = Text(config);
  const qor_host callbacks = host.Host();
  qor_game* game = nullptr;
  ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
  ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  // Fatal, unlike the checks after it, because the next lines index the first two messages.
  ASSERT_GE(host.messages.size(), 2u);
  EXPECT_THAT(host.messages[0], StartsWith(R"({"type":"hud","name":"Green Avenue")"));
  EXPECT_THAT(host.messages[0], HasSubstr(R"("shield":2)"));
  EXPECT_EQ(host.messages[1], R"({"type":"ready","score":0.0,"level":1,"win":false})");

  // QOR_OK here says only that the command was taken; its effect, the finish message, is looked
  // for after the next frame.
  EXPECT_EQ(qor_command(game, "Leave", "1", 1), QOR_OK);
  EXPECT_EQ(qor_frame(game, Frame), QOR_OK);
  EXPECT_EQ(host.messages.back(), R"({"type":"finish","score":0.0,"level":1,"win":false})");
  EXPECT_EQ(qor_stop(game), QOR_OK);
  EXPECT_TRUE(host.Lines(QOR_LOG_WARNING).empty());
}

// A command the host gives before the first frame applies at the first
// frame: Leave then ends the run (a verified one with its final replay).
TEST(EmbedTest, ACommandBeforeTheFirstFrameAppliesAtTheFirst) {
  for (const std::string& config :
       {std::string(R"({"seed":7})"),
        std::string(R"({"runId":"r","course":{"version":1,"ends":[20000,40000,60000,80000,)"
                    R"(100000,120000,140000,160000,180000,200000],"waves":[],"items":[]}})")}) {
    SCOPED_TRACE(config);
    TestHost host;
    const qor_launch launch = Text(config);
    const qor_host callbacks = host.Host();
    qor_game* game = nullptr;
    ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
    ASSERT_EQ(qor_command(game, "Leave", "", 0), QOR_OK);
    ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
    std::vector<std::string> types;
    // Cuts each message at its first comma, so {"type":"ready","score":0.0,...} becomes
    // {"type":"ready" without a closing brace. This compares the order of the messages without
    // their values.
    for (const std::string& message : host.messages)
      types.push_back(message.substr(0, message.find(',')));
    const bool verified = config.find("course") != std::string::npos;
    // Both configs share this order: hud and ready, then finish and a second hud. The one with a
    // course has its replay between ready and finish, which is why the replay is message 2 below.
    std::vector<std::string> expected = {R"({"type":"hud")", R"({"type":"ready")"};
    if (verified) expected.push_back(R"({"type":"replay")");
    expected.push_back(R"({"type":"finish")");
    expected.push_back(R"({"type":"hud")");
    EXPECT_EQ(types, expected);
    if (verified) {
      // The run is left before it has played a tick, so its replay is empty.
      EXPECT_THAT(host.messages[2], HasSubstr(R"("ticks":0,"inputs":[])"));
    }
    EXPECT_EQ(qor_stop(game), QOR_OK);
  }
}

TEST(EmbedTest, ALaunchRequestThatCouldNotBeReadGivesTheWarningAndDefaults) {
  TestHost host;
  // No text, but a reason why there is none. The start still succeeds, and the warning keeps only
  // the part of the reason before the colon.
  const qor_launch launch{nullptr, 0, "IllegalStateException: no intent yet"};
  const qor_host callbacks = host.Host();
  qor_game* game = nullptr;
  ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
  ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  EXPECT_THAT(host.Lines(QOR_LOG_WARNING),
              ElementsAre("Game config unavailable: IllegalStateException"));
  ASSERT_GE(host.messages.size(), 2u);
  EXPECT_THAT(host.messages[0], HasSubstr(R"("shield":0,"jumps":0)"));
  EXPECT_EQ(qor_stop(game), QOR_OK);
}

// A failure text of any length and any bytes reaches the log cut short and
// as UTF-8.
TEST(EmbedTest, AHostsFailureTextIsLoggedCutAndAsUtf8) {
  TestHost host;
  // The byte 0xff can't occur in UTF-8, and the colon comes only after 100,000 letters, so cutting
  // at the colon alone would not make the line short.
  const std::string failure = "Bad\xff" + std::string(100000, 'E') + ": why";
  const qor_launch launch{nullptr, 0, failure.c_str()};
  const qor_host callbacks = host.Host();
  qor_game* game = nullptr;
  ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
  ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  const std::vector<std::string> warnings = host.Lines(QOR_LOG_WARNING);
  ASSERT_EQ(warnings.size(), 1u);
  // The three bytes are U+FFFD, the replacement character, standing for the 0xff. The literal is
  // split because E is a hex digit: written in one piece, \xbdEEE would be read as a single
  // escape.
  EXPECT_THAT(warnings[0], StartsWith("Game config unavailable: Bad\xef\xbf\xbd"
                                      "EEE"));
  EXPECT_THAT(warnings[0], ::testing::EndsWith("EEE..."));
  // The bound covers the whole line, prefix and trailing dots included.
  EXPECT_LE(warnings[0].size(), 300u);
  ASSERT_GE(host.messages.size(), 2u);  // the defaults, as for any unreadable request
  EXPECT_EQ(host.messages[1], R"({"type":"ready","score":0.0,"level":1,"win":false})");
  EXPECT_EQ(qor_stop(game), QOR_OK);
}

TEST(EmbedTest, AMessageTheHostRefusesIsLoggedAndTheRunGoesOn) {
  TestHost host;
  // Refuses calls 5, 6 and 7, hence the three errors expected below; hud and ready have gone
  // through by then.
  host.refuseFrom = 5;
  host.refuseUntil = 8;
  const std::string config = R"({"seed":7})";
  const qor_launch launch = Text(config);
  const qor_host callbacks = host.Host();
  qor_game* game = nullptr;
  ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  const std::vector<std::string> errors = host.Lines(QOR_LOG_ERROR);
  ASSERT_EQ(errors.size(), 3u);
  // The host's text is split at its colon: the type stays in front, and what failed is put between
  // it and the message.
  EXPECT_THAT(errors[0], StartsWith("IllegalStateException: delivering a message failed: "
                                    "the host is busy"));
  // Each call is either stored or refused, so the difference is exactly the three refusals. More
  // than 20 stored messages then means that delivery went on well past the seventh call.
  EXPECT_EQ(host.calls, static_cast<int>(host.messages.size()) + 3);
  EXPECT_GT(host.messages.size(), 20u);
  EXPECT_EQ(qor_stop(game), QOR_OK);
}

TEST(EmbedTest, TheLaunchAndTheHostNeedNotOutliveTheStart) {
  TestHost host;
  qor_game* game = nullptr;
  {
    // Text, launch and callbacks sit on the heap in an inner scope, so all three are freed before
    // the first frame. Only `host` itself, reached through the user pointer, has to live on.
    auto config = std::make_unique<std::string>(R"({"seed":7,"shield":2})");
    auto launch = std::make_unique<qor_launch>(Text(*config));
    auto callbacks = std::make_unique<qor_host>(host.Host());
    ASSERT_EQ(qor_start(launch.get(), callbacks.get(), &game), QOR_OK);
    // Overwriting at the same length leaves x's where a kept pointer would look, and the callbacks
    // are nulled next. A game that had kept pointers instead of copies would then miss the shield
    // of 2 or the messages.
    config->assign(config->size(), 'x');  // the launch is read at the first frame
    *callbacks = qor_host{};
  }
  ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_THAT(host.messages[0], HasSubstr(R"("shield":2)"));
  EXPECT_TRUE(host.Lines(QOR_LOG_WARNING).empty());
  EXPECT_EQ(qor_stop(game), QOR_OK);
}

TEST(EmbedTest, CallsFromInsideACallbackThatWouldPullTheSceneAwayAreRefused) {
  TestHost host;
  // All fields null or zero is a valid launch: no request, and no failure to report.
  const qor_launch launch{nullptr, 0, nullptr};
  const qor_host callbacks = host.Host();
  qor_game* game = nullptr;
  ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
  // Set only now because the handle exists only after the start; from here on the next message
  // triggers the probe in OnEvent.
  host.game = game;
  ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  // A frame or a stop inside a frame is refused; a command is queued.
  EXPECT_THAT(host.fromCallback, ElementsAre(QOR_BUSY, QOR_BUSY, QOR_OK));
  // The stop tried inside the callback was refused and left the game alive, so it still has to be
  // ended here.
  EXPECT_EQ(qor_stop(game), QOR_OK);
}

TEST(EmbedTest, OnlyTheGamesThreadMayCallIt) {
  TestHost host;
  const qor_launch launch{nullptr, 0, nullptr};
  const qor_host callbacks = host.Host();
  qor_game* game = nullptr;
  ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);

  std::vector<qor_status> elsewhere;
  // The answers are written on the other thread and read after join(), which orders the two
  // accesses; no lock is needed.
  std::thread other([&] {
    elsewhere = {qor_frame(game, Frame), qor_command(game, "Jump", "", 0),
                 qor_application_pause(game, 1), qor_autopilot(game, 1), qor_stop(game)};
  });
  other.join();
  EXPECT_THAT(elsewhere, ElementsAre(QOR_WRONG_THREAD, QOR_WRONG_THREAD, QOR_WRONG_THREAD,
                                     QOR_WRONG_THREAD, QOR_WRONG_THREAD));
  // The refused frame did no work: even the hud message of a first frame is absent.
  EXPECT_TRUE(host.messages.empty());

  // The stop from the other thread did not end the game, so the handle is still good on the thread
  // that started it.
  EXPECT_EQ(qor_stop(game), QOR_OK);
}

// Games side by side share nothing: each, played by the autopilot, sends
// the messages it sends alone, whether they take turns on one thread or run
// on two at once.
const std::string VerifiedConfig =
    R"({"runId":"r","course":{"version":1,"ends":[20000,40000,60000,80000,100000,120000,)"
    R"(140000,160000,180000,200000],"waves":[],"items":[]}})";
// Shared by the solo and the paired runs, because message lists can only match if both played the
// same number of frames.
constexpr int PilotedFrames = 900;

// Starts a game of `config` for `host`, with the autopilot on.
qor_game* StartPiloted(const std::string& config, TestHost& host) {
  const qor_launch launch = Text(config);
  const qor_host callbacks = host.Host();
  qor_game* game = nullptr;
  EXPECT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
  EXPECT_EQ(qor_autopilot(game, 1), QOR_OK);
  return game;
}

// Starts, plays and stops the game in one call, so the whole life of the game stays on the calling
// thread. That lets the test with two threads use it unchanged as a thread's body.
std::vector<std::string> PlayedAlone(const std::string& config) {
  TestHost host;
  qor_game* game = StartPiloted(config, host);
  for (int frame = 0; frame < PilotedFrames; ++frame) EXPECT_EQ(qor_frame(game, Frame), QOR_OK);
  EXPECT_EQ(qor_stop(game), QOR_OK);
  return host.messages;
}

TEST(EmbedGamesTest, TwoGamesTakingTurnsOnOneThreadEachSendWhatTheySendAlone) {
  const std::vector<std::string> configs = {R"({"seed":7})", VerifiedConfig};
  const std::vector<std::string> first = PlayedAlone(configs[0]);
  const std::vector<std::string> second = PlayedAlone(configs[1]);
  // Keeps the comparison below meaningful: two empty or very short lists would also be equal.
  ASSERT_GT(first.size(), 50u);
  ASSERT_GT(second.size(), 50u);

  TestHost hosts[2];
  qor_game* games[2] = {StartPiloted(configs[0], hosts[0]), StartPiloted(configs[1], hosts[1])};
  for (int frame = 0; frame < PilotedFrames; ++frame) {
    // The games alternate frame by frame, so state shared between them would have 900 chances to
    // leak from one into the other.
    for (qor_game* game : games) ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  }
  for (qor_game* game : games) EXPECT_EQ(qor_stop(game), QOR_OK);
  // Compared inside EXPECT_TRUE, so a mismatch reports only that the lists differ and does not
  // print them both.
  EXPECT_TRUE(hosts[0].messages == first);
  EXPECT_TRUE(hosts[1].messages == second);
}

TEST(EmbedGamesTest, TwoGamesOnTwoThreadsAtOnceEachSendWhatTheySendAlone) {
  const std::vector<std::string> configs = {R"({"seed":42})", VerifiedConfig};
  // Both solo runs are complete before a thread starts, so the reference lists come from games
  // that had no neighbour.
  std::vector<std::string> alone[2] = {PlayedAlone(configs[0]), PlayedAlone(configs[1])};
  std::vector<std::string> together[2];
  std::vector<std::thread> threads;
  for (size_t i = 0; i < 2; ++i) {
    // `i` is captured by value because the loop changes it while the thread runs. Each thread
    // writes only its own element of `together`, and the lists are read after the joins.
    threads.emplace_back([&, i] { together[i] = PlayedAlone(configs[i]); });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_GT(alone[i].size(), 50u);
    EXPECT_TRUE(together[i] == alone[i]) << "game " << i;
  }
}

// A course the game plays on despite its faults stops the autopilot, with
// one log line, and never the frames.
// A verified course the verifier refuses (here an animal of stage 12) would
// stop the start-up before "ready": the game takes the launch's failure path
// instead, and the host hears the whole run.
TEST(EmbedTest, ARefusedVerifiedCourseGivesTheWarningAndTheDefaults) {
  TestHost host;
  // The config also asks for a shield of 2. The first message below shows 0, so a refused course
  // discards the whole request and not just the course.
  const std::string config =
      R"({"runId":"x","shield":2,"course":{"version":1,"ends":[20000,40000,60000,80000,100000,)"
      R"(120000,140000,160000,180000,200000],"waves":[],"items":[{"id":0,"stage":12,"kind":5,)"
      R"("lane":2,"z":20000,"radius":500,"height":1000,"direction":1}]}})";
  const qor_launch launch = Text(config);
  const qor_host callbacks = host.Host();
  qor_game* game = nullptr;
  ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
  ASSERT_EQ(qor_autopilot(game, 1), QOR_OK);
  // Runs on long after the refusal, with the autopilot on, to show that the one warning is not
  // repeated and no error follows.
  for (int frame = 0; frame < 300; ++frame)
    ASSERT_EQ(qor_frame(game, Frame), QOR_OK) << frame;
  EXPECT_THAT(host.Lines(QOR_LOG_WARNING),
              ElementsAre("Game config unavailable: CourseRefused "
                          "(course.items[0].stage is 12, expected 1..10)"));
  EXPECT_TRUE(host.Lines(QOR_LOG_ERROR).empty());
  ASSERT_GE(host.messages.size(), 2u);
  EXPECT_THAT(host.messages[0], HasSubstr(R"("shield":0,"jumps":0)"));  // the defaults
  EXPECT_EQ(host.messages[1], R"({"type":"ready","score":0.0,"level":1,"win":false})");
  EXPECT_EQ(qor_command(game, "Leave", "1", 1), QOR_OK);
  EXPECT_EQ(qor_frame(game, Frame), QOR_OK);
  EXPECT_EQ(host.messages.back(), R"({"type":"finish","score":0.0,"level":1,"win":false})");
  EXPECT_EQ(qor_stop(game), QOR_OK);
}

TEST(EmbedTest, ArgumentsOutsideTheContractAreRefused) {
  TestHost host;
  const qor_launch launch{nullptr, 0, nullptr};
  const qor_host callbacks = host.Host();
  // A host without an event callback is refused at the start, since its messages would have
  // nowhere to go.
  const qor_host noEvents{nullptr, nullptr, nullptr};
  qor_game* game = nullptr;
  EXPECT_EQ(qor_start(&launch, nullptr, &game), QOR_INVALID_ARGUMENT);
  EXPECT_EQ(qor_start(&launch, &noEvents, &game), QOR_INVALID_ARGUMENT);
  EXPECT_EQ(qor_start(&launch, &callbacks, nullptr), QOR_INVALID_ARGUMENT);
  // A null text is accepted with length 0, as in `launch` above, but not with a length that
  // promises bytes.
  const qor_launch lengthWithoutText{nullptr, 4, nullptr};
  EXPECT_EQ(qor_start(&lengthWithoutText, &callbacks, &game), QOR_INVALID_ARGUMENT);

  // The launch may be missing altogether, unlike the host and the place for the handle.
  ASSERT_EQ(qor_start(nullptr, &callbacks, &game), QOR_OK);
  EXPECT_EQ(qor_frame(game, -1.0f), QOR_INVALID_ARGUMENT);
  // NaN needs its own case: it compares false with everything, so a plain check for a negative
  // step would let it through.
  EXPECT_EQ(qor_frame(game, std::nanf("")), QOR_INVALID_ARGUMENT);
  EXPECT_EQ(qor_frame(game, INFINITY), QOR_INVALID_ARGUMENT);
  EXPECT_EQ(qor_command(game, nullptr, "1", 1), QOR_INVALID_ARGUMENT);
  EXPECT_EQ(qor_command(game, "Pause", nullptr, 1), QOR_INVALID_ARGUMENT);
  EXPECT_EQ(qor_frame(nullptr, Frame), QOR_INVALID_ARGUMENT);
  // Stopping null is a no-op that succeeds, as free() is in C, while a frame on null is an error.
  EXPECT_EQ(qor_stop(nullptr), QOR_OK);
  EXPECT_STREQ(qor_status_name(QOR_WRONG_THREAD), "QOR_WRONG_THREAD");
  EXPECT_EQ(qor_stop(game), QOR_OK);
}

namespace verify {

// Stage ends 1..10 units, litter in lane 2 at 0.7 units, a rock in lane 2 at 5.
const std::string Course =
    R"({"version":1,"seed":0,"ends":[1000,2000,3000,4000,5000,6000,7000,8000,9000,10000],)"
    R"("waves":[],"items":[)"
    R"({"id":0,"kind":0,"lane":2,"z":700,"stage":1,"radius":500,"height":0,"direction":0},)"
    R"({"id":1,"kind":2,"lane":2,"z":5000,"stage":5,"radius":500,"height":1000,"direction":0}]})";
// A hundred ticks without input are more than either outcome below needs: the run ends at tick 11
// or at tick 17.
const std::string Replay = R"({"version":1,"ticks":100,"inputs":[]})";

// The course comes as pointer and length so that a test can pass null with a length. `shield` and
// `jump` are pointers so that null can mean not given, which differs from a given 0.
std::string Verify(const char* course, size_t courseLength, const std::string& replay,
                   const int* shield = nullptr, const int* jump = nullptr) {
  char result[QOR_VERIFY_RESULT_CAPACITY];
  const size_t length = qor_verify(course, courseLength, replay.data(), replay.size(), shield, jump,
                                   result, sizeof result);
  return std::string(result, length);
}

TEST(EmbedVerifyTest, ResultsRefusalsAndLimits) {
  // Without a shield the run ends in stage 5, where the rock stands at 5 units, at tick 11. With
  // one shield, in the next check, the same course and replay go on to stage 10 and win at tick
  // 17.
  EXPECT_EQ(Verify(Course.data(), Course.size(), Replay),
            R"({"ok":true,"tick":11,"score":1,"banked":1,"stage":5,"won":false})");
  const int shield = 1;
  const int jump = 0;
  EXPECT_EQ(Verify(Course.data(), Course.size(), Replay, &shield, &jump),
            R"({"ok":true,"tick":17,"score":1,"banked":1,"stage":10,"won":true})");
  EXPECT_EQ(Verify(Course.data(), Course.size(), R"({"version":1,"ticks":-1,"inputs":[]})"),
            R"({"ok":false,"error":"replay: ticks is -1, expected 0..36000"})");
  // Above its limit a text is refused by its length; its bytes are not read.
  EXPECT_EQ(Verify(nullptr, QOR_MAX_COURSE_BYTES + 1, Replay),
            R"({"ok":false,"error":"course: 4194305 bytes, above the limit of 4194304"})");

  // Too small for any result. qor_verify then answers 0, whereas qor_verify_line answers with the
  // length it would need.
  char small[8];
  EXPECT_EQ(qor_verify(Course.data(), Course.size(), Replay.data(), Replay.size(), nullptr, nullptr,
                       small, sizeof small),
            0u);
}

// The returned length can exceed the buffer, as it tells the room needed. It must be strictly
// below the capacity because the terminator takes a byte. EXPECT_LT does not stop the function, so
// std::min keeps the string within the array.
std::string VerifyLine(const std::string& line) {
  char result[QOR_VERIFY_RESULT_CAPACITY];
  const size_t length = qor_verify_line(line.data(), line.size(), result, sizeof result);
  EXPECT_LT(length, sizeof result);
  return std::string(result, std::min(length, sizeof result));
}

// The batch's own result lines, id and all; the command-line batch is held
// to the same lines by the Python interface's tests.
TEST(EmbedVerifyTest, ALineIsJudgedAsTheBatchJudgesIt) {
  // The cases cover a plain job, an id echoed byte for byte with a shield set in the job, a
  // missing replay, a line that is no object and so gets a null id, and a line break between
  // members, which JSON treats as mere spacing.
  const struct {
    std::string line;
    std::string result;
  } cases[] = {
      {R"({"id":"a","course":)" + Course + R"(,"replay":)" + Replay + "}",
       R"({"id":"a","ok":true,"tick":11,"score":1,"banked":1,"stage":5,"won":false})"},
      // The id comes back as written, digits and spacing included.
      {R"({"id":[1, 123456789012345678901234567890],"shield":1,"course":)" + Course +
           R"(,"replay":)" + Replay + "}",
       R"({"id":[1, 123456789012345678901234567890],"ok":true,"tick":17,"score":1,"banked":1,)"
       R"("stage":10,"won":true})"},
      {R"({"id":7,"course":)" + Course + "}",
       R"({"id":7,"ok":false,"error":"job: needs \"replay\""})"},
      {"[]", R"({"id":null,"ok":false,"error":"job: not a JSON object"})"},
      {"{\"id\":1,\n\"course\":" + Course + ",\"replay\":" + Replay + "}",
       R"({"id":1,"ok":true,"tick":11,"score":1,"banked":1,"stage":5,"won":false})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VerifyLine(c.line), c.result) << c.line;
}

TEST(EmbedVerifyTest, ALineTellsTheRoomItsResultNeeds) {
  // An id of 3,000 characters makes a result far above the usual capacity.
  const std::string id = '"' + std::string(3000, 'x') + '"';
  const std::string line = R"({"id":)" + id + R"(,"course":)" + Course + R"(,"replay":)" + Replay + "}";
  const std::string expected =
      R"({"id":)" + id + R"(,"ok":true,"tick":11,"score":1,"banked":1,"stage":5,"won":false})";
  // A null buffer of size 0 is the way to ask for the length, which leaves out the terminator.
  EXPECT_EQ(qor_verify_line(line.data(), line.size(), nullptr, 0), expected.size());
  // One byte short: the text would fit but its terminator would not, so the call writes nothing
  // and the question marks stay.
  std::string small(expected.size(), '?');
  EXPECT_EQ(qor_verify_line(line.data(), line.size(), small.data(), small.size()), expected.size());
  EXPECT_EQ(small, std::string(expected.size(), '?'));  // nothing written
  // The smallest buffer that works, the answered length plus one. The comparison below includes
  // the final zero byte, so a missing terminator would fail it.
  std::string room(expected.size() + 1, '?');
  ASSERT_EQ(qor_verify_line(line.data(), line.size(), room.data(), room.size()), expected.size());
  EXPECT_EQ(room, expected + '\0');

  // Above the limit a line is refused by its length; its bytes are not read.
  char result[QOR_VERIFY_RESULT_CAPACITY];
  // The limit is the sum of both text limits and 64 KiB for the rest of the line: 4194304 +
  // 4194304 + 65536 = 8454144. One byte more is refused.
  const size_t length = qor_verify_line(nullptr, QOR_MAX_COURSE_BYTES + QOR_MAX_REPLAY_BYTES + (64 << 10) + 1,
                                        result, sizeof result);
  EXPECT_THAT(std::string(result, length),
              ::testing::StartsWith(R"({"id":null,"ok":false,"error":"job: the line is 8454145 bytes, above the limit of 8454144)"));
}

TEST(EmbedVerifyTest, ManyThreadsAtOnceWhileAGameRuns) {
  TestHost host;
  const qor_launch launch{nullptr, 0, nullptr};
  const qor_host callbacks = host.Host();
  qor_game* game = nullptr;
  ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
  // Worked out before the threads start, so each of the 1,200 results from six threads is compared
  // with one made without competition.
  const std::string expected = Verify(Course.data(), Course.size(), Replay);
  std::vector<std::thread> threads;
  // Sized before the threads start and never resized, so the elements stay put. Each thread counts
  // in its own int, and the counts are read only after the joins.
  std::vector<int> wrong(6, 0);
  for (size_t t = 0; t < wrong.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i)
        wrong[t] += Verify(Course.data(), Course.size(), Replay) != expected;
    });
  }
  // The game is stepped on the thread that started it, as it must be, while the verifications run
  // beside it.
  for (int i = 0; i < 30; ++i)
    ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, std::vector<int>(6, 0));
  EXPECT_EQ(qor_stop(game), QOR_OK);
}

}  // namespace verify

}  // namespace
