#pragma once
// The computer's sound output through SDL2: a stereo float stream whose
// callback, on SDL's audio thread, asks the mixer for every buffer. The
// frame never waits for it: changes reach the mixer through its lock-free
// queue. SDL's "disk" driver (SDL_AUDIODRIVER=disk) writes what would be
// heard to a file instead, which is how the tests listen.

#include <memory>
#include <string>

#include "player/audio_mixer.h"

namespace qor::player {

class AudioDevice {
 public:
  // Opens the default output, preferably at 48 kHz, paused; throws
  // std::runtime_error with SDL's reason when there is none. SDL's audio
  // subsystem is started here and stopped again on destruction.
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The mixer at the device's rate; changes made before Start play at once.
  AudioMixer& Mixer() { return *mixer_; }
  // Starts the callback.
  void Start();
  // The driver SDL chose ("pulseaudio", "alsa", "disk", ...).
  const std::string& Driver() const { return driver_; }

 private:
  static void Callback(void* device, unsigned char* stream, int bytes);

  std::unique_ptr<AudioMixer> mixer_;
  unsigned int id_ = 0;
  std::string driver_;
};

}  // namespace qor::player
