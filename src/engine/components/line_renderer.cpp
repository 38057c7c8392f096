/*
 * Places a line's points in the world, counts its segments and keeps the renderer in its scene's
 * registry from entry to leaving.
 */
#include "engine/components/line_renderer.h"

#include <stdexcept>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qor::engine {

glm::vec3 LineRenderer::WorldPoint(size_t index) const {
  if (index >= points.size()) {
    throw std::out_of_range("line point " + std::to_string(index) + " of " +
                            std::to_string(points.size()));
  }
  return useWorldSpace ? points[index] : GetNode().TransformPoint(points[index]);
}

size_t LineRenderer::SegmentCount() const {
  if (points.size() < 2) return 0;
  // Four points give 3 segments, or 4 when looped; two looped points stay at 1, as closing them
  // would retrace the same segment.
  return points.size() - 1 + (loop && points.size() >= 3 ? 1 : 0);
}

void LineRenderer::OnEnterScene() { GetScene().Registry().lineRenderers.Add(this); }
void LineRenderer::OnLeaveScene() { GetScene().Registry().lineRenderers.Remove(this); }

}  // namespace qor::engine
