/*
 * Checks the world bounds a MeshRenderer derives from its mesh and node, the sizes and default
 * material of the built-in primitives, and the separation of per-renderer overrides from a shared
 * material. Bounds are read straight after the node changes, with no frame run in between.
 */
#include "engine/components/mesh_renderer.h"

#include <gtest/gtest.h>

#include "../math/math_expect.h"
#include "engine/components/primitives.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

TEST(MeshRenderer, WorldBoundsFollowTheNode) {
  Scene scene;
  Node& parent = scene.CreateNode("parent");
  parent.SetLocalPosition({0, 0, 10});
  Node& cube = CreatePrimitive(scene, PrimitiveShape::Cube, &parent);
  EXPECT_EQ(cube.Name(), "Cube");
  cube.SetLocalScale({2, 4, 1});
  cube.SetLocalRotation(Euler(0, 90, 0));  // x and z swap
  // The unit cube's half sizes of 0.5 scale to (1, 2, 0.5), and the quarter turn about y then
  // swaps x and z to give (0.5, 2, 1). The centre comes from the parent's position.
  const Bounds bounds = cube.GetComponent<MeshRenderer>()->WorldBounds();
  EXPECT_TRUE(VecNear(bounds.center, {0, 0, 10}));
  EXPECT_TRUE(VecNear(bounds.extents, {0.5f, 2.0f, 1.0f}));
}

TEST(MeshRenderer, PrimitiveSizes) {
  Scene scene;
  struct Case {
    PrimitiveShape shape;
    glm::vec3 size;
  };
  // The sizes are full extents, not halves: the cylinder is two units high and the quad has no
  // depth.
  const Case cases[] = {{PrimitiveShape::Cube, {1, 1, 1}},
                        {PrimitiveShape::Sphere, {1, 1, 1}},
                        {PrimitiveShape::Cylinder, {1, 2, 1}},
                        {PrimitiveShape::Quad, {1, 1, 0}}};
  for (const Case& c : cases) {
    Node& node = CreatePrimitive(scene, c.shape);
    const auto* renderer = node.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(VecNear(renderer->WorldBounds().Size(), c.size, 1e-3f)) << node.Name();
    EXPECT_EQ(renderer->GetMaterial(), DefaultPrimitiveMaterial());
  }
  // One renderer per primitive is registered with the scene.
  EXPECT_EQ(scene.Registry().meshRenderers.size(), 4u);
}

TEST(MeshRenderer, WithoutALiveMeshTheBoundsAreAPoint) {
  Scene scene;
  Node& node = scene.CreateNode("empty");
  node.SetLocalPosition({1, 2, 3});
  auto mesh = std::make_shared<Mesh>("gone");
  auto& renderer = node.AddComponent<MeshRenderer>(mesh);
  // The shared pointer still holds the object, so the renderer must notice that the mesh is
  // destroyed. Its bounds then shrink to the node's position with zero extents.
  mesh->Destroy();
  const Bounds bounds = renderer.WorldBounds();
  EXPECT_TRUE(VecNear(bounds.center, {1, 2, 3}));
  EXPECT_TRUE(VecNear(bounds.extents, {0, 0, 0}));
}

TEST(MeshRenderer, OverridesBelongToOneRenderer) {
  Scene scene;
  auto shared = std::make_shared<Material>("shared");
  // Both renderers hold the same material, so a value written into it instead of into the
  // overrides would show up in the other renderer.
  auto& a = scene.CreateNode("a").AddComponent<MeshRenderer>(nullptr, shared);
  auto& b = scene.CreateNode("b").AddComponent<MeshRenderer>(nullptr, shared);
  a.propertyOverrides.SetFloat("_Hue", 1.5f);
  EXPECT_FLOAT_EQ(a.propertyOverrides.GetFloat("_Hue"), 1.5f);
  EXPECT_FALSE(b.propertyOverrides.HasFloat("_Hue"));
  EXPECT_FALSE(shared->HasFloat("_Hue"));
}

}  // namespace
}  // namespace qor::engine
