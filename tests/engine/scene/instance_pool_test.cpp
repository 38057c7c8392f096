// Pooled instances: what Acquire hands out after Recycle must be
// indistinguishable from what Instantiate makes, and nothing that pointed at
// the released instance may reach the reused one.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/components/mesh_renderer.h"
#include "engine/math/rotation.h"
#include "engine/scene/reference_remap.h"
#include "engine/scene/scene.h"
#include "probe_behaviour.h"

namespace qor::engine {
namespace {

// The smallest component with a value. Its default of 0 shows a newly added one, and the fixture's
// 7 shows one copied from the template, so a leftover from an earlier life stands out from both.
struct Marker : Component {
  int value = 0;
};

// References into its own model, and one outside it; counts its starts.
class Rig : public Behaviour {
 public:
  NodeHandle hand;
  ComponentHandle<Marker> marker;
  NodeHandle outside;
  // Starts at 0 in each life. A pooled copy that kept the old count would show 2 after its second
  // start, which the first test checks against 1.
  int starts = 0;
  int frames = 0;

 protected:
  void OnStart() override { ++starts; }
  void OnFrame() override { ++frames; }
  // Hands each handle to the remap when a copy is made, so hand and marker end up in the copy's
  // own tree. The outside handle goes through as well, but its target is not part of the model, so
  // it still names the world node afterwards.
  void RemapReferences(const ReferenceRemap& remap) override {
    remap(hand);
    remap(marker);
    remap(outside);
  }
};

// Writes one line per node and one per component, then goes down into the children in order. The
// text holds values and yes or no answers instead of addresses, so two copies in different storage
// give equal strings when they are in the same state. Anything left out here is not covered by the
// comparisons of Describe results.
void Describe(const Node& node, const Node& root, std::ostringstream& out, int depth) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << node.Name() << " p("
      << node.LocalPosition().x << "," << node.LocalPosition().y << "," << node.LocalPosition().z
      << ") r(" << node.LocalRotation().w << "," << node.LocalRotation().y << ") s("
      << node.LocalScale().x << ") world(" << node.Position().x << "," << node.Position().z
      << ") active " << node.IsActiveSelf() << node.IsActiveInHierarchy() << " template "
      << node.IsTemplate() << " live " << node.Handle().IsLive() << "\n";
  for (const auto& component : node.Components()) {
    // The dynamic type goes into the text, so a missing, extra or reordered component changes it
    // even if it has no values printed below.
    out << std::string(static_cast<size_t>(depth) * 2 + 1, ' ') << typeid(*component).name()
        << " enabled " << component->IsEnabled() << " live "
        << ComponentHandle<Component>(component.get()).IsLive();
    if (const auto* marker = dynamic_cast<const Marker*>(component.get())) {
      out << " value " << marker->value;
    }
    if (const auto* rig = dynamic_cast<const Rig*>(component.get())) {
      // Two copies hold different addresses in these handles, so what is printed is whether the
      // target lies under this copy's root. A reused copy whose handle still pointed into another
      // tree would print 0 here. The null test comes first because an empty handle must not be
      // followed.
      out << " started " << rig->HasStarted() << " hand in tree "
          << (rig->hand.Get() != nullptr && rig->hand->IsDescendantOf(root)) << " marker in tree "
          << (rig->marker.Get() != nullptr && rig->marker->GetNode().IsDescendantOf(root))
          << " outside " << (rig->outside.Get() != nullptr ? rig->outside->Name() : "none");
    }
    if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
      out << " materials " << renderer->materials.size() << " overrides "
          << renderer->propertyOverrides.Floats().size() << " shadows " << renderer->castShadows;
    }
    out << "\n";
  }
  for (const Node* child : node.Children()) Describe(*child, root, out, depth + 1);
}

// Everything a game could read of an instance, its place in the scene and
// the renderer list included.
std::string Describe(const Node& node) {
  std::ostringstream out;
  // The parent is written here, once, because the recursive overload goes down only and would not
  // notice a copy hung under the wrong node.
  out << "parent " << (node.Parent() != nullptr ? node.Parent()->Name() : "none") << "\n";
  Describe(node, node, out, 0);
  return out.str();
}

