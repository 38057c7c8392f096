#pragma once
// The seam between the extract step and what draws: a backend takes one
// frame's draw list to a target, with a host's overlay on top when there is
// one, and says what the frame cost. The draw list carries every material
// value already resolved (draw_list.h), so a backend reads fields and never
// a property name. The OpenGL ES 3 backend (gl/renderer.h) draws; the null
// backend (null_backend.h) draws nothing, for tests and headless hosts.

#include "render/draw_list.h"
#include "render/overlay.h"

namespace qor::render {

// What a frame cost.
struct FrameStats {
  int drawCalls = 0;        // draw calls issued, every pass included
  long long triangles = 0;  // triangles submitted, every pass included
  double extractMs = 0;     // CPU milliseconds reading the scene
  double submitMs = 0;      // CPU milliseconds issuing the backend's calls (a GPU may still be busy)
  // Bytes of attachments a tiled GPU writes out to memory at its passes'
  // ends, and those it would write too were they not discarded.
  long long storedBytes = 0;
  long long discardedBytes = 0;
  long long fragments = -1;  // fragments shaded while counting (gl::Renderer::CountFragments), else -1
  long long shadowFragments = -1;  // of them, the sun's depth map's
  int shadowMapSide = 0;     // texels a side of the sun's depth map, 0 when no shadows
};

// Where a frame goes: a framebuffer of the backend's (0: the default one)
// of width x height output pixels.
struct RenderTarget {
  unsigned framebuffer = 0;
  int width = 1;
  int height = 1;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Draws `list` (its scene must not have run a frame since it was
  // extracted) into `target`, `overlay` (may be null) last.
  virtual void Submit(const DrawList& list, const RenderTarget& target, const Overlay* overlay) = 0;
  // The last submitted frame's cost.
  virtual FrameStats Stats() const = 0;
};

}  // namespace qor::render
