/*
 * Copies the launch request at construction, so later reads do not depend on the host's memory,
 * and turns a failure text from the request or the callback into an exception at the call that
 * meets it.
 */
#include "embed/callback_bridge.h"

namespace qor::embed {

host::HostCallFailed ParseHostFailure(std::string_view text, std::string_view call) {
  // Without ": " the whole text becomes both type and description; ": lost" has an empty type, so
  // it becomes HostFailure.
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
    launchFailure_ = launch->failure;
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
    throw ParseHostFailure(failure, "delivering a message");
  }
}

}  // namespace qor::embed