class InstancePoolTest : public ::testing::Test {
 protected:
  // Builds a model of four nodes: the root with a Rig, an arm below it, a hand below the arm with
  // a Marker and a renderer, and a child that is switched off. The tests lean on this shape: four
  // pooled nodes per copy, one Rig and one renderer each.
  InstancePoolTest() {
    model.SetLocalPosition({1, 0, 0});
    model.SetLocalRotation(Euler(0, 30, 0));
    Node& arm = scene.CreateNode("arm", &model);
    Node& hand = scene.CreateNode("hand", &arm);
    hand.SetLocalPosition({0, 1, 0});
    hand.AddComponent<Marker>().value = 7;
    hand.AddComponent<MeshRenderer>(nullptr, material);
    Node& hidden = scene.CreateNode("hidden", &model);
    // An inactive child in the template lets the tests see that a reused copy gets its own
    // switches back, since Wear turns this one on.
    hidden.SetActive(false);
    Rig& rig = model.AddComponent<Rig>();
    rig.hand = &hand;
    rig.marker = hand.GetComponent<Marker>();
    // The one reference out of the model. Copies must keep it as it is, while the two above must
    // be redirected.
    rig.outside = &world;
  }

  // Plays with an instance the way a game does: moves, hides, changes
  // values, adds components and children, lets its behaviours run.
  void Wear(Node& copy) {
    copy.SetName("worn");
    copy.SetLocalScale(glm::vec3(3));
    copy.Translate({0, 0, -40});
    Node& hand = *copy.FindDescendant("hand");
    hand.SetLocalRotation(Euler(10, 20, 30));
    hand.GetComponent<Marker>()->value = 99;
    auto& renderer = *hand.GetComponent<MeshRenderer>();
    renderer.propertyOverrides.SetFloat("_Hue", 2);
    renderer.castShadows = false;
    // Makes the list two entries long, the second one null, so the later check for exactly one
    // material fails if the list is merely kept.
    renderer.materials.push_back(nullptr);
    hand.GetComponent<Marker>()->SetEnabled(false);
    copy.FindChild("hidden")->SetActive(true);
    copy.FindChild("arm")->SetActive(false);
    copy.AddComponent<Marker>().value = 5;
    // A fifth node, which the template does not have. It must not be parked with the copy, hence
    // the count of 4 pooled nodes later.
    scene.CreateNode("gained", &hand).AddComponent<MeshRenderer>();
    // One frame lets the Rig start, so the next life has a started behaviour to reset.
    scene.RunFrame(0.016f);
  }

  // Copies the registry's list in its own order, so tests can compare the sequence as well as the
  // contents. Templates and parked copies do not appear in it.
  std::vector<const MeshRenderer*> Renderers() const {
    std::vector<const MeshRenderer*> list;
    for (const MeshRenderer* renderer : scene.Registry().meshRenderers) list.push_back(renderer);
    return list;
  }

  // The scene has to stay the first member. Members are initialised in the order of declaration,
  // and the three node references below are made by calls on it. The constructor body runs after
  // all of them, so material is ready there too.
  Scene scene;
  MaterialPtr material = std::make_shared<Material>("skin");
  Node& world = scene.CreateNode("world");
  Node& holder = scene.CreateNode("holder");
  Node& model = scene.CreateTemplate("model");
};

TEST_F(InstancePoolTest, AReacquiredInstanceIsWhatAFreshOneWouldBe) {
  // Taken before any copy exists; a parked copy must bring the count back to this number, as
  // pooled nodes are counted apart.
  const size_t nodesAtFirst = scene.NodeCount();
  Node& first = scene.Acquire(model, &holder);  // an empty pool: a new copy
  Wear(first);
  first.Recycle();
  EXPECT_TRUE(first.Handle().IsLive());  // until the end of the frame
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.PooledCount(model), 1u);
  EXPECT_EQ(scene.NodeCount(), nodesAtFirst);
  // The root, arm, hand and hidden nodes of one copy. The gained node is not among them.
  EXPECT_EQ(scene.PooledNodeCount(), 4u);
  EXPECT_EQ(holder.ChildCount(), 0u);
  EXPECT_EQ(scene.FindNode("worn"), nullptr);

  Node& other = scene.Instantiate(model);  // its renderer enters before the reused one's
  Node& reused = scene.Acquire(model, &holder);
  EXPECT_EQ(&reused, &first);  // the same storage, given back
  EXPECT_EQ(scene.PooledCount(model), 0u);
  // Given the same parent as the reused copy, because Describe prints the parent's name and would
  // differ otherwise.
  Node& fresh = scene.Instantiate(model, &holder);
  EXPECT_EQ(Describe(reused), Describe(fresh));
  // The order matters: the reused renderer is the oldest object of the three, but it entered the
  // scene again after the one of other, so it comes second.
  EXPECT_EQ(Renderers(), (std::vector<const MeshRenderer*>{
                             other.FindDescendant("hand")->GetComponent<MeshRenderer>(),
                             reused.FindDescendant("hand")->GetComponent<MeshRenderer>(),
                             fresh.FindDescendant("hand")->GetComponent<MeshRenderer>()}));
  EXPECT_EQ(reused.FindDescendant("hand")->GetComponent<MeshRenderer>()->materials,
            std::vector<MaterialPtr>{material});
  // Describe only says that the targets are somewhere in the tree; these checks pin them to the
  // exact node and component.
  EXPECT_EQ(reused.GetComponent<Rig>()->hand.Get(), reused.FindDescendant("hand"));
  EXPECT_EQ(reused.GetComponent<Rig>()->marker.Get(),
            reused.FindDescendant("hand")->GetComponent<Marker>());

  scene.RunFrame(0.016f);
  EXPECT_EQ(reused.GetComponent<Rig>()->starts, 1);  // started again, as a new one
  EXPECT_EQ(Describe(reused), Describe(fresh));
  // One Rig each for other, reused and fresh. The template's own Rig does not count.
  EXPECT_EQ(scene.BehaviourCount(), 3u);
}

