#pragma once
// Draws a strip of line segments through a list of points, optionally closed
// into a loop, with a width and a colour that runs from the start to the end
// of the strip.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/assets/material.h"
#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace qor::engine {

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> points;       // in the node's space unless useWorldSpace
  bool loop = false;                   // joins the last point back to the first
  bool useWorldSpace = false;          // false: points move with the node
  float startWidth = 0.1f;             // units across at the first point
  float endWidth = 0.1f;               // units across at the last point
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  MaterialPtr material;                // shared; may be null
  bool castShadows = false;
  bool receiveShadows = false;

  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColor(Color color) { startColor = endColor = color; }

  // Point `index` in world space. Throws std::out_of_range past the end.
  glm::vec3 WorldPoint(size_t index) const;

  // Segments drawn: points - 1, plus one when looping (and there are at
  // least 3 points).
  size_t SegmentCount() const;

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;
};

}  // namespace qor::engine
