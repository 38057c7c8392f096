/*
 * Checks how a scene copies a node tree, from a template or from a live node. The fixture builds a
 * template whose Rig refers to nodes and components inside the tree and to one node outside it.
 * Each test then makes copies and checks that inner references lead into the copy, that values and
 * placement carry over, and that behaviours start afresh. Templates themselves must stay out of
 * the frame, and a copy that cannot be completed must leave the scene as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "../math/math_expect.h"
#include "engine/math/rotation.h"
#include "engine/scene/reference_remap.h"
#include "engine/scene/scene.h"
#include "probe_behaviour.h"

namespace qor::engine {
namespace {

struct Marker : Component {
  int value = 0;
};

// A rig-like behaviour: references into its own model, and one outside it.
class Rig : public Behaviour {
 public:
  NodeHandle hand;
  ComponentHandle<Marker> marker;
  std::vector<NodeHandle> bones;
  NodeHandle outside;
  // A plain pointer is remapped like the handles, but it cannot tell when its node has gone.
  Node* rawHand = nullptr;
  int starts = 0;

 protected:
  void OnStart() override { ++starts; }
  // Covers each kind of reference the remap accepts here: node handle, component handle, a vector
  // of handles and a raw pointer.
  void RemapReferences(const ReferenceRemap& remap) override {
    remap(hand);
    remap(marker);
    remap(bones);
    remap(outside);
    remap(rawHand);
  }
};

struct Unique : Component {
  // Declaring the copy constructor, even as deleted, removes the implicit default one, and
  // AddComponent<Unique>() needs it.
  Unique() = default;
  Unique(const Unique&) = delete;
};

class InstantiateTest : public ::testing::Test {
 protected:
  InstantiateTest() {
    model.SetLocalPosition({1, 0, 0});
    model.SetLocalRotation(Euler(0, 30, 0));
    Node& arm = scene.CreateNode("arm", &model);
    Node& hand = scene.CreateNode("hand", &arm);
    hand.SetLocalPosition({0, 1, 0});
    hand.AddComponent<Marker>().value = 7;
    Node& hidden = scene.CreateNode("hidden", &model);
    hidden.SetActive(false);
    // Points at the template's own Rig, so tests can check that copying and running frames leave
    // it untouched.
    rig = &model.AddComponent<Rig>();
    rig->hand = &hand;
    rig->rawHand = &hand;
    rig->marker = hand.GetComponent<Marker>();
    rig->bones = {&arm, &hand};
    rig->outside = &world;
  }

  Scene scene;
  Node& world = scene.CreateNode("world");
  Node& model = scene.CreateTemplate("model");
  Rig* rig = nullptr;
};

TEST_F(InstantiateTest, TemplatesTakeNoPartInTheFrame) {
  EXPECT_TRUE(model.IsTemplate());
  EXPECT_TRUE(model.FindChild("arm")->IsTemplate());
  // The template has no parent either, yet only world counts as a root.
  EXPECT_TRUE(scene.RootNodes().size() == 1u && scene.RootNodes()[0] == &world);
  scene.RunFrame(0.016f);
  EXPECT_EQ(rig->starts, 0);
  EXPECT_EQ(scene.FindNode("model"), nullptr);
}

TEST_F(InstantiateTest, CopyIsDeepAndReferencesPointIntoTheCopy) {
  Node& copy = scene.Instantiate(model);
  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_EQ(copy.Name(), "model");
  Node* hand = copy.FindDescendant("hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_NE(hand, model.FindDescendant("hand"));
  ASSERT_NE(hand->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(hand->GetComponent<Marker>()->value, 7);
  EXPECT_FALSE(copy.FindChild("hidden")->IsActiveSelf());

  Rig* copyRig = copy.GetComponent<Rig>();
  ASSERT_NE(copyRig, nullptr);
  EXPECT_EQ(copyRig->hand.Get(), hand);
  EXPECT_EQ(copyRig->rawHand, hand);
  EXPECT_EQ(copyRig->marker.Get(), hand->GetComponent<Marker>());
  ASSERT_EQ(copyRig->bones.size(), 2u);
  EXPECT_EQ(copyRig->bones[0].Get(), copy.FindChild("arm"));
  EXPECT_EQ(copyRig->bones[1].Get(), hand);
  EXPECT_EQ(copyRig->outside.Get(), &world);  // outside the template: unchanged
  // The template is untouched.
  EXPECT_EQ(rig->hand.Get(), model.FindDescendant("hand"));

  // Changing the copy leaves the template alone.
  hand->GetComponent<Marker>()->value = 9;
  EXPECT_EQ(model.FindDescendant("hand")->GetComponent<Marker>()->value, 7);

  scene.RunFrame(0.016f);
  EXPECT_EQ(copyRig->starts, 1);
  EXPECT_EQ(rig->starts, 0);
}

TEST_F(InstantiateTest, WithParentAndPosition) {
  Node& holder = scene.CreateNode("holder");
  holder.SetLocalPosition({0, 10, 0});

  Node& local = scene.Instantiate(model, &holder);
  EXPECT_EQ(local.Parent(), &holder);
  EXPECT_TRUE(VecNear(local.LocalPosition(), {1, 0, 0}));
  // The template's local position is kept under the parent: {1, 0, 0} below a holder at height 10
  // gives {1, 10, 0}.
  EXPECT_TRUE(VecNear(local.Position(), {1, 10, 0}));

  Node& placed = scene.Instantiate(model, glm::vec3(5, 0, 5));
  EXPECT_TRUE(VecNear(placed.Position(), {5, 0, 5}));
  EXPECT_TRUE(SameRotation(placed.Rotation(), Euler(0, 30, 0)));  // keeps the template's turn

  // Position and rotation are world values even with a parent; otherwise the holder would raise
  // the copy to height 10. The hand sits one unit up the turning axis, so the 90 degree turn does
  // not move it.
  Node& turned = scene.Instantiate(model, glm::vec3(0, 0, 3), Euler(0, 90, 0), &holder);
  EXPECT_TRUE(VecNear(turned.Position(), {0, 0, 3}));
  EXPECT_TRUE(SameRotation(turned.Rotation(), Euler(0, 90, 0)));
  EXPECT_TRUE(VecNear(turned.FindDescendant("hand")->Position(), {0, 1, 3}));
}

TEST_F(InstantiateTest, ALiveNodeCanBeCopiedAndCopiesStartAgain) {
  Node& first = scene.Instantiate(model);
  // Lets the source's Rig start first, so the check below shows that the started state is not
  // copied.
  scene.RunFrame(0.016f);
  Node& second = scene.Instantiate(first);
  EXPECT_FALSE(second.GetComponent<Rig>()->HasStarted());
  EXPECT_EQ(second.GetComponent<Rig>()->hand.Get(), second.FindDescendant("hand"));
}

TEST_F(InstantiateTest, RefusesATreeWithAComponentThatCannotBeCopied) {
  // The component that cannot be copied sits below the root, on a child. The equal node count
  // afterwards shows that no part of the copy stays in the scene.
  model.FindChild("arm")->AddComponent<Unique>();
  const size_t before = scene.NodeCount();
  EXPECT_THROW(scene.Instantiate(model), std::logic_error);
  EXPECT_EQ(scene.NodeCount(), before);  // nothing half-built is left
}

}  // namespace
}  // namespace qor::engine
