#pragma once
// A real run of the default scene for the renderer's tests: seed 7 (or the
// given launch), started in a chosen stage and run a while past its countdown.

#include <memory>
#include <string>

#include "session/run_scene.h"
#include "engine/core/log.h"
#include "host/capture_bridge.h"

namespace qor::testing {

class StagedRun {
 public:
  // A run in `stage` on a width x height screen, `seconds` past the countdown.
  StagedRun(int stage, float seconds, int width = 540, int height = 1200,
            const std::string& launch = R"({"seed":7,"shield":3})");

  app::RunScene& Run() { return *run_; }
  engine::Scene& Scene() { return run_->Scene(); }
  RunnerWorld& World() { return run_->World(); }
  // Runs frames of 1/60 s for `seconds`.
  void Advance(float seconds);

 private:
  host::CaptureBridge host_;
  host::ScopedBridge installed_;
  engine::ScopedLogSink silence_;
  std::unique_ptr<app::RunScene> run_;
};

}  // namespace qor::testing