TEST_F(InstancePoolTest, HandlesOnARecycledInstanceNeverReachItsNextLife) {
  Node& first = scene.Acquire(model);
  Node& hand = *first.FindDescendant("hand");
  // All four handles are taken while the copy is live, for the root, an inner node and a component
  // on each, since every part of the tree has to cut off its old handles.
  const NodeHandle root = first.Handle();
  const NodeHandle handHandle = hand.Handle();
  const ComponentHandle<Marker> marker = hand.GetComponent<Marker>();
  const ComponentHandle<Rig> rig = first.GetComponent<Rig>();
  first.Recycle();
  // A Destroy after Recycle in the same frame must not turn parking into freeing. The ASSERT on
  // the address further down proves the copy still reached the pool.
  first.Destroy();  // already going: changes nothing
  scene.RunFrame(0.016f);
  EXPECT_FALSE(root.IsLive());
  EXPECT_FALSE(handHandle.IsLive());
  EXPECT_FALSE(marker.IsLive());
  EXPECT_FALSE(rig.IsLive());
  EXPECT_THROW(*root, std::logic_error);

  Node& reused = scene.Acquire(model);
  ASSERT_EQ(&reused, &first);
  // The storage is in use again at the same address, yet the old handles stay dead. A handle
  // therefore cannot judge by address alone; it has to tell one life from the next.
  EXPECT_FALSE(root.IsLive());
  EXPECT_FALSE(handHandle.IsLive());
  EXPECT_FALSE(marker.IsLive());
  EXPECT_FALSE(rig.IsLive());
  EXPECT_TRUE(reused.Handle().IsLive());
  EXPECT_NE(reused.Handle(), root);
}

TEST_F(InstancePoolTest, RecyclingCallsOnDestroyAndTheNextLifeStartsAgain) {
  auto log = std::make_shared<ProbeLog>();
  Node& probed = scene.CreateTemplate("probed");
  // The template's probe shares the log with its copies but writes nothing itself, so each entry
  // in the expected lists comes from a copy or from the later node.
  probed.AddComponent<Probe>(log, "probe");
  Node& first = scene.Acquire(probed);
  scene.RunFrame(0.016f);
  first.Recycle();
  // The recycled copy still gets its frame, ik and after callbacks in this frame, and destroy
  // comes last, because parking waits for the frame's end.
  scene.RunFrame(0.016f);
  EXPECT_EQ(*log, (ProbeLog{"probe:start", "probe:frame", "probe:ik", "probe:after", "probe:frame",
                            "probe:ik", "probe:after", "probe:destroy"}));
  log->clear();
  // Created before the pooled copy is taken out. If the reused probe kept its old place in the
  // order, it would be called ahead of this one.
  Node& later = scene.CreateNode("later");
  later.AddComponent<Probe>(log, "later");
  scene.Acquire(probed);
  scene.RunFrame(0.016f);
  // In creation order, as a fresh copy would be.
  EXPECT_EQ(*log, (ProbeLog{"later:start", "probe:start", "later:frame", "probe:frame", "later:ik",
                            "probe:ik", "later:after", "probe:after"}));
}

