/*
 * Exercises the placement, tree and lookup functions of scene nodes on small trees, with a new
 * Scene for each test. Placement tests set local or world values and read the derived ones back,
 * against numbers worked out by hand or, where exactness counts, against the same product made
 * with glm. Several of them read a world value, change the parent and read it again, so a cached
 * result that is not refreshed would fail. The others move nodes between parents, switch them on
 * and off, and search the tree, including the calls that must be refused.
 */
#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "../math/math_expect.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

class NodeTest : public ::testing::Test {
 protected:
  Scene scene;
};

TEST_F(NodeTest, WorldPlacementComposesParentAndLocal) {
  Node& parent = scene.CreateNode("parent");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  Node& child = scene.CreateNode("child", &parent);
  child.SetLocalPosition({0, 0, 1});

  // Local +z of the parent points along world +x, and is scaled by 2.
  EXPECT_TRUE(VecNear(child.Position(), {12, 0, 0}));
  EXPECT_TRUE(SameRotation(child.Rotation(), Euler(0, 90, 0)));
  EXPECT_TRUE(VecNear(child.LossyScale(), {2, 2, 2}));
  // A direction of length 1: the parent's scale of 2 does not stretch it.
  EXPECT_TRUE(VecNear(child.Forward(), {1, 0, 0}));

  // Changing the parent later moves the child (the cache is refreshed).
  parent.SetLocalPosition({0, 5, 0});
  EXPECT_TRUE(VecNear(child.Position(), {2, 5, 0}));
  // The way back undoes the scale too: the offset of 2 along world +x becomes 1 along local +z.
  EXPECT_TRUE(VecNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1}));
}

// The world matrix is the parent's times translation times rotation times
// scale, to the last bit of every value (a zero may differ in sign only):
// the road's placement and every contact of an ordinary run rest on it.
TEST_F(NodeTest, TheWorldMatrixIsTheProductOfThePlacementsExactly) {
  struct Placement {
    glm::vec3 position;
    glm::vec3 degrees;
    glm::vec3 scale;
  };
  // Each entry is used as parent and as child, 25 pairs in all. They cover no change at all, a
  // negative zero, uniform and uneven scale, a mirrored axis, and very large next to very small
  // positions, where a different order of operations would round differently.
  const Placement placements[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{-0.0f, 3.25f, -117.3f}, {0, 180, 0}, {1, 1, 1}},
      {{1.1f, -2.7f, 0.3f}, {12.5f, -73.1f, 201}, {0.45f, 0.45f, 0.45f}},
      {{1e6f, 1e-6f, -5e4f}, {-90, 0.001f, 33}, {2, 0.5f, -1}},
      {{0.1f, 0.2f, 0.3f}, {45, 45, 45}, {1e-3f, 7, 1}},
  };
  // Rebuilds the matrix by a separate route. The rotation is normalised first, as the stored one
  // has to be for the last bits to agree.
  const auto product = [](const Placement& p) {
    return glm::translate(glm::mat4(1.0f), p.position) *
           glm::mat4_cast(glm::normalize(Euler(p.degrees.x, p.degrees.y, p.degrees.z))) *
           glm::scale(glm::mat4(1.0f), p.scale);
  };
  for (const Placement& outer : placements) {
    for (const Placement& inner : placements) {
      Node& parent = scene.CreateNode("parent");
      parent.SetLocalPosition(outer.position);
      parent.SetLocalRotation(Euler(outer.degrees.x, outer.degrees.y, outer.degrees.z));
      parent.SetLocalScale(outer.scale);
      Node& child = scene.CreateNode("child", &parent);
      child.SetLocalPosition(inner.position);
      child.SetLocalRotation(Euler(inner.degrees.x, inner.degrees.y, inner.degrees.z));
      child.SetLocalScale(inner.scale);
      const glm::mat4 expected = product(outer) * product(inner);
      const glm::mat4& world = child.LocalToWorld();
      for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
          // An exact comparison, not a near one. It takes -0.0f and 0.0f as equal, which is the
          // one difference allowed.
          EXPECT_EQ(world[column][row], expected[column][row]) << column << ',' << row;
        }
      }
      // Read after the child's matrix, so it also shows that working out the child left the
      // parent's own matrix right.
      EXPECT_EQ(parent.LocalToWorld(), product(outer));
    }
  }
}

