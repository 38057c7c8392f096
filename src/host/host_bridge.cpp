/*
 * Holds the one installed bridge as a plain pointer; installing returns the previous one, so
 * nested installs can be undone.
 */
#include "host/host_bridge.h"

namespace qor::host {
namespace {

HostBridge*& Installed() {
  static HostBridge* bridge = nullptr;
  return bridge;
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