TEST_F(InstancePoolTest, AComponentAddedAgainIsNewInTheOldOnesStorage) {
  auto log = std::make_shared<ProbeLog>();
  Node& first = scene.Acquire(model);
  Probe& gained = first.AddComponent<Probe>(log, "first");
  // Points at a component the template lacks. It must die with this life, and must stay dead once
  // the same storage holds another Probe.
  const ComponentHandle<Probe> handle = &gained;
  first.AddComponent<Marker>().value = 3;
  scene.RunFrame(0.016f);
  first.Recycle();
  scene.RunFrame(0.016f);
  EXPECT_FALSE(handle.IsLive());

  Node& again = scene.Acquire(model);
  ASSERT_EQ(&again, &first);
  EXPECT_EQ(again.GetComponent<Probe>(), nullptr);  // gone from the node
  // Both the gained Probe and the gained Marker are off the node, so the copy has the template's
  // number of components again.
  EXPECT_EQ(again.Components().size(), model.Components().size());
  Probe& added = again.AddComponent<Probe>(log, "again");
  EXPECT_EQ(&added, &gained);  // the same storage...
  EXPECT_FALSE(added.HasStarted());  // ... holding a new behaviour
  // The default 0 and not the 3 of the last life: the second Marker starts from its initial
  // values.
  EXPECT_EQ(again.AddComponent<Marker>().value, 0);
  EXPECT_FALSE(handle.IsLive());
  EXPECT_TRUE(ComponentHandle<Probe>(&added).IsLive());
  // Drops the entries of the first life, so that front() below is the first callback of the new
  // one.
  log->clear();
  scene.RunFrame(0.016f);
  EXPECT_EQ(log->front(), "again:start");
}

TEST_F(InstancePoolTest, ARendererAddedAgainIsNewButKeepsItsListsStorage) {
  Node& first = scene.Acquire(model);
  auto& gained = first.AddComponent<MeshRenderer>();
  // Three entries grow the list's storage to a capacity of at least 3, which is what the next life
  // is expected to find.
  gained.materials = {material, material, material};
  gained.propertyOverrides.SetFloat("_Hue", 1);
  gained.castShadows = false;
  gained.SetEnabled(false);
  first.Recycle();
  scene.RunFrame(0.016f);

  Node& again = scene.Acquire(model);
  ASSERT_EQ(&again, &first);
  auto& added = again.AddComponent<MeshRenderer>();
  EXPECT_EQ(&added, &gained);
  // Empty but with capacity: the list was cleared and not replaced, so filling it again with up to
  // three materials needs no allocation.
  EXPECT_TRUE(added.materials.empty());
  EXPECT_GE(added.materials.capacity(), 3u);  // the storage of the last life
  EXPECT_TRUE(added.propertyOverrides.Empty());
  EXPECT_TRUE(added.castShadows);
  EXPECT_TRUE(added.IsEnabled());
  EXPECT_TRUE(ComponentHandle<MeshRenderer>(&added).IsLive());
  // The hand's renderer is listed too, so this looks for the added one instead of comparing the
  // whole list.
  const std::vector<const MeshRenderer*> shown = Renderers();
  EXPECT_NE(std::find(shown.begin(), shown.end(), &added), shown.end());
}

TEST_F(InstancePoolTest, AGainedComponentThatIsDestroyedLeavesItsStorageForTheNext) {
  auto log = std::make_shared<ProbeLog>();
  Node& copy = scene.Acquire(model);
  Probe& ending = copy.AddComponent<Probe>(log, "ending");
  scene.RunFrame(0.016f);
  // Takes effect at the end of the next frame. Here the node stays in the scene the whole time, so
  // storage is reused within one life, without a trip through the pool.
  ending.Destroy();
  scene.RunFrame(0.016f);
  EXPECT_EQ(copy.GetComponent<Probe>(), nullptr);
  EXPECT_EQ(copy.Components().size(), model.Components().size());
  Probe& next = copy.AddComponent<Probe>(log, "next");
  EXPECT_EQ(&next, &ending);
  EXPECT_FALSE(next.HasStarted());
  log->clear();
  scene.RunFrame(0.016f);
  EXPECT_EQ(log->front(), "next:start");

  // A component of the template's own shape that goes is freed, and the
  // copy is no longer a whole instance.
  copy.GetComponent<Rig>()->Destroy();
  scene.RunFrame(0.016f);
  copy.Recycle();
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.PooledCount(model), 0u);
}

