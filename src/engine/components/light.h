#pragma once
// A light: directional (like the sun: only its rotation matters, it shines
// along the node's +z) or point (from the node's position out to a range).

#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace qor::engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  Light() = default;
  explicit Light(LightType type_) : type(type_) {}

  LightType type = LightType::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;                    // multiplier of colour, 0..8
  float range = 10.0f;                       // units; point lights only
  LightShadows shadows = LightShadows::None;
  bool perVertex = false;                    // lit per vertex (cheap) instead of per pixel

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;
  bool AssignFrom(const Component& source) override;
};

// The first light of the scene of that type that is enabled on an active
// node, in the order the scene lists its lights; null when none.
class Scene;
Light* FindFirstLight(const Scene& scene, LightType type);

}  // namespace qor::engine
