/*
 * Mixes the sources' streams and one-shot sounds into interleaved stereo floats. SetStream,
 * PlayOneShot and ReleaseSlot do no mixing: they check their arguments and push a command. Render
 * pops and applies the waiting commands first, then adds up the voices through MixVoice, so slots
 * and voices change only inside Render. A voice whose clip is null is free or finished.
 */
#include "player/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qor::player {
namespace {

// Render clamps pitch to 0..8, so a position never runs backward.
constexpr float MaxPitch = 8;

// The clip's sample at a fractional frame, linearly between its neighbours;
// a looping clip's last frame leads back to its first.
float SampleAt(const MixerClip& clip, double position, int channel, bool loop) {
  // The position must not be negative, as it is cast to an unsigned index. At 2.25, between
  // samples 0.4 and 0.8, the result is 0.5.
  const size_t frames = clip.Frames();
  const auto first = static_cast<size_t>(position);
  if (first >= frames) return 0;
  size_t second = first + 1;
  if (second >= frames) second = loop ? 0 : first;
  const auto step = static_cast<size_t>(clip.channels);
  // A mono clip answers both sides with its one channel; of a clip with more than two, the first
  // two are heard.
  const auto lane = static_cast<size_t>(std::min(channel, clip.channels - 1));
  const float a = clip.samples[first * step + lane];
  const float b = clip.samples[second * step + lane];
  const auto within = static_cast<float>(position - static_cast<double>(first));
  return a + (b - a) * within;
}

// Each side's share of a sound at `pan`: both whole at the centre, the far
// side fading out toward either end, so a centred sound is as it was.
float LeftShare(float pan) {
  // A NaN would pass through the clamp and spoil the output, so it counts as centre. At pan 0.5
  // the left share is 0.5 and the right stays 1.
  return std::clamp(1.0f - (std::isnan(pan) ? 0.0f : pan), 0.0f, 1.0f);
}
float RightShare(float pan) {
  return std::clamp(1.0f + (std::isnan(pan) ? 0.0f : pan), 0.0f, 1.0f);
}

}  // namespace

AudioMixer::AudioMixer(int outputRate)
    : outputRate_(outputRate), slots_(SourceSlots), oneShots_(OneShotVoices) {
  // MixVoice divides by this rate.
  if (outputRate < 1) throw std::invalid_argument("the mixer needs an output rate of at least 1");
}

bool AudioMixer::SetStream(size_t slot, const StreamSettings& settings) {
  // The check comes before the slot is narrowed to eight bits, where a large number could wrap
  // onto another source's slot.
  if (slot >= SourceSlots) return false;
  Command command;
  command.kind = Command::Kind::Stream;
  command.slot = static_cast<uint8_t>(slot);
  command.stream = settings;
  return commands_.Push(command);
}

bool AudioMixer::PlayOneShot(size_t slot, const MixerClip* clip, float volume, float pan) {
  if (slot >= SourceSlots || clip == nullptr) return false;
  Command command;
  command.kind = Command::Kind::OneShot;
  command.slot = static_cast<uint8_t>(slot);
  // The pointer is kept, not the samples, so the clip must stay alive until the voice is done with
  // it.
  command.clip = clip;
  command.volume = volume;
  command.pan = pan;
  return commands_.Push(command);
}

bool AudioMixer::ReleaseSlot(size_t slot) {
  if (slot >= SourceSlots) return false;
  Command command;
  command.kind = Command::Kind::Release;
  command.slot = static_cast<uint8_t>(slot);
  return commands_.Push(command);
}

void AudioMixer::Apply(const Command& command) {
  Slot& slot = slots_[command.slot];
  switch (command.kind) {
    case Command::Kind::Stream: {
      const StreamSettings& next = command.stream;
      // A new clip, or the same one started again, plays from its beginning.
      if (next.clip != slot.stream.clip || next.start != slot.stream.start) {
        slot.voice.clip = next.clip;
        slot.voice.position = 0;
        slot.voice.fresh = true;
      }
      slot.stream = next;
      break;
    }
    case Command::Kind::OneShot: {
      // A free voice, else the oldest.
      auto voice = std::find_if(oneShots_.begin(), oneShots_.end(),
                                [](const OneShot& shot) { return shot.voice.clip == nullptr; });
      if (voice == oneShots_.end()) {
        // Age is the buffer count at the start; among voices begun in the same buffer the first in
        // the list is replaced.
        voice = std::min_element(oneShots_.begin(), oneShots_.end(),
                                 [](const OneShot& a, const OneShot& b) {
                                   return a.voice.startedAt < b.voice.startedAt;
                                 });
      }
      voice->voice = Voice{command.clip, 0, 0, 0, true, buffers_};
      voice->slot = command.slot;
      voice->volume = std::clamp(command.volume, 0.0f, 1.0f);
      voice->pan = command.pan;
      break;
    }
    case Command::Kind::Release: {
      slot = Slot{};
      for (OneShot& shot : oneShots_) {
        // The slot's one-shots end with it, because they read pitch and mute from the slot and
        // would otherwise follow its next owner.
        if (shot.slot == command.slot) shot.voice.clip = nullptr;
      }
      break;
    }
  }
}

