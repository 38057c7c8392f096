#pragma once
// A host that reads every message and keeps none, so that what a benchmark
// counts as allocated is the game's own, not the host's copies.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/host_bridge.h"

namespace qor::bench {

class DiscardingHost : public host::HostBridge {
 public:
  explicit DiscardingHost(std::string launch) : launch_(std::move(launch)) {}
  std::optional<std::string> LaunchText() override { return launch_; }
  void SendEvent(std::string_view json) override { bytes += json.size(); }
  size_t bytes = 0;

 private:
  std::string launch_;
};

}  // namespace qor::bench
