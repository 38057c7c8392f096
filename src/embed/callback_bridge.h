#pragma once
// The host bridge of an embedding host: the launch request it read, and its
// callback for the game's messages. A failure the host reports comes back
// into the game as a HostCallFailed named by the host's failure type, and
// takes the path any failed host call takes.

#include <optional>
#include <string>
#include <string_view>

#include "host/host_bridge.h"
#include "qor.h"

namespace qor::embed {

// "Type: description" -> the failure; a text without ": " is all type.
host::HostCallFailed ParseHostFailure(std::string_view text, std::string_view call);

// The most of a host's failure text the game reads and logs.
inline constexpr size_t MaxHostFailureBytes = 256;

// A host's NUL-terminated failure text as the game keeps it: read no further
// than its limit, cut there, and made UTF-8 (U+FFFD for any other byte).
std::string HostFailureText(const char* text);

class CallbackBridge : public host::HostBridge {
 public:
  CallbackBridge(const qor_launch* launch, const qor_host& host);

  // The launch text; throws HostCallFailed when the host could not read it.
  std::optional<std::string> LaunchText() override;
  // Hands `json` to the host's callback; throws HostCallFailed on failure.
  void SendEvent(std::string_view json) override;

 private:
  std::optional<std::string> launchText_;
  std::optional<std::string> launchFailure_;
  qor_host host_;
  std::string message_;  // the message with its NUL; reused, so a send allocates nothing
};

}  // namespace qor::embed
