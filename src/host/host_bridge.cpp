#include "host/host_bridge.h"

#include "engine/core/game_context.h"

namespace qor::host {
namespace {

// The current game's bridge; the game never owns it.
struct InstalledBridge {
  HostBridge* bridge = nullptr;
};

HostBridge*& Installed() {
  return engine::CurrentGame().Slot<InstalledBridge>().bridge;
}

}  // namespace

HostBridge* InstallBridge(HostBridge* bridge) {
  HostBridge* previous = Installed();
  Installed() = bridge;
  return previous;
}

HostBridge& Bridge() {
  if (HostBridge* bridge = Installed()) return *bridge;
  throw BridgeUnavailable();
}

}  // namespace qor::host
