#pragma once
// The desktop player's host bridge: every event goes to a text stream, one
// line each and flushed at once (so a program reading the player's stdout
// sees it as it happens), and to the HUD, which draws from the same texts.

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "host/host_bridge.h"
#include "player/hud_state.h"

namespace qor::player {

class PlayerHost : public host::HostBridge {
 public:
  // `clock` gives the seconds the HUD is timed in.
  PlayerHost(std::ostream& out, std::optional<std::string> launchText, HudState& hud,
             std::function<double()> clock)
      : out_(out), launchText_(std::move(launchText)), hud_(hud), clock_(std::move(clock)) {}

  std::optional<std::string> LaunchText() override { return launchText_; }
  void SendEvent(std::string_view json) override {
    out_ << json << '\n' << std::flush;
    hud_.Receive(json, clock_());
  }

 private:
  std::ostream& out_;
  std::optional<std::string> launchText_;
  HudState& hud_;
  std::function<double()> clock_;
};

}  // namespace qor::player