// A top-level node answers its world position and rotation from its local
// values without its matrix: to the bit what the matrix then holds.
TEST_F(NodeTest, ARootsWorldValuesAreItsMatrixsToTheBit) {
  const glm::vec3 positions[] = {{-0.0f, 1.5f, -2.25f}, {3.1f, -0.0f, 0.0f}, {1e30f, -7e-8f, 12}};
  for (const glm::vec3& position : positions) {
    Node& root = scene.CreateNode("root");
    root.SetLocalPlacement(position, Euler(10, 20, 30));
    root.SetLocalScale({2, 3, 4});
    // Position and rotation have to be read before LocalToWorld is called, or they could come from
    // a matrix already worked out and the test would show nothing.
    const glm::vec3 early = root.Position();
    const glm::quat turn = root.Rotation();
    const glm::vec3 late(root.LocalToWorld()[3]);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(early[axis], late[axis]);
      // The equality above cannot tell -0.0f from 0.0f, and two of the positions hold a negative
      // zero, so the sign is compared on its own.
      EXPECT_EQ(std::signbit(early[axis]), std::signbit(late[axis])) << axis;
    }
    EXPECT_EQ(turn, root.LocalRotation());
    // Asked again now that the matrix exists: both ways of answering must agree.
    EXPECT_EQ(root.Position(), late);
  }
}

TEST_F(NodeTest, SetWorldValuesUnderATransformedParent) {
  Node& parent = scene.CreateNode("parent");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalRotation(Euler(30, 60, 10));
  Node& child = scene.CreateNode("child", &parent);
  // Both setters take world values and have to work out local ones through the parent's turn and
  // offset. The position is checked after the rotation is set, so turning the child must not move
  // it.
  child.SetPosition({-4, 5, 6});
  child.SetRotation(Euler(0, 45, 0));
  EXPECT_TRUE(VecNear(child.Position(), {-4, 5, 6}));
  EXPECT_TRUE(SameRotation(child.Rotation(), Euler(0, 45, 0)));
}

TEST_F(NodeTest, ReparentKeepingWorldPlacement) {
  Node& a = scene.CreateNode("a");
  a.SetLocalPosition({5, 0, 0});
  a.SetLocalRotation(Euler(0, 90, 0));
  a.SetLocalScale({2, 2, 2});
  Node& item = scene.CreateNode("item");
  item.SetLocalPosition({1, 1, 1});
  item.SetLocalRotation(Euler(10, 0, 0));

  // With true, the local values are worked out anew so that the world ones stay. The position
  // becomes (-0.5, 0.5, -2): doubled, turned by 90 degrees and moved by 5 along x, that gives (1,
  // 1, 1) again. The scale becomes 0.5, as 0.5 times the parent's 2 is 1.
  item.SetParent(&a, true);
  EXPECT_EQ(item.Parent(), &a);
  EXPECT_TRUE(VecNear(item.Position(), {1, 1, 1}));
  EXPECT_TRUE(SameRotation(item.Rotation(), Euler(10, 0, 0)));
  EXPECT_TRUE(VecNear(item.LossyScale(), {1, 1, 1}));
  EXPECT_TRUE(VecNear(item.LocalScale(), {0.5f, 0.5f, 0.5f}));

  // And back to the top level, still in place.
  item.SetParent(nullptr, true);
  EXPECT_TRUE(VecNear(item.Position(), {1, 1, 1}));
  EXPECT_TRUE(VecNear(item.LocalScale(), {1, 1, 1}));
  // A node that returns to the top level goes to the end of the list of roots.
  EXPECT_EQ(scene.RootNodes().back(), &item);
}

TEST_F(NodeTest, ReparentNotKeepingWorldPlacementKeepsLocalValues) {
  Node& a = scene.CreateNode("a");
  a.SetLocalPosition({5, 0, 0});
  a.SetLocalRotation(Euler(0, 90, 0));
  Node& item = scene.CreateNode("item");
  item.SetLocalPosition({0, 0, 2});

  // With false, the local values stay and the world ones follow: 2 along local +z turns into +x
  // under this parent, and 5 + 2 gives 7.
  item.SetParent(&a, false);
  EXPECT_TRUE(VecNear(item.LocalPosition(), {0, 0, 2}));
  EXPECT_TRUE(VecNear(item.Position(), {7, 0, 0}));
  EXPECT_TRUE(SameRotation(item.Rotation(), Euler(0, 90, 0)));
  // Moving it to another parent drags it along with that one.
  Node& b = scene.CreateNode("b");
  b.SetLocalPosition({0, 3, 0});
  item.SetParent(&b, false);
  EXPECT_TRUE(VecNear(item.Position(), {0, 3, 2}));
}