TEST_F(InstancePoolTest, AReservedCopysFirstLifeIsKeptForItsLivesInFrames) {
  // One copy waits already, from a life without what this one adds.
  Node& lived = scene.Acquire(model);
  lived.Recycle();
  scene.RunFrame(0.016f);
  std::vector<const Marker*> prepared;
  // The 1 is the number of copies to add, not a total: one waits already, and two wait afterwards.
  // The callback runs for both, so the older copy gets the same preparation as the new one.
  scene.ReservePool(model, 1, [&prepared](Node& copy) {
    EXPECT_TRUE(copy.IsTemplate());  // out of the scene while it is prepared
    prepared.push_back(&copy.AddComponent<Marker>());
    copy.AddComponent<MeshRenderer>().materials.resize(2);
    // Makes room for one child more than the copy has, so that gaining one later need not grow the
    // list.
    copy.ReserveChildren(copy.ChildCount() + 1);
  });
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_EQ(scene.PooledCount(model), 2u);
  // The callback added renderers to two copies, and none of them entered the scene's list.
  EXPECT_TRUE(Renderers().empty());
  scene.RunFrame(0.016f);

  Node& copy = scene.Acquire(model, &holder);
  Node& fresh = scene.Instantiate(model, &holder);
  copy.SetName(fresh.Name());
  EXPECT_EQ(Describe(copy), Describe(fresh));  // the first life left nothing visible
  // The last copy parked is the first one out. The older copy, prepared first, comes with the next
  // Acquire below.
  EXPECT_EQ(&copy.AddComponent<Marker>(), prepared[1]);  // the new copy
  EXPECT_GE(copy.AddComponent<MeshRenderer>().materials.capacity(), 2u);
  Node& waited = scene.Acquire(model);
  EXPECT_EQ(&waited, &lived);
  EXPECT_EQ(&waited.AddComponent<Marker>(), prepared[0]);
}

TEST_F(InstancePoolTest, ADelayedRecycleParksTheCopyOnceItsTimeHasPassed) {
  Node& copy = scene.Acquire(model);
  const NodeHandle handle = copy.Handle();
  copy.Recycle(0.5f);
  // 0.3 of the 0.5 seconds have passed, so the copy is still in use. The second frame brings the
  // sum to 0.6 and parks it.
  scene.RunFrame(0.3f);
  EXPECT_TRUE(handle.IsLive());
  EXPECT_EQ(scene.PooledCount(model), 0u);
  scene.RunFrame(0.3f);
  EXPECT_FALSE(handle.IsLive());
  EXPECT_EQ(scene.PooledCount(model), 1u);
  EXPECT_EQ(&scene.Acquire(model), &copy);
}

TEST_F(InstancePoolTest, RecyclingATreeParksTheInstancesInIt) {
  const size_t nodesAtFirst = scene.NodeCount();
  Node& section = scene.CreateNode("section");
  Node& a = scene.Acquire(model, &section);
  Node& b = scene.Acquire(model, &section);
  // Hangs below b, so b comes back with a child that the template does not have. It must not be
  // parked as part of b.
  scene.Acquire(model, &b);  // an instance gained by another goes back on its own
  scene.CreateNode("plain", &section).AddComponent<MeshRenderer>();
  section.Recycle();
  scene.RunFrame(0.016f);
  // The two copies directly under the section and the one under b. The section and the plain node
  // are no instances, so they are freed.
  EXPECT_EQ(scene.PooledCount(model), 3u);
  EXPECT_EQ(scene.NodeCount(), nodesAtFirst);
  EXPECT_TRUE(Renderers().empty());
  EXPECT_EQ(scene.FindNode("section"), nullptr);

  Node& again = scene.Acquire(model);
  // Leaves open which of the two comes first. Whichever it is, the child count below shows that
  // the nested instance is no longer attached.
  EXPECT_TRUE(&again == &a || &again == &b);
  EXPECT_EQ(again.ChildCount(), model.ChildCount());
}

TEST_F(InstancePoolTest, AnInstanceThatLostPartOfItselfIsFreedNotParked) {
  Node& copy = scene.Acquire(model);
  copy.FindChild("arm")->Destroy();
  // Lets the destruction finish before the copy is recycled, so that the copy is already
  // incomplete when it would be parked.
  scene.RunFrame(0.016f);
  copy.Recycle();
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.PooledCount(model), 0u);
  EXPECT_EQ(scene.PooledNodeCount(), 0u);

  // A component destroyed on the copy: the same.
  Node& marked = scene.Acquire(model);
  marked.FindDescendant("hand")->GetComponent<Marker>()->Destroy();
  scene.RunFrame(0.016f);
  marked.Recycle();
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.PooledCount(model), 0u);
}

