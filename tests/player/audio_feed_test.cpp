/*
 * Checks that the sources of a scene are heard as they should be once AudioFeed has passed their
 * state to an AudioMixer. Changes to a source reach the mixer only through feed.Update, so each
 * test changes the scene, updates the feed and then renders. Rendering moves the sound on, so the
 * order and length of the renders matter. The first tests use constant clips with exact peaks; the
 * later ones run a whole game and compare loudness.
 */
#include "player/audio_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/default_scene.h"
#include "engine/components/audio_source.h"
#include "engine/scene/scene.h"
#include "host/capture_bridge.h"
#include "support/runner_world_peer.h"
#include "world/runner_world.h"

namespace qor::player {
namespace {

// Clips and mixer share this rate, so no resampling alters the values and one frame is one
// millisecond.
constexpr int Rate = 1000;

// Every sample has the same value, so the peak heard is that value times the volumes applied,
// wherever in the clip the render falls.
engine::AudioClipPtr Clip(const std::string& name, float value, size_t frames) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(frames, value), Rate);
}

class AudioFeedTest : public ::testing::Test {
 protected:
  // Returns the loudest sample of either channel over the next frames. Each call uses up that much
  // sound, so it also serves to skip past a ramp.
  float Heard(size_t frames = 10) {
    std::vector<float> out(2 * frames);
    mixer.Render(out.data(), frames);
    float peak = 0;
    for (const float sample : out)
      peak = std::max(peak, std::fabs(sample));
    return peak;
  }

  engine::Scene scene;
  // Member order matters here: the source needs the scene, and the feed needs the mixer.
  engine::AudioSource& effects = scene.CreateNode("effects").AddComponent<engine::AudioSource>();
  AudioMixer mixer{Rate};
  AudioFeed feed{mixer};
};

TEST_F(AudioFeedTest, OneShotsPlayAtTheirVolumeAndThePlayLogIsConsumed) {
  effects.volume = 0.5f;
  effects.PlayOneShot(Clip("collect", 0.8f, 500), 0.5f);
  feed.Update(scene);
  EXPECT_TRUE(effects.PlayLog().empty());
  // The clip's 0.8, the source's 0.5 and the shot's 0.5 multiply to 0.2.
  EXPECT_FLOAT_EQ(Heard(), 0.2f);
  feed.Update(scene);  // nothing new: not played twice
  // The 500-frame clip is still sounding. Had the second update started it again, the two would
  // add up to 0.4.
  EXPECT_FLOAT_EQ(Heard(), 0.2f);
}

TEST_F(AudioFeedTest, AMutedSourceIsSilentAndSoundReturnsWithItsUnmute) {
  const engine::AudioClipPtr music = Clip("music", 0.5f, 5000);
  effects.clip = music;
  effects.loop = true;
  effects.Play();
  effects.mute = true;
  effects.PlayOneShot(Clip("collect", 0.8f, 5000));
  feed.Update(scene);
  EXPECT_EQ(Heard(), 0.0f);
  effects.mute = false;
  feed.Update(scene);
  Heard(100);                      // the ramp up
  // The one-shot's clip is long enough to be running still, so if the unmute let it through, the
  // peak would be above 0.5.
  EXPECT_FLOAT_EQ(Heard(), 0.5f);  // the music; the one-shot was started muted
}

