/*
 * Keeps each light listed in its scene's registry while it is there, so that a search by type
 * walks the lights alone and not the node tree.
 */
#include "engine/components/light.h"

#include <typeinfo>

#include "engine/scene/scene.h"

namespace qor::engine {

// A false return leaves this light untouched. Checking the exact type on both sides also makes the
// static_cast below valid.
bool Light::AssignFrom(const Component& source) {
  // A type built on this one has fields of its own to reset.
  if (typeid(*this) != typeid(Light) || typeid(source) != typeid(Light)) return false;
  const auto& original = static_cast<const Light&>(source);
  type = original.type;
  color = original.color;
  intensity = original.intensity;
  range = original.range;
  shadows = original.shadows;
  perVertex = original.perVertex;
  return true;
}

void Light::OnEnterScene() { GetScene().Registry().lights.Add(this); }
void Light::OnLeaveScene() { GetScene().Registry().lights.Remove(this); }

Light* FindFirstLight(const Scene& scene, LightType type) {
  for (Light* light : scene.Registry().lights) {
    if (light->type == type && light->IsActiveAndEnabled()) return light;
  }
  return nullptr;
}

}  // namespace qor::engine
