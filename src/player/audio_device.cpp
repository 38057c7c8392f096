#include "player/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace qor::player {

AudioDevice::AudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw std::runtime_error(std::string("no sound: ") + SDL_GetError());
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;  // about 21 ms a buffer
  wanted.callback = &AudioDevice::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // The device may choose its rate and buffer, never the format or channels:
  // the game is asked for stereo floats.
  id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (id_ == 0) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("no sound: " + reason);
  }
  rate_ = obtained.freq;
  if (const char* driver = SDL_GetCurrentAudioDriver()) driver_ = driver;
}

AudioDevice::~AudioDevice() {
  // Closing waits for a callback under way, so what it pulls from outlives it.
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start(Pull pull, void* from) {
  SDL_LockAudioDevice(id_);
  pull_ = pull;
  from_ = from;
  SDL_UnlockAudioDevice(id_);
  SDL_PauseAudioDevice(id_, 0);
}

void AudioDevice::Callback(void* device, unsigned char* stream, int bytes) {
  auto& self = *static_cast<AudioDevice*>(device);
  const auto frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
  auto* out = reinterpret_cast<float*>(stream);
  const size_t filled = self.pull_ != nullptr ? self.pull_(self.from_, out, frames) : 0;
  std::fill(out + 2 * std::min(filled, frames), out + 2 * frames, 0.0f);
}

}  // namespace qor::player
