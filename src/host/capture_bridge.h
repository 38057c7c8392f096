#pragma once
// A host that keeps every event text it receives, and hands the game a fixed
// launch text: the host of tests and of headless runs that inspect messages.

#include <optional>
#include <string>
#include <vector>

#include "host/host_bridge.h"

namespace qor::host {

class CaptureBridge : public HostBridge {
 public:
  explicit CaptureBridge(std::optional<std::string> launchText = std::nullopt)
      : launchText_(std::move(launchText)) {}

  std::optional<std::string> LaunchText() override { return launchText_; }
  void SendEvent(std::string_view json) override { events_.emplace_back(json); }

  const std::vector<std::string>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::optional<std::string> launchText_;
  std::vector<std::string> events_;
};

}  // namespace qor::host
