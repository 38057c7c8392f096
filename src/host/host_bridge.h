#pragma once
// The host bridge: how the game reaches the application that started it. The
// launch configuration text comes in through it and every event text goes out
// through it. On a phone it is the platform's bridge to the host activity; on
// a desktop the `qor` tool installs its own (stdout, a capture for tests).
//
// Each game has at most one bridge installed at a time (the current game's,
// engine/core/game_context.h). The game never owns it: whoever installs a
// bridge keeps it alive until it is removed.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/type_name.h"

namespace qor::host {

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // The launch request's "config" text, or nothing when the request carries
  // none. May throw when the host cannot be reached.
  virtual std::optional<std::string> LaunchText() = 0;

  // Delivers one event text to the host. Failures propagate to the caller.
  virtual void SendEvent(std::string_view json) = 0;
};

// Raised when the game needs the host but no bridge is installed (the game is
// not running under a host application).
class BridgeUnavailable : public std::runtime_error {
 public:
  BridgeUnavailable() : std::runtime_error("no host bridge is installed") {}
};

// Raised when a call into the host failed on the host's side: the host threw,
// or had nothing to call. It carries the short name of the host's failure
// type, which is the name diagnostics give it.
class HostCallFailed : public std::runtime_error, public engine::ForeignFailure {
 public:
  HostCallFailed(std::string typeName, const std::string& message)
      : std::runtime_error(message), typeName_(std::move(typeName)) {}
  const std::string& ForeignTypeName() const override { return typeName_; }

 private:
  std::string typeName_;
};

// Installs `bridge` (nullptr removes it) for the current game and returns the
// one it replaces.
HostBridge* InstallBridge(HostBridge* bridge);

// The current game's bridge; throws BridgeUnavailable when there is none.
HostBridge& Bridge();

// Installs a bridge for its lifetime and restores the previous one afterwards.
class ScopedBridge {
 public:
  explicit ScopedBridge(HostBridge& bridge) : previous_(InstallBridge(&bridge)) {}
  ~ScopedBridge() { InstallBridge(previous_); }
  ScopedBridge(const ScopedBridge&) = delete;
  ScopedBridge& operator=(const ScopedBridge&) = delete;

 private:
  HostBridge* previous_;
};

}  // namespace qor::host
