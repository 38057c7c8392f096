#include "player/audio_device.h"

#include <SDL.h>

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
  // the mixer writes stereo floats.
  id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (id_ == 0) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("no sound: " + reason);
  }
  mixer_ = std::make_unique<AudioMixer>(obtained.freq);
  if (const char* driver = SDL_GetCurrentAudioDriver()) driver_ = driver;
}

AudioDevice::~AudioDevice() {
  // Closing waits for a callback under way, so the mixer outlives it.
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start() {
  SDL_PauseAudioDevice(id_, 0);
}

void AudioDevice::Callback(void* device, unsigned char* stream, int bytes) {
  auto& self = *static_cast<AudioDevice*>(device);
  const auto frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
  self.mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace qor::player
