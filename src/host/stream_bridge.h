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
  // Buffered: lines wait in the stream's buffer until it fills or its owner
  // flushes it. EachLine: every line is flushed as it is written, for a
  // program that reads the stream as the game goes on.
  enum class Flush { Buffered, EachLine };

  StreamBridge(std::ostream& out, std::optional<std::string> launchText,
               Flush flush = Flush::Buffered)
      : out_(out), launchText_(std::move(launchText)), flush_(flush) {}

  std::optional<std::string> LaunchText() override { return launchText_; }
  void SendEvent(std::string_view json) override {
    out_ << json << '\n';
    if (flush_ == Flush::EachLine) out_.flush();
  }

 private:
  std::ostream& out_;
  std::optional<std::string> launchText_;
  Flush flush_;
};

}  // namespace qor::host
