#pragma once
// A host on a text stream: the launch text is given up front, and every event
// is written as one line (the `qor` tool's host, on stdout).

#include <optional>
#include <ostream>
#include <string>

#include "host/host_bridge.h"

namespace qor::host {

class StreamBridge : public HostBridge {
 public:
  StreamBridge(std::ostream& out, std::optional<std::string> launchText)
      : out_(out), launchText_(std::move(launchText)) {}

  std::optional<std::string> LaunchText() override { return launchText_; }
  void SendEvent(std::string_view json) override { out_ << json << '\n'; }

 private:
  std::ostream& out_;
  std::optional<std::string> launchText_;
};

}  // namespace qor::host
