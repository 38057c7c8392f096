/*
 * Each submit recomputes the statistics from the draw list and overlay alone, while the frame
 * count keeps growing.
 */
#include "render/null_backend.h"

namespace qor::render {

void NullBackend::Submit(const DrawList& list, const RenderTarget& target, const Overlay* overlay) {
  stats_ = FrameStats();
  stats_.drawCalls = list.hasCamera ? static_cast<int>(DrawCallCount(list)) : 0;
  if (list.hasCamera) {
    // Three vertices make a triangle and a remainder is dropped, so 7 vertices add 2.
    for (const GeneratedDraw& draw : list.generated) stats_.triangles += draw.vertexCount / 3;
  }
  const bool drawsOverlay = overlay != nullptr && overlay->atlas != nullptr && !overlay->quads.empty();
  // One call covers all the quads, and it counts even when the list has no camera.
  if (drawsOverlay) ++stats_.drawCalls;
  overlayQuads_ = drawsOverlay ? overlay->quads.size() : 0;
  target_ = target;
  ++frames_;
}

}  // namespace qor::render
