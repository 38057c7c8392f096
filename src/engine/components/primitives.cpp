/*
 * Builds primitive nodes from a shared mesh per shape and one default material, which is kept in
 * the current game's slot and made on first request.
 */
#include "engine/components/primitives.h"

#include "engine/components/mesh_renderer.h"
#include "engine/core/game_context.h"
#include "engine/scene/scene.h"

namespace qor::engine {

namespace {

// The current game's one default material for its primitives.
struct PrimitiveMaterial {
  MaterialPtr material;
};

}  // namespace

MaterialPtr DefaultPrimitiveMaterial() {
  MaterialPtr& material = CurrentGame().Slot<PrimitiveMaterial>().material;
  // Also replaces a default that has been destroyed; renderers given the old one keep their
  // pointer to it.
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
