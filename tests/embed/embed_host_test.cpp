// The interface a phone's host drives the game through: the player's
// pointer and keys (read back from the replay of a verified run), the
// surface, the sound pulled from another thread, the input script, and
// handing the game to a new thread.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "qor.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The tests advance the game by this fixed step. At the 48000 Hz the sound tests ask for, one step
// covers 48000 / 60 = 800 sample frames, which is where the 800s in those tests come from.
constexpr float Frame = 1.0f / 60.0f;

// Stage ends every 20 units, litter in lane 2 at 6 units.
const std::string VerifiedLaunch =
    R"({"course":{"version":1,"seed":0,"ends":[20000,40000,60000,80000,100000,120000,)"
    R"(140000,160000,180000,200000],"waves":[],"items":[)"
    R"({"id":0,"kind":0,"lane":2,"z":6000,"stage":1,"radius":500,"height":0,"direction":0}]}})";

// Records what the game tells its host. The game holds a plain pointer to this object as its user
// data, so a Host has to outlive its game; the tests declare it before the Game, which destroys it
// afterwards.
struct Host {
  std::vector<std::string> messages;
  std::vector<qor_status> fromCallback;
  qor_game* game = nullptr;  // set: the first message tries calls from inside the callback

  static const char* OnEvent(void* user, const char* json, size_t length) {
    auto* self = static_cast<Host*>(user);
    // Runs at most once: the list stays empty until all six calls have returned, and is filled
    // from then on. The braces evaluate the calls left to right, so the results stand in the order
    // they are written.
    if (self->game != nullptr && self->fromCallback.empty()) {
      qor_game* game = self->game;
      self->fromCallback = {qor_surface(game, 720, 1600),
                            qor_render(game, 0),
                            qor_graphics_lost(game),
                            qor_adopt(game),
                            qor_pointer(game, QOR_POINTER_DOWN, 0, 1, 1),
                            qor_key(game, QOR_KEY_LEFT, 1)};
    }
    // Copied by length, so that the text can be examined after the callback has returned and needs
    // no terminator.
    self->messages.emplace_back(json, length);
    return nullptr;
  }
  static void OnLog(void* user, qor_log_level level, const char* line, size_t length) {
    if (level == QOR_LOG_ERROR) static_cast<Host*>(user)->errors.emplace_back(line, length);
  }
  std::vector<std::string> errors;

  // The lanes of the last replay's inputs, in order.
  std::vector<int> ReplayLanes() const {
    std::vector<int> lanes;
    // Searches from the newest message back and stops at the first replay found, because a run may
    // send a replay at a stage's end as well as a final one. With no replay, or one without
    // inputs, the result is empty.
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
      if (message->find(R"("type":"replay")") == std::string::npos) continue;
      for (size_t at = message->find(R"("lane":)"); at != std::string::npos;
           at = message->find(R"("lane":)", at + 1)) {
        // The key with its quotes and colon is seven characters long, so the number starts at `at
        // + 7`; stoi stops at the first character that is not a digit.
        lanes.push_back(std::stoi(message->substr(at + 7)));
      }
      break;
    }
    return lanes;
  }
};

