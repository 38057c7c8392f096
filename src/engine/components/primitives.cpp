/*
 * Builds nodes that draw a primitive shape from a shared mesh and one process-wide default
 * material.
 */
#include "engine/components/primitives.h"

#include "engine/components/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace qor::engine {

MaterialPtr DefaultPrimitiveMaterial() {
  static MaterialPtr material;
  // Makes a new material once the kept one is no longer live; later calls then share the new one.
  if (!IsLive(material)) {
    material = std::make_shared<Material>("Default");
    material->SetMainColor({1, 1, 1, 1});
  }
  return material;
}

Node& CreatePrimitive(Scene& scene, PrimitiveShape shape, Node* parent) {
  Node& node = scene.CreateNode(PrimitiveShapeName(shape), parent);
  node.AddComponent<MeshRenderer>(SharedPrimitiveMesh(shape), DefaultPrimitiveMaterial());
  return node;
}

}  // namespace qor::engine
