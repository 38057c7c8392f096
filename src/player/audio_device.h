#pragma once
// The computer's sound output through SDL2: a stereo float stream whose
// callback, on SDL's audio thread, pulls every buffer from the game
// (qor_audio_read, which never waits for the frame). SDL's "disk" driver
// (SDL_AUDIODRIVER=disk) writes what would be heard to a file instead,
// which is how the tests listen.

#include <cstddef>
#include <string>

namespace qor::player {

class AudioDevice {
 public:
  // Fills `frames` interleaved stereo frames at `out`, on the audio thread,
  // and returns how many it filled; the rest is silence.
  using Pull = size_t (*)(void* from, float* out, size_t frames);

  // Opens the default output, preferably at 48 kHz, paused; throws
  // std::runtime_error with SDL's reason when there is none. SDL's audio
  // subsystem is started here and stopped again on destruction, which waits
  // for a callback under way.
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Frames a second, as the device chose.
  int Rate() const { return rate_; }
  // Starts the callback, pulling from `from`, which must outlive the device.
  void Start(Pull pull, void* from);
  // The driver SDL chose ("pulseaudio", "alsa", "disk", ...).
  const std::string& Driver() const { return driver_; }

 private:
  static void Callback(void* device, unsigned char* stream, int bytes);

  Pull pull_ = nullptr;
  void* from_ = nullptr;
  int rate_ = 0;
  unsigned int id_ = 0;
  std::string driver_;
};

}  // namespace qor::player
