/*
 * Carries what an embedding host hands over into the game, and turns the host's failure texts into
 * HostCallFailed. The constructor only stores how the launch request went: a launch failure is
 * thrown later, at each LaunchText call, so it does not stop the bridge from being built.
 */
#include "embed/callback_bridge.h"

#include <cstring>

#include "engine/core/echo_text.h"

namespace qor::embed {

std::string HostFailureText(const char* text) {
  // A few bytes past the limit, so that a cut shows as one.
  return engine::Utf8Words(std::string_view(text, ::strnlen(text, MaxHostFailureBytes + 4)),
                           MaxHostFailureBytes);
}

host::HostCallFailed ParseHostFailure(std::string_view text, std::string_view call) {
  // "IllegalStateException: no disk" splits at 21 into the type and "no disk". Without ": " the
  // whole text is both type and description; ": no disk" has an empty type, which becomes
  // HostFailure.
  const size_t colon = text.find(": ");
  std::string type(text.substr(0, colon));
  if (type.empty()) type = "HostFailure";
  const std::string_view description =
      colon == std::string_view::npos ? text : text.substr(colon + 2);
  return host::HostCallFailed(type, std::string(call) + " failed: " + std::string(description));
}

CallbackBridge::CallbackBridge(const qor_launch* launch, const qor_host& host) : host_(host) {
  if (launch == nullptr) return;
  if (launch->failure != nullptr) {
    launchFailure_ = HostFailureText(launch->failure);
  } else if (launch->text != nullptr) {
    launchText_.emplace(launch->text, launch->length);
  }
}

std::optional<std::string> CallbackBridge::LaunchText() {
  if (launchFailure_) throw ParseHostFailure(*launchFailure_, "reading the launch request");
  return launchText_;
}

void CallbackBridge::SendEvent(std::string_view json) {
  message_.assign(json);
  if (const char* failure = host_.on_event(host_.user, message_.c_str(), message_.size())) {
    throw ParseHostFailure(HostFailureText(failure), "delivering a message");
  }
}

}  // namespace qor::embed
