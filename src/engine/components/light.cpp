#include "engine/components/light.h"

#include "engine/scene/scene.h"

namespace qor::engine {

void Light::OnEnterScene() { GetScene().Registry().lights.Add(this); }
void Light::OnLeaveScene() { GetScene().Registry().lights.Remove(this); }

Light* FindFirstLight(const Scene& scene, LightType type) {
  for (Light* light : scene.Registry().lights) {
    if (light->type == type && light->IsActiveAndEnabled()) return light;
  }
  return nullptr;
}

}  // namespace qor::engine