// Adds one voice to the buffer and moves it on. Returns false once the voice has nothing left to
// play, and Render then clears its clip.
bool AudioMixer::MixVoice(Voice& voice, bool loop, float pitch, float target, float pan, float* out,
                          size_t frames) const {
  const MixerClip& clip = *voice.clip;
  const size_t length = clip.Frames();
  if (length == 0 || clip.rate < 1) return false;
  const float targetLeft = target * LeftShare(pan);
  const float targetRight = target * RightShare(pan);
  // A fresh voice starts at its full gain; a ramp from zero would soften the attack of the sound.
  if (voice.fresh) {
    voice.gainLeft = targetLeft;
    voice.gainRight = targetRight;
    voice.fresh = false;
  }
  // The old gains are saved before being overwritten, so this buffer can slide from them to the
  // new ones without a click. From 0 to 0.8 over 1024 frames, the 512th plays at 0.4 and the last
  // at 0.8, where the next buffer takes over.
  const float fromLeft = voice.gainLeft;
  const float fromRight = voice.gainRight;
  voice.gainLeft = targetLeft;
  voice.gainRight = targetRight;
  // Both ends of the ramp must be zero, so a voice just muted still gets its fade-out.
  if (fromLeft == 0 && fromRight == 0 && targetLeft == 0 && targetRight == 0) {
    // Silent, but time goes on: a muted source still plays.
    const double advance = static_cast<double>(frames) * clip.rate / outputRate_ * pitch;
    voice.position += advance;
  } else {
    // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz output moves 0.91875 at pitch 1.
    const double step = static_cast<double>(clip.rate) / outputRate_ * pitch;
    for (size_t i = 0; i < frames; ++i) {
      if (voice.position >= static_cast<double>(length)) {
        if (!loop) break;
        // The remainder keeps the fraction, so loops do not drift: 100.4 in a clip of 100 frames
        // becomes 0.4.
        voice.position = std::fmod(voice.position, static_cast<double>(length));
      }
      const float along = static_cast<float>(i + 1) / static_cast<float>(frames);
      const float left = fromLeft + (targetLeft - fromLeft) * along;
      const float right = fromRight + (targetRight - fromRight) * along;
      out[2 * i] += left * SampleAt(clip, voice.position, 0, loop);
      out[2 * i + 1] += right * SampleAt(clip, voice.position, 1, loop);
      voice.position += step;
    }
  }
  // The last step may have reached the end after the loop's own check, so the position is tested
  // again.
  if (voice.position < static_cast<double>(length)) return true;
  if (!loop) return false;
  voice.position = std::fmod(voice.position, static_cast<double>(length));
  return true;
}

void AudioMixer::Render(float* out, size_t frames) {
  Command command;
  while (commands_.Pop(command))
    Apply(command);
  std::fill(out, out + 2 * frames, 0.0f);
  // Commands have been taken by now even when no frames are asked for.
  if (frames == 0) return;
  // The master mute goes into the target gain, so it fades over one buffer too.
  const float master = masterMute_.load(std::memory_order_relaxed) ? 0.0f : 1.0f;

  for (Slot& slot : slots_) {
    const StreamSettings& stream = slot.stream;
    // A paused stream is passed over with its clip and position intact, and resumes from there.
    if (slot.voice.clip == nullptr || !stream.playing) continue;
    const float pitch = std::clamp(stream.pitch, 0.0f, MaxPitch);
    if (pitch <= 0) continue;  // held still: nothing sounds, nothing moves
    const float target = stream.mute ? 0.0f : std::clamp(stream.volume, 0.0f, 1.0f) * master;
    if (!MixVoice(slot.voice, stream.loop, pitch, target, stream.pan, out, frames)) {
      slot.voice.clip = nullptr;  // ran off its end; the source starts it again if it wants
    }
  }
  for (OneShot& shot : oneShots_) {
    if (shot.voice.clip == nullptr) continue;
    // A one-shot follows its source's present pitch and mute, but keeps the volume and pan it was
    // played with and sounds on while the source's stream is paused or stopped.
    const StreamSettings& owner = slots_[shot.slot].stream;
    const float pitch = std::clamp(owner.pitch, 0.0f, MaxPitch);
    if (pitch <= 0) continue;
    const float target = owner.mute ? 0.0f : shot.volume * master;
    if (!MixVoice(shot.voice, false, pitch, target, shot.pan, out, frames)) shot.voice.clip = nullptr;
  }
  // Voices are summed unbounded, and the limit is applied once to the total; clamping after each
  // voice would distort the balance between them.
  for (size_t i = 0; i < 2 * frames; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  ++buffers_;
}

}  // namespace qor::player