// Owns one running game for the length of a test: starts it on construction, checks that it stops
// properly on destruction, and is not copyable, since two owners would stop the same game twice.
// Start, frames and stop must all happen on one thread, so tests that hand a game over use the
// plain calls instead.
class Game {
 public:
  explicit Game(Host& host, const std::string& launch = VerifiedLaunch) {
    const qor_launch text{launch.data(), launch.size(), nullptr};
    const qor_host callbacks{&Host::OnEvent, &Host::OnLog, &host};
    // A constructor cannot hold an ASSERT, which returns from its function, so a failed start is
    // only recorded here; the destructor therefore checks for a null game.
    EXPECT_EQ(qor_start(&text, &callbacks, &game_), QOR_OK);
  }
  ~Game() {
    if (game_ != nullptr) {
      EXPECT_EQ(qor_stop(game_), QOR_OK);
    }
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  qor_game* operator*() const { return game_; }
  void Play(float seconds) {
    // Runs whole frames until the time is reached, so the last may go slightly past it. A failed
    // ASSERT leaves only this helper, and the calling test carries on.
    for (float played = 0; played < seconds; played += Frame)
      ASSERT_EQ(qor_frame(game_, Frame), QOR_OK);
  }
  // Leaves the run, so that its final replay goes out.
  void Leave() {
    // The command is followed by one more frame, which gives the game a chance to act on it and
    // send its messages before the test reads them.
    ASSERT_EQ(qor_command(game_, "Leave", "1", 1), QOR_OK);
    ASSERT_EQ(qor_frame(game_, Frame), QOR_OK);
  }

 private:
  qor_game* game_ = nullptr;
};

// One touch of the host's, as events between frames: each step runs a
// frame after its events.
struct Touch {
  const char* what;
  std::vector<std::vector<std::tuple<qor_pointer_phase, int, float>>> steps;  // phase, id, x
  std::vector<int> lanes;  // the replay's lanes after it, from lane 2
};

// Each touch gets a fresh game, with the runner in lane 2. No surface size is given, so x is read
// as on a screen 1080 wide with its middle at 540: a tap at 900 steps right to lane 3, and taps at
// 300 and then 100 step left to 1 and 0.
TEST(EmbedPointerTest, TouchesSteerAsTheGameReadsThem) {
  const Touch touches[] = {
      {"a swipe right", {{{QOR_POINTER_DOWN, 3, 540}}, {{QOR_POINTER_MOVE, 3, 900}}, {{QOR_POINTER_UP, 3, 900}}}, {3}},
      {"a tap, down and up in one frame", {{{QOR_POINTER_DOWN, 3, 900}, {QOR_POINTER_UP, 3, 900}}}, {3}},
      {"a tap the system cancelled", {{{QOR_POINTER_DOWN, 3, 900}}, {{QOR_POINTER_CANCEL, 3, 900}}}, {}},
      {"a second finger's swipe while the first rests",
       {{{QOR_POINTER_DOWN, 1, 540}}, {{QOR_POINTER_DOWN, 2, 100}}, {{QOR_POINTER_MOVE, 2, 1000}},
        {{QOR_POINTER_UP, 2, 1000}}},
       {}},
      {"the second finger is followed once the first has lifted",
       {{{QOR_POINTER_DOWN, 1, 300}}, {{QOR_POINTER_UP, 1, 300}}, {{QOR_POINTER_DOWN, 2, 100}, {QOR_POINTER_UP, 2, 100}}},
       {1, 0}},
  };
  for (const Touch& touch : touches) {
    SCOPED_TRACE(touch.what);
    Host host;
    Game game(host);
    game.Play(3.5f);  // past the countdown
    for (const auto& step : touch.steps) {
      for (const auto& [phase, id, x] : step)
        ASSERT_EQ(qor_pointer(*game, phase, id, x, 1200), QOR_OK);
      // A quarter of a second is about 15 frames, or seven simulation steps of 1/30 s, so one
      // step's events have taken effect before the next step's arrive.
      game.Play(0.25f);
    }
    game.Leave();
    std::vector<int> lanes = host.ReplayLanes();
    // Folds repeated neighbours, so 1, 1, 0 becomes 1, 0: the check is on the lanes visited in
    // order, not on how many inputs recorded them.
    lanes.erase(std::unique(lanes.begin(), lanes.end()), lanes.end());
    EXPECT_EQ(lanes, touch.lanes);
  }
}

// From lane 2, one press left gives lane 1, and the two presses right in a single frame give lane
// 2 rather than 3. The lanes are compared without folding repeats, so the replay must hold exactly
// two inputs.
TEST(EmbedPointerTest, KeysStepLanesAndBackAsksToPause) {
  Host host;
  Game game(host);
  game.Play(3.5f);
  ASSERT_EQ(qor_key(*game, QOR_KEY_LEFT, 1), QOR_OK);
  ASSERT_EQ(qor_key(*game, QOR_KEY_LEFT, 0), QOR_OK);  // a release does nothing
  game.Play(0.25f);
  ASSERT_EQ(qor_key(*game, QOR_KEY_RIGHT, 1), QOR_OK);
  ASSERT_EQ(qor_key(*game, QOR_KEY_RIGHT, 1), QOR_OK);
  game.Play(0.25f);
  ASSERT_EQ(qor_key(*game, QOR_KEY_BACK, 1), QOR_OK);
  game.Play(0.1f);
  qor_state state{};
  ASSERT_EQ(qor_get_state(*game, &state), QOR_OK);
  EXPECT_EQ(state.paused, 1);
  EXPECT_TRUE(std::any_of(host.messages.begin(), host.messages.end(), [](const std::string& m) {
    return m.find(R"("type":"pauseRequested")") != std::string::npos;
  }));
  game.Leave();
  // Two presses in one frame step one lane: the game reads a key's press.
  EXPECT_THAT(host.ReplayLanes(), ElementsAre(1, 2));
}

// The same tap is judged against half the width: 400 is left of 540 but right of 360 and of 300,
// so the runner goes from lane 2 to 1 or to 3.
TEST(EmbedPointerTest, ThePointerIsReadOnTheSurfaceTheHostGave) {
  // A tap at x 400 lies left of the middle of 1080 pixels, right of 720's.
  struct Case {
    int width, height;
    int lane;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{720, 1600, 3}, Case{1080, 2400, 1}, Case{600, 900, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Host host;
    Game game(host);
    // Zero stands for a host that never gives a size; it is not passed on, because a surface of no
    // width is refused. That case must behave like the one 1080 wide.
    if (c.width > 0) {
      ASSERT_EQ(qor_surface(*game, c.width, c.height), QOR_OK);
    }
    game.Play(3.5f);
    ASSERT_EQ(qor_pointer(*game, QOR_POINTER_DOWN, 0, 400, 100), QOR_OK);
    ASSERT_EQ(qor_pointer(*game, QOR_POINTER_UP, 0, 400, 100), QOR_OK);
    game.Play(0.25f);
    game.Leave();
    EXPECT_THAT(host.ReplayLanes(), ElementsAre(c.lane));
  }
}

TEST(EmbedPointerTest, AnInputScriptPlaysByTheGamesClockAndABadLineIsNamed) {
  Host host;
  Game game(host);
  // Starts with text in it so that both outcomes show: the bad script must overwrite it with the
  // faulty line, and the good script after it must clear that message to an empty string.
  char error[64] = "unchanged";
  const std::string bad = "1 key left\n2 wobble\n";
  EXPECT_EQ(qor_input_script(*game, bad.data(), bad.size(), error, sizeof error),
            QOR_INVALID_ARGUMENT);
  EXPECT_THAT(error, HasSubstr("line 2"));
  const std::string script = "3.5 key right\n4 command Leave 1\n";
  ASSERT_EQ(qor_input_script(*game, script.data(), script.size(), error, sizeof error), QOR_OK);
  EXPECT_STREQ(error, "");
  // Runs past the script's last entry at 4 s, so the key and then the Leave command both come due
  // without the test sending either.
  game.Play(4.2f);
  EXPECT_THAT(host.ReplayLanes(), ElementsAre(3));
  EXPECT_TRUE(std::any_of(host.messages.begin(), host.messages.end(), [](const std::string& m) {
    return m.find(R"("type":"finish")") != std::string::npos;
  }));
}

// A host showing 20 pictures a second while the autopilot plays: the
// autopilot takes its steps of 1/60 s, three a picture, and the frame
// telemetry reports the 20 the player saw, not the steps' 60.
TEST(EmbedPointerTest, TheAutopilotsStepsAreNotThePicturesTheTelemetryCounts) {
  // Unlike Host, this keeps log lines of every level, because the telemetry sample is looked for
  // among all of them.
  struct LogHost {
    std::vector<std::string> lines;
    static const char* OnEvent(void*, const char*, size_t) { return nullptr; }
    static void OnLog(void* user, qor_log_level, const char* line, size_t length) {
      static_cast<LogHost*>(user)->lines.emplace_back(line, length);
    }
  } host;
  const std::string launch = R"({"seed":7,"shield":3})";
  const qor_launch text{launch.data(), launch.size(), nullptr};
  const qor_host callbacks{&LogHost::OnEvent, &LogHost::OnLog, &host};
  qor_game* game = nullptr;
  ASSERT_EQ(qor_start(&text, &callbacks, &game), QOR_OK);
  ASSERT_EQ(qor_autopilot(game, 1), QOR_OK);
  // Three seconds of warm-up, then a window of 600 pictures.
  for (int picture = 0; picture < 20 * 3 + 600 + 5; ++picture)
    ASSERT_EQ(qor_frame(game, 1.0f / 20), QOR_OK);
  qor_state state{};
  ASSERT_EQ(qor_get_state(game, &state), QOR_OK);
  // The loop shows 60 + 600 + 5 = 665 pictures of 1/20 s, or 33.25 s of play. The tolerance is one
  // picture's length.
  EXPECT_NEAR(state.seconds, 665.0 / 20, 0.05);
  EXPECT_EQ(qor_stop(game), QOR_OK);
  std::vector<std::string> samples;
  for (const std::string& line : host.lines) {
    if (line.find("QOR_FRAME_SAMPLE") != std::string::npos) samples.push_back(line);
  }
  // The five pictures beyond the window are far too few to fill a second one, so exactly one
  // sample is due. Counting the autopilot's steps instead would give three times as many entries,
  // and with them more samples and a rate of 60.
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_THAT(samples[0], HasSubstr("fps=20.0 p95_ms=50.0"));
}

// --- Sound ------------------------------------------------------------------

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  // Takes the absolute value, as samples swing both ways; a silent or empty block gives exactly 0.
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

TEST(EmbedAudioTest, SilenceUntilTheFirstFrameAndWhilePausedOrMuted) {
  Host host;
  Game game(host, R"({"seed":7})");
  // Filled with ones so that a block left alone can be told from one overwritten with silence.
  // Reads count sample frames, so 480 of them in stereo need 960 floats.
  std::vector<float> block(480 * 2, 1.0f);
  EXPECT_EQ(qor_audio_read(*game, block.data(), 480), 0u);  // no format yet: untouched
  EXPECT_EQ(block[0], 1.0f);
  ASSERT_EQ(qor_audio_format(*game, 48000, 2), QOR_OK);
  EXPECT_EQ(qor_audio_read(*game, block.data(), 480), 480u);
  EXPECT_EQ(Peak(block), 0.0f);

  // The loudest of a second of frames, after a few to let a change fade.
  const auto loudest = [&] {
    float peak = 0;
    for (int frame = 0; frame < 60; ++frame) {
      qor_frame(*game, Frame);
      // A game frame's 800 sample frames are pulled in two halves because the block holds only
      // 480. The first three game frames, 50 ms, are left out of the peak.
      qor_audio_read(*game, block.data(), 800 / 2);
      qor_audio_read(*game, block.data(), 800 / 2);
      if (frame >= 3) peak = std::max(peak, Peak(block));
    }
    return peak;
  };
  EXPECT_GT(loudest(), 0.01f);
  qor_command(*game, "Pause", "1", 1);
  EXPECT_EQ(loudest(), 0.0f);
  qor_command(*game, "Pause", "0", 1);
  EXPECT_GT(loudest(), 0.01f);
  qor_command(*game, "Sound", "0", 1);
  EXPECT_EQ(loudest(), 0.0f);
  // Sound is switched back on first, so that the silence that follows can come only from the
  // application's pause.
  qor_command(*game, "Sound", "1", 1);
  qor_application_pause(*game, 1);
  EXPECT_EQ(loudest(), 0.0f);
}

// The runs are compared sample by sample, which works only because the same seed and the same
// frames produce the same sound. Mono must be the average of left and right; with four channels
// the first two carry the stereo pair and the others stay silent.
TEST(EmbedAudioTest, OtherChannelCountsCarryTheStereoMix) {
  // The same run heard in stereo, then as mono and as four channels.
  const auto hear = [](int channels) {
    Host host;
    Game game(host, R"({"seed":7})");
    EXPECT_EQ(qor_audio_format(*game, 48000, channels), QOR_OK);
    EXPECT_EQ(qor_audio_format(*game, 44100, channels), QOR_BUSY);  // once only
    EXPECT_EQ(qor_audio_format(*game, 48000, channels), QOR_OK);    // the same again is fine
    std::vector<float> all;
    std::vector<float> block(800 * static_cast<size_t>(channels));
    for (int frame = 0; frame < 90; ++frame) {
      qor_frame(*game, Frame);
      EXPECT_EQ(qor_audio_read(*game, block.data(), 800), 800u);
      all.insert(all.end(), block.begin(), block.end());
    }
    return all;
  };
  const std::vector<float> stereo = hear(2);
  const std::vector<float> mono = hear(1);
  const std::vector<float> four = hear(4);
  ASSERT_EQ(mono.size() * 2, stereo.size());
  ASSERT_EQ(four.size(), stereo.size() * 2);
  // Without this, a silent mix would pass every comparison below.
  ASSERT_GT(Peak(stereo), 0.01f);
  for (size_t i = 0; i < mono.size(); ++i) {
    ASSERT_NEAR(mono[i], 0.5f * (stereo[2 * i] + stereo[2 * i + 1]), 1e-6f) << i;
    ASSERT_EQ(four[4 * i], stereo[2 * i]) << i;
    ASSERT_EQ(four[4 * i + 1], stereo[2 * i + 1]) << i;
    ASSERT_EQ(four[4 * i + 2], 0.0f) << i;
    ASSERT_EQ(four[4 * i + 3], 0.0f) << i;
  }
}

// The host's audio thread pulls while the game's thread runs frames and
// sends the mixer its changes (the ThreadSanitizer build runs this too).
TEST(EmbedAudioTest, AnAudioThreadPullsWhileFramesRun) {
  Host host;
  Game game(host, R"({"seed":7})");
  ASSERT_EQ(qor_audio_format(*game, 48000, 2), QOR_OK);
  std::atomic<bool> done{false};
  std::atomic<size_t> pulled{0};
  std::atomic<size_t> framesRun{0};
  // A plain float is enough: only the device thread writes it, and the test reads it after joining
  // that thread.
  float heard = 0;
  // The device keeps to the game's clock as a real one keeps to the real
  // clock: at most two frames' sound ahead.
  std::thread device([&] {
    std::vector<float> block(256 * 2);
    while (!done.load()) {
      // Before the first frame the limit is 2 * 800 = 1600 sample frames, which the last read may
      // overshoot by up to one block of 256. The device waits only when it is ahead and the frame
      // loop only when the device is behind, so the two cannot wait for each other.
      if (pulled.load() > (framesRun.load() + 2) * 800) {
        std::this_thread::yield();
        continue;
      }
      pulled += qor_audio_read(*game, block.data(), 256);
      heard = std::max(heard, Peak(block));
    }
  });
  // A second thread reading at once gets silence, never a torn mix.
  std::thread other([&] {
    std::vector<float> block(64 * 2);
    while (!done.load()) {
      qor_audio_read(*game, block.data(), 64);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int frame = 0; frame < 180; ++frame) {
    ASSERT_EQ(qor_frame(*game, Frame), QOR_OK);
    ++framesRun;
    // The deadline keeps a stalled device from hanging the test; the total checked at the end then
    // fails instead.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (pulled.load() < static_cast<size_t>(frame + 1) * 800 &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::yield();
    }
  }
  // Must come before the joins, since both reading threads loop until they see it.
  done = true;
  device.join();
  other.join();
  EXPECT_GE(pulled.load(), 180u * 800);
  EXPECT_GT(heard, 0.0f) << pulled.load();
}

// --- Threads and refusals -------------------------------------------------

TEST(EmbedLifecycleTest, ANewThreadAdoptsAGameWhoseThreadEnded) {
  Host host;
  qor_game* game = nullptr;
  std::thread first([&] {
    const qor_launch launch{VerifiedLaunch.data(), VerifiedLaunch.size(), nullptr};
    const qor_host callbacks{&Host::OnEvent, &Host::OnLog, &host};
    ASSERT_EQ(qor_start(&launch, &callbacks, &game), QOR_OK);
    ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  });
  first.join();
  // An ASSERT inside a thread's lambda ends only that lambda, so the start is checked again here
  // before the game is used.
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(qor_frame(game, Frame), QOR_WRONG_THREAD);
  std::thread second([&] {
    ASSERT_EQ(qor_adopt(game), QOR_OK);
    ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  });
  second.join();
  // The second thread ended too; this one takes the game and stops it.
  EXPECT_EQ(qor_stop(game), QOR_WRONG_THREAD);
  // The refused stop has left the game alive, so it can still be adopted. Each thread is joined
  // before the next one touches the game, so the host's record is never written by two at once.
  ASSERT_EQ(qor_adopt(game), QOR_OK);
  ASSERT_EQ(qor_frame(game, Frame), QOR_OK);
  EXPECT_EQ(qor_stop(game), QOR_OK);
  EXPECT_GE(host.messages.size(), 3u);
}

TEST(EmbedLifecycleTest, InsideACallbackTheHostMayQueueInputButNotDrawOrResize) {
  Host host;
  Game game(host);
  // Set only after the start, so the calls are tried from a message sent during the frame below.
  // That frame has to send at least one, or the list stays empty and the match fails.
  host.game = *game;
  ASSERT_EQ(qor_frame(*game, Frame), QOR_OK);
  EXPECT_THAT(host.fromCallback,
              ElementsAre(QOR_BUSY, QOR_BUSY, QOR_BUSY, QOR_BUSY, QOR_OK, QOR_OK));
  // Keeps the callback from calling into the game while the destructor is stopping it, should the
  // list still be empty.
  host.game = nullptr;
}

TEST(EmbedLifecycleTest, ArgumentsOutsideTheContractAreRefused) {
  Host host;
  Game game(host);
  qor_game* g = *game;
  const qor_overlay noAtlas{nullptr, 0, 0, 0, nullptr, 1};
  // The calls are made while this table is being built, on the thread that owns the game, so each
  // refusal must come from the argument alone; the loop below only compares the results.
  const struct {
    const char* what;
    qor_status status;
  } calls[] = {
      {"a surface of no width", qor_surface(g, 0, 100)},
      {"a surface too tall", qor_surface(g, 100, 16385)},
      {"a pointer at NaN", qor_pointer(g, QOR_POINTER_DOWN, 0, std::nanf(""), 1)},
      {"a pointer at infinity", qor_pointer(g, QOR_POINTER_MOVE, 0, 1, INFINITY)},
      {"a pointer phase that is none", qor_pointer(g, static_cast<qor_pointer_phase>(9), 0, 1, 1)},
      {"a key that is none", qor_key(g, static_cast<qor_key_code>(7), 1)},
      {"an overlay without an atlas", qor_render_overlay(g, 0, &noAtlas)},
      {"a rate too low", qor_audio_format(g, 100, 2)},
      {"no channels", qor_audio_format(g, 48000, 0)},
      {"nine channels", qor_audio_format(g, 48000, 9)},
      {"no state to fill", qor_get_state(g, nullptr)},
      {"a script length without text", qor_input_script(g, nullptr, 3, nullptr, 0)},
      {"no game to adopt", qor_adopt(nullptr)},
      {"no game's surface", qor_surface(nullptr, 10, 10)},
  };
  for (const auto& call : calls)
    EXPECT_EQ(call.status, QOR_INVALID_ARGUMENT) << call.what;
  float sample = 1;
  // Reading sound returns a count rather than a status, so a refusal shows as 0.
  EXPECT_EQ(qor_audio_read(nullptr, &sample, 1), 0u);
  EXPECT_EQ(qor_audio_read(g, nullptr, 1), 0u);

  std::vector<qor_status> elsewhere;
  std::thread other([&] {
    qor_state state{};
    // These arguments are all acceptable, leaving the calling thread as the only reason to refuse.
    // Adopting is not in the list, as it is the one call meant for a thread that does not own the
    // game.
    elsewhere = {qor_surface(g, 10, 10), qor_pointer(g, QOR_POINTER_DOWN, 0, 1, 1),
                 qor_key(g, QOR_KEY_LEFT, 1), qor_render(g, 0), qor_graphics_lost(g),
                 qor_audio_format(g, 48000, 2), qor_get_state(g, &state)};
  });
  other.join();
  EXPECT_THAT(elsewhere, ::testing::Each(QOR_WRONG_THREAD));
}

TEST(EmbedLifecycleTest, WithoutAContextDrawingFailsAndTheGameRunsOn) {
  Host host;
  Game game(host);
  EXPECT_EQ(qor_render(*game, 0), QOR_FAILED);
  ASSERT_FALSE(host.errors.empty());
  // Only the start of the message is fixed; what follows the colon is left open. The check for an
  // empty list before it keeps the index valid.
  EXPECT_THAT(host.errors[0], ::testing::StartsWith("The game cannot draw in this context: "));
  EXPECT_EQ(qor_graphics_lost(*game), QOR_OK);
  game.Play(0.5f);
  qor_state state{};
  ASSERT_EQ(qor_get_state(*game, &state), QOR_OK);
  // Half a second was played after the failed drawing; the bound sits a little lower to leave room
  // for rounding.
  EXPECT_GT(state.seconds, 0.4);
  EXPECT_EQ(state.ended, 0);
}

}  // namespace
