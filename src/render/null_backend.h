#pragma once
// A backend that draws nothing: for tests of what reaches a backend, and
// hosts without a GPU that still run the extract step (a server watching
// a run). It counts the frames and the draw calls a drawing backend would
// make for them.

#include <cstdint>

#include "render/backend.h"

namespace qor::render {

class NullBackend : public Backend {
 public:
  void Submit(const DrawList& list, const RenderTarget& target, const Overlay* overlay) override;
  FrameStats Stats() const override { return stats_; }

  uint64_t Frames() const { return frames_; }
  const RenderTarget& LastTarget() const { return target_; }
  size_t LastOverlayQuads() const { return overlayQuads_; }

 private:
  FrameStats stats_;
  uint64_t frames_ = 0;
  RenderTarget target_;
  size_t overlayQuads_ = 0;
};

}  // namespace qor::render
