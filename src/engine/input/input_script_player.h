#pragma once
// Plays an input script into an InputState, frame by frame. An event applies
// in the first frame whose clock has reached its time; host commands and
// pause notices go to callbacks, so the player needs nothing of the scene.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/input/input_state.h"

namespace qor::engine {

class InputScriptPlayer {
 public:
  // Receives a host command: its name and its one text argument.
  using CommandSink = std::function<void(const std::string& name, const std::string& text)>;
  // Receives the application pause notice: true paused, false resumed.
  using PauseSink = std::function<void(bool paused)>;

  // The input must outlive the player.
  InputScriptPlayer(std::vector<InputEvent> events, InputState& input);

  // Without a sink, commands (or notices) are dropped.
  void SetCommandSink(CommandSink sink) { commandSink_ = std::move(sink); }
  void SetPauseSink(PauseSink sink) { pauseSink_ = std::move(sink); }

  // Call once at the start of each frame with the unscaled clock in seconds:
  // clears the input's one-frame flags, then applies, in script order, every
  // event whose time the clock has reached.
  void StartFrame(double clock);

  bool Finished() const { return next_ >= events_.size(); }
  size_t EventsApplied() const { return next_; }

 private:
  void Apply(const InputEvent& event);

  std::vector<InputEvent> events_;
  InputState& input_;
  CommandSink commandSink_;
  PauseSink pauseSink_;
  size_t next_ = 0;
};

}  // namespace qor::engine
