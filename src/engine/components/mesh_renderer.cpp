#include "engine/components/mesh_renderer.h"

#include <glm/mat4x4.hpp>
#include <typeinfo>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qor::engine {

MeshRenderer::MeshRenderer(MeshPtr mesh_, MaterialPtr material) : mesh(std::move(mesh_)) {
  if (material) materials.push_back(std::move(material));
}

void MeshRenderer::SetMaterial(MaterialPtr material) {
  materials.clear();
  materials.push_back(std::move(material));
}

Bounds MeshRenderer::WorldBounds() const {
  const glm::mat4& toWorld = GetNode().LocalToWorld();
  if (!IsLive(mesh)) return {glm::vec3(toWorld[3]), glm::vec3(0.0f)};
  const Bounds& local = mesh->GetBounds();
  // The box of a transformed box: each world axis gathers the absolute
  // contributions of the local half-sizes.
  const glm::vec3 center = glm::vec3(toWorld * glm::vec4(local.center, 1.0f));
  glm::vec3 extents(0.0f);
  for (int column = 0; column < 3; ++column) {
    const glm::vec3 axis = glm::vec3(toWorld[column]) * local.extents[column];
    extents += glm::abs(axis);
  }
  return {center, extents};
}

bool MeshRenderer::AssignFrom(const Component& source) {
  // A type built on this one has fields of its own to reset.
  if (typeid(*this) != typeid(MeshRenderer) || typeid(source) != typeid(MeshRenderer)) return false;
  const auto& original = static_cast<const MeshRenderer&>(source);
  mesh = original.mesh;
  materials = original.materials;  // keeps this one's storage
  propertyOverrides = original.propertyOverrides;
  castShadows = original.castShadows;
  receiveShadows = original.receiveShadows;
  return true;
}

void MeshRenderer::OnEnterScene() { GetScene().Registry().meshRenderers.Add(this); }
void MeshRenderer::OnLeaveScene() { GetScene().Registry().meshRenderers.Remove(this); }

}  // namespace qor::engine