TEST_F(InstancePoolTest, ATemplateThatChangedGetsNewCopies) {
  Node& copy = scene.Acquire(model);
  copy.Recycle();
  scene.RunFrame(0.016f);
  ASSERT_EQ(scene.PooledCount(model), 1u);
  // Changes the template's shape while a copy of the old shape is waiting. Handing that one out
  // would give an instance without the extra node.
  scene.CreateNode("extra", &model);
  Node& after = scene.Acquire(model);
  EXPECT_NE(after.FindChild("extra"), nullptr);
  EXPECT_EQ(scene.PooledNodeCount(), 0u);  // the old shape was let go

  // Only the template's values count, whatever they are now.
  model.FindDescendant("hand")->GetComponent<Marker>()->value = 12;
  after.Recycle();
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.Acquire(model).FindDescendant("hand")->GetComponent<Marker>()->value, 12);
}

TEST_F(InstancePoolTest, ReservedInstancesWaitUnseenAndGoWithTheirTemplate) {
  scene.ReservePool(model, 3);
  EXPECT_EQ(scene.PooledCount(model), 3u);
  EXPECT_TRUE(Renderers().empty());
  scene.RunFrame(0.016f);
  // Three Rigs exist in the waiting copies, but none is counted or run until its copy is acquired.
  EXPECT_EQ(scene.BehaviourCount(), 0u);
  Node& copy = scene.Acquire(model, glm::vec3(0, 0, 8), &holder);
  EXPECT_EQ(scene.PooledCount(model), 2u);
  EXPECT_EQ(Renderers().size(), 1u);
  EXPECT_FLOAT_EQ(copy.Position().z, 8);
  // Only a template can have a pool, so reserving for a live copy is refused with an exception.
  EXPECT_THROW(scene.ReservePool(copy, 1), std::invalid_argument);

  // Destroying the template also frees the two copies still waiting, while the one in use lives
  // on. The model reference must not be used after the frame below.
  model.Destroy();
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.PooledNodeCount(), 0u);
  // Taken beforehand because the node is freed in the next frame; from then on the handle is the
  // valid way to ask about it.
  const NodeHandle handle = copy.Handle();
  copy.Recycle();  // its template is gone: it is simply freed
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.PooledNodeCount(), 0u);
  EXPECT_FALSE(handle.IsLive());
  EXPECT_EQ(holder.ChildCount(), 0u);
}

TEST_F(InstancePoolTest, ANodeThatIsNoInstanceIsFreedAndLiveCopiesAreNotPooled) {
  Node& plain = scene.CreateNode("plain");
  plain.Recycle();
  Node& live = scene.Instantiate(model);
  Node& copyOfLive = scene.Acquire(live);  // a live source has no pool
  copyOfLive.Recycle();
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.FindNode("plain"), nullptr);
  EXPECT_EQ(scene.PooledCount(live), 0u);
  EXPECT_EQ(scene.PooledNodeCount(), 0u);
}

// A miss is an Acquire of a template that found nothing waiting and made a
// new copy; what the pools serve, and what has no pool, is none.
TEST_F(InstancePoolTest, AnAcquireThatFindsThePoolEmptyIsCountedAsAMiss) {
  scene.ReservePool(model, 1);
  Node& first = scene.Acquire(model);
  EXPECT_EQ(scene.PoolMisses(), 0u);
  Node& second = scene.Acquire(model);  // the pool is empty now
  EXPECT_EQ(scene.PoolMisses(), 1u);
  first.Recycle();
  second.Recycle();
  // Parking happens in this frame. Without it both Acquires below would find an empty pool and
  // raise the count to 3.
  scene.RunFrame(0.016f);
  scene.Acquire(model);
  scene.Acquire(model);
  EXPECT_EQ(scene.PoolMisses(), 1u);  // both came back

  Node& live = scene.Instantiate(model);
  scene.Acquire(live);  // a live node has no pool to miss
  EXPECT_EQ(scene.PoolMisses(), 1u);
  scene.SetPoolsEnabled(false);
  scene.Acquire(model);  // with the pools off, every copy is new by design
  EXPECT_EQ(scene.PoolMisses(), 1u);
}

}  // namespace
}  // namespace qor::engine
