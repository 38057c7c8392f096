#pragma once
// The desktop player's host bridge: the tool's stream host, with every line
// flushed at once (so a program reading the player's stdout sees it as it
// happens), and every event also to the HUD, which draws from the same
// texts.

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "host/stream_bridge.h"
#include "player/hud_state.h"

namespace qor::player {

class PlayerHost : public host::StreamBridge {
 public:
  // `clock` gives the seconds the HUD is timed in.
  PlayerHost(std::ostream& out, std::optional<std::string> launchText, HudState& hud,
             std::function<double()> clock)
      : StreamBridge(out, std::move(launchText), Flush::EachLine),
        hud_(hud),
        clock_(std::move(clock)) {}

  void SendEvent(std::string_view json) override {
    StreamBridge::SendEvent(json);
    hud_.Receive(json, clock_());
  }

 private:
  HudState& hud_;
  std::function<double()> clock_;
};

}  // namespace qor::player