TEST_F(NodeTest, ReparentRefusesCycles) {
  Node& a = scene.CreateNode("a");
  Node& b = scene.CreateNode("b", &a);
  Node& c = scene.CreateNode("c", &b);
  // c lies below a, so this would close a ring cut off from the roots. A node under itself is the
  // shortest such ring.
  EXPECT_THROW(a.SetParent(&c), std::invalid_argument);
  EXPECT_THROW(a.SetParent(&a), std::invalid_argument);
  // Nodes belong to one scene, and a parent from another is refused in the same way.
  Scene other;
  EXPECT_THROW(a.SetParent(&other.CreateNode("elsewhere")), std::invalid_argument);
  // The refused calls must leave the tree as it was, so the check comes before any change is made.
  EXPECT_EQ(c.Parent(), &b);
  EXPECT_EQ(a.Parent(), nullptr);
}

TEST_F(NodeTest, ActiveInHierarchyFollowsAncestors) {
  Node& root = scene.CreateNode("root");
  Node& child = scene.CreateNode("child", &root);
  Node& grandchild = scene.CreateNode("grandchild", &child);
  root.SetActive(false);
  EXPECT_FALSE(grandchild.IsActiveInHierarchy());
  // Two separate states: the node's own switch is still on, while the answer for the hierarchy
  // takes in the ancestors.
  EXPECT_TRUE(grandchild.IsActiveSelf());
  root.SetActive(true);
  child.SetActive(false);
  EXPECT_TRUE(root.IsActiveInHierarchy());
  EXPECT_FALSE(grandchild.IsActiveInHierarchy());
  // Moving under an active parent does not activate a node switched off itself.
  child.SetParent(nullptr);
  EXPECT_FALSE(child.IsActiveInHierarchy());
  // The grandchild was inactive only through its parent, so moving it under an active one is
  // enough to bring it back.
  grandchild.SetParent(&root);
  EXPECT_TRUE(grandchild.IsActiveInHierarchy());
}

// Lives in the unnamed namespace, so it does not clash with the Marker of the pool tests, which is
// a different type.
struct Marker : Component {
  int value = 0;
};
struct Other : Component {};

TEST_F(NodeTest, FindingChildrenAndComponents) {
  Node& root = scene.CreateNode("root");
  Node& arm = scene.CreateNode("arm", &root);
  Node& hand = scene.CreateNode("hand", &arm);
  Node& leg = scene.CreateNode("leg", &root);
  hand.AddComponent<Marker>().value = 1;
  leg.AddComponent<Marker>().value = 2;
  leg.AddComponent<Other>();

  EXPECT_EQ(root.FindChild("arm"), &arm);
  // FindChild looks at direct children only, and the hand is one level further down.
  // FindDescendant searches the whole subtree.
  EXPECT_EQ(root.FindChild("hand"), nullptr);
  EXPECT_EQ(root.FindDescendant("hand"), &hand);
  EXPECT_EQ(scene.FindNode("leg"), &leg);
  EXPECT_EQ(&root.Child(1), &leg);
  // The root has two children, so 2 is the first index out of range; it throws and does not return
  // a wrong node.
  EXPECT_THROW(root.Child(2), std::out_of_range);

  // Depth first: the hand under the arm comes before the leg.
  ASSERT_NE(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 1);
  EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
  std::vector<Marker*> all;
  // The component type is taken from the vector's element type. The leg's Other is passed over,
  // which leaves two results in depth-first order.
  root.GetComponentsInChildren(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->value, 2);

  std::vector<std::string> visited;
  // The final true includes the starting node, which is visited before its descendants.
  root.ForEachDescendant([&](Node& node) { visited.push_back(node.Name()); }, true);
  EXPECT_EQ(visited, (std::vector<std::string>{"root", "arm", "hand", "leg"}));
}

}  // namespace
}  // namespace qor::engine
