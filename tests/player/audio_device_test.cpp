// What the speakers would play, heard through SDL2's disk driver, which
// writes the device's stream to a file: the collect sound is heard, and
// nothing is when its source is muted (the world's Sound "0") or the player
// is (--mute).

#include "player/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "art/audio_set.h"
#include "engine/components/audio_source.h"
#include "engine/scene/scene.h"
#include "player/audio_feed.h"
#include "player/audio_mixer.h"

namespace qor::player {
namespace {

struct Heard {
  std::vector<float> samples;  // interleaved stereo
  int rate = 0;

  float Peak() const {
    float peak = 0;
    for (const float sample : samples)
      peak = std::max(peak, std::fabs(sample));
    return peak;
  }
};

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    file = std::filesystem::temp_directory_path() /
           ("qor-disk-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);  // milliseconds a buffer: faster than real time
  }
  void TearDown() override { std::filesystem::remove(file); }

  // Plays the collect sound on a source, muted or not, through a player
  // muted or not, and returns what the device wrote over `seconds`.
  Heard Play(bool sourceMuted, bool playerMuted, double seconds = 0.6) {
    engine::Scene scene;
    engine::AudioSource& effects = scene.CreateNode("effects").AddComponent<engine::AudioSource>();
    effects.mute = sourceMuted;
    Heard heard;
    {
      AudioDevice device;
      EXPECT_EQ(device.Driver(), "disk");
      heard.rate = device.Rate();
      AudioMixer mixer(device.Rate());
      AudioFeed feed(mixer);
      mixer.SetMasterMute(playerMuted);
      effects.PlayOneShot(sounds.collect, 1.0f);
      feed.Update(scene);
      device.Start(
          [](void* from, float* out, size_t frames) {
            static_cast<AudioMixer*>(from)->Render(out, frames);
            return frames;
          },
          &mixer);
      const auto wanted = static_cast<std::uintmax_t>(seconds * heard.rate) * 2 * sizeof(float);
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      std::error_code error;
      while (std::filesystem::file_size(file, error) < wanted &&
             std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }  // the device is closed: the file is complete
    std::ifstream in(file, std::ios::binary);
    const auto bytes = std::filesystem::file_size(file);
    heard.samples.resize(bytes / sizeof(float));
    in.read(reinterpret_cast<char*>(heard.samples.data()),
            static_cast<std::streamsize>(heard.samples.size() * sizeof(float)));
    return heard;
  }

  std::filesystem::path file;
  art::SoundEffects sounds = art::BuildSoundEffects();
};

TEST_F(DiskAudio, TheCollectSoundIsHeard) {
  const Heard heard = Play(false, false);
  ASSERT_GT(heard.rate, 0);
  ASSERT_GE(heard.samples.size(), static_cast<size_t>(0.45 * heard.rate) * 2);
  EXPECT_GT(heard.Peak(), 0.2f);
  // Both sides, and sound over the clip's length, not one stray sample.
  double energy = 0;
  const auto clipSamples = static_cast<size_t>(0.4 * heard.rate) * 2;
  for (size_t i = 0; i < clipSamples; ++i)
    energy += heard.samples[i] * heard.samples[i];
  EXPECT_GT(std::sqrt(energy / static_cast<double>(clipSamples)), 0.02);
  EXPECT_EQ(heard.samples[100], heard.samples[101]);  // a mono clip, centred
}

TEST_F(DiskAudio, AMutedSourceIsSilent) {
  const Heard heard = Play(true, false);
  ASSERT_FALSE(heard.samples.empty());
  EXPECT_EQ(heard.Peak(), 0.0f);
}

TEST_F(DiskAudio, AMutedPlayerIsSilent) {
  const Heard heard = Play(false, true);
  ASSERT_FALSE(heard.samples.empty());
  EXPECT_EQ(heard.Peak(), 0.0f);
}

}  // namespace
}  // namespace qor::player