TEST_F(AudioFeedTest, TheSourcesClipFollowsPlayPauseAndStop) {
  effects.clip = Clip("music", 0.5f, 5000);
  effects.Play();
  feed.Update(scene);
  EXPECT_FLOAT_EQ(Heard(), 0.5f);
  effects.Pause();
  feed.Update(scene);
  // A pause is silent from the first rendered frame, whereas the volume change below is given 100
  // frames to settle.
  EXPECT_EQ(Heard(), 0.0f);
  effects.UnPause();
  effects.volume = 0.5f;
  feed.Update(scene);
  Heard(100);
  EXPECT_FLOAT_EQ(Heard(), 0.25f);
  effects.Stop();
  feed.Update(scene);
  EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(AudioFeedTest, ASourceThatLeavesTheSceneFallsSilent) {
  engine::Node& node = scene.CreateNode("speaker");
  engine::AudioSource& speaker = node.AddComponent<engine::AudioSource>();
  speaker.PlayOneShot(Clip("win", 0.5f, 5000));
  feed.Update(scene);
  EXPECT_FLOAT_EQ(Heard(), 0.5f);
  node.Destroy();
  // Destroy is completed by the flush; the next update then finds the source gone and must stop
  // its clip, which has thousands of frames left.
  scene.FlushDestroyed();
  feed.Update(scene);
  EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(AudioFeedTest, SourcesBeyondTheMixersSlotsAreCountedNotHeard) {
  // The fixture's own source already takes a slot, so adding SourceSlots more leaves exactly one
  // without.
  for (size_t i = 0; i < AudioMixer::SourceSlots; ++i)
    scene.CreateNode("speaker").AddComponent<engine::AudioSource>();
  feed.Update(scene);
  EXPECT_EQ(feed.UnheardSources(), 1u);
}

// A game of seed 7 in its default scene, its sound mixed at 22050 Hz.
struct GameWithSound {
  GameWithSound() { world.rig.art = defaults.art; }

  // The bridge is installed before the scene and world are made, and as members are destroyed in
  // reverse it also outlasts them.
  host::CaptureBridge host{R"({"seed":7})"};
  host::ScopedBridge installed{host};
  engine::Scene scene;
  const art::DefaultScene defaults = art::BuildDefaultScene(scene);
  RunnerWorld& world = defaults.world->AddComponent<RunnerWorld>();
  AudioMixer mixer{22050};
  AudioFeed feed{mixer};
};

// The game's own sources through the feed: the music plays from the start,
// and the world's Sound command silences it and its effects, then brings
// them back.
TEST(AudioFeedOfAGame, TheSoundCommandSilencesTheRunAndBringsItBack) {
  GameWithSound game;
  engine::Scene& scene = game.scene;
  RunnerWorld& world = game.world;
  AudioMixer& mixer = game.mixer;
  AudioFeed& feed = game.feed;
  const auto frame = [&] {
    scene.RunFrame(1.0f / 60);
    feed.Update(scene);
    // 2048 frames at 22050 Hz are about 93 ms, far more than the 1/60 s the game advances. This
    // lets a fade finish within one call.
    std::vector<float> out(2 * 2048);
    mixer.Render(out.data(), 2048);
    float peak = 0;
    for (const float sample : out)
      peak = std::max(peak, std::fabs(sample));
    return peak;
  };
  frame();
  EXPECT_GT(frame(), 0.01f);  // the music

  world.Sound("0");
  frame();  // fading out
  // The effect is started after the mute, so the exact zero covers new sounds as well as the music
  // already playing.
  world.rig.audioSource->PlayOneShot(world.rig.collectSound);
  EXPECT_EQ(frame(), 0.0f);

  world.Sound("1");
  frame();
  EXPECT_GT(frame(), 0.01f);
}

// A recording of the game's sound: a collect in the left lane is heard on
// the left, one in the right lane on the right.
TEST(AudioFeedOfAGame, ACollectSoundsOnTheSideOfItsLane) {
  for (const float lane : {-3.225f, 3.225f}) {
    SCOPED_TRACE(lane);
    GameWithSound game;
    engine::Scene& scene = game.scene;
    RunnerWorld& world = game.world;
    AudioMixer& mixer = game.mixer;
    AudioFeed& feed = game.feed;
    scene.RunFrame(1.0f / 60);
    world.rig.musicSource->mute = true;  // the effect alone
    // Runner and litter share the lane's x, so the side heard comes from the lane and not from a
    // gap between them.
    world.rig.runner->SetPosition({lane, 0, 0});
    engine::Node& litter = scene.CreateNode("Litter");
    litter.SetPosition({lane, 0, 0.3f});
    Item item;
    item.root = &litter;
    item.kind = Kind::Litter;
    RunnerWorldPeer(world).Hit(item);
    double left = 0, right = 0;
    for (int frame = 0; frame < 20; ++frame) {
      scene.RunFrame(1.0f / 60);
      feed.Update(scene);
      // 22050 / 60 is 367.5, so 368 frames keep the sound in step with the game. Twenty rounds
      // cover about a third of a second.
      std::vector<float> out(2 * 368);
      mixer.Render(out.data(), 368);
      // Samples are interleaved: even indices are left and odd ones right.
      for (size_t i = 0; i < out.size(); i += 2) {
        left += std::fabs(out[i]);
        right += std::fabs(out[i + 1]);
      }
    }
    const double near = lane < 0 ? left : right;
    const double far = lane < 0 ? right : left;
    // The sum runs over 7360 samples a side, so 1.0 is a low bar that only rules out near silence.
    // The next check asks for the lane's side to be more than twice as loud as the other.
    EXPECT_GT(near, 1.0) << "the collect is heard";
    EXPECT_GT(near, 2.0 * far) << "left " << left << ", right " << right;
  }
}

}  // namespace
}  // namespace qor::player
