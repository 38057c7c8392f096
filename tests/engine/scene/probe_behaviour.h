#pragma once
// A behaviour that records every callback it receives, as "name:callback",
// into a log shared by all probes of a test, so a test can assert the order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace qor::engine {

using ProbeLog = std::vector<std::string>;

class Probe : public Behaviour {
 public:
  Probe(std::shared_ptr<ProbeLog> log, std::string label) : log_(std::move(log)), label_(std::move(label)) {}

  // Runs inside the named callback after it is recorded ("OnFrame", ...).
  std::function<void(Probe&, const std::string&)> onCallback;

 protected:
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnIkPass() override { Note("ik"); }
  void OnAfterAnimation() override { Note("after"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnDestroy() override { Note("destroy"); }
  bool OnHostCommand(std::string_view command, std::string_view argument) override {
    if (command == "Unknown") return false;
    Note(std::string(command) + "(" + std::string(argument) + ")");
    return true;
  }

 private:
  void Note(const std::string& callback) {
    log_->push_back(label_ + ":" + callback);
    if (onCallback) onCallback(*this, callback);
  }

  std::shared_ptr<ProbeLog> log_;
  std::string label_;
};

}  // namespace qor::engine
