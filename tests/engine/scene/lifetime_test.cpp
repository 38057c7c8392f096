/*
 * Checks when nodes and components really go away and what handles report afterwards. A destroy
 * request only marks its target; the work is done at the end of a frame or by a direct call to
 * FlushDestroyed(). Most tests therefore make a request, run a frame or flush, and then read
 * handles, node counts and the shared log that Probe behaviours write to. The log also fixes the
 * order of callbacks, and which behaviours get a destroy callback at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/scene/scene.h"
#include "probe_behaviour.h"

namespace qor::engine {
namespace {

struct Tag : Component {};

class LifetimeTest : public ::testing::Test {
 protected:
  Scene scene;
  std::shared_ptr<ProbeLog> log = std::make_shared<ProbeLog>();
};

TEST_F(LifetimeTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Node& doomed = scene.CreateNode("doomed");
  Node& child = scene.CreateNode("child", &doomed);
  const NodeHandle handle = doomed.Handle();
  const NodeHandle childHandle = child.Handle();
  const ComponentHandle<Tag> tag = &child.AddComponent<Tag>();

  Node& killer = scene.CreateNode("killer");
  bool stillThereAfterDestroy = false;
  auto& probe = killer.AddComponent<Probe>(log, "killer");
  // The request is made in the middle of a frame, and the flag is checked again in the later after
  // callback. It stays true only if the node is there in both phases; the checks after RunFrame
  // then show it gone.
  probe.onCallback = [&](Probe&, const std::string& callback) {
    if (callback == "frame") {
      handle->Destroy();
      stillThereAfterDestroy = handle.IsLive() && scene.FindNode("doomed") != nullptr;
    }
    if (callback == "after") stillThereAfterDestroy = stillThereAfterDestroy && handle.IsLive();
  };

  scene.RunFrame(0.016f);
  EXPECT_TRUE(stillThereAfterDestroy);
  EXPECT_FALSE(handle.IsLive());
  EXPECT_FALSE(childHandle.IsLive());
  EXPECT_FALSE(tag.IsLive());
  EXPECT_EQ(tag.Get(), nullptr);
  EXPECT_EQ(scene.FindNode("doomed"), nullptr);
  EXPECT_EQ(scene.NodeCount(), 1u);
}

TEST_F(LifetimeTest, StaleHandlesStayStaleWhenTheirSlotIsReused) {
  Node& first = scene.CreateNode("first");
  const NodeHandle stale = first.Handle();
  // Remembered as a number, because first must not be touched once the flush has freed it.
  const uint32_t slot = first.HandleSlot();
  first.Destroy();
  scene.FlushDestroyed();
  Node& second = scene.CreateNode("second");
  // Old and new node share a slot, so the slot alone cannot decide whether a handle is live. The
  // stale one must stay dead even though its slot is in use again.
  EXPECT_EQ(second.HandleSlot(), slot);  // the freed slot is reused
  EXPECT_FALSE(stale.IsLive());
  EXPECT_THROW(*stale, std::logic_error);
  EXPECT_TRUE(second.Handle().IsLive());
  EXPECT_FALSE(NodeHandle().IsLive());
  EXPECT_FALSE(NodeHandle(nullptr).IsLive());
}

TEST_F(LifetimeTest, HandlesOutliveTheirScene) {
  NodeHandle handle;
  ComponentHandle<Tag> tag;
  {
    // The inner block ends the scene's life while both handles, declared outside it, are still in
    // use. Asking them must not depend on the scene being there.
    Scene temporary;
    Node& node = temporary.CreateNode("n");
    handle = node.Handle();
    tag = &node.AddComponent<Tag>();
    EXPECT_TRUE(handle.IsLive());
  }
  EXPECT_FALSE(handle.IsLive());
  EXPECT_FALSE(tag.IsLive());
}

TEST_F(LifetimeTest, DestroyCallbacksRunWhileEverythingExists) {
  Node& parent = scene.CreateNode("parent");
  Node& child = scene.CreateNode("child", &parent);
  parent.AddComponent<Probe>(log, "parent");
  const NodeHandle childHandle = child.Handle();
  bool childExistedInCallback = false;
  // The parent's destroy callback runs first, and the child must still be live when its own turn
  // comes, so nothing may be freed until the callbacks are done.
  child.AddComponent<Probe>(log, "child").onCallback = [&](Probe&, const std::string& callback) {
    if (callback == "destroy") childExistedInCallback = childHandle.IsLive();
  };
  scene.RunFrame(0.016f);
  // Clears the start entries of the first frame, so the expected log holds one full frame followed
  // by exactly one destroy for each behaviour despite the three requests.
  log->clear();

  parent.Destroy();
  parent.Destroy();  // a second request changes nothing
  child.Destroy();   // already going with its parent
  scene.RunFrame(0.016f);
  EXPECT_EQ(*log, (ProbeLog{"parent:frame", "child:frame", "parent:ik", "child:ik", "parent:after",
                            "child:after", "parent:destroy", "child:destroy"}));
  EXPECT_TRUE(childExistedInCallback);
  EXPECT_EQ(scene.BehaviourCount(), 0u);
}

TEST_F(LifetimeTest, ABehaviourCanBeDestroyedAloneAndNeverStartedOnesGetNoDestroyCallback) {
  Node& node = scene.CreateNode("node");
  auto& probe = node.AddComponent<Probe>(log, "a");
  scene.RunFrame(0.016f);
  probe.Destroy();
  scene.RunFrame(0.016f);
  EXPECT_EQ(log->back(), "a:destroy");
  EXPECT_TRUE(node.Components().empty());
  EXPECT_TRUE(node.Handle().IsLive());

  log->clear();
  Node& fresh = scene.CreateNode("fresh");
  // No frame runs between adding this behaviour and destroying its node, so it never starts. The
  // destroy callback is paired with start, and the log stays empty.
  fresh.AddComponent<Probe>(log, "b");
  fresh.Destroy();
  scene.FlushDestroyed();
  EXPECT_TRUE(log->empty());
}

TEST_F(LifetimeTest, DestroyAfterSecondsOfScaledTime) {
  Node& node = scene.CreateNode("timed");
  const NodeHandle handle = node.Handle();
  node.Destroy(0.5f);
  scene.RunFrame(0.2f);
  scene.RunFrame(0.2f);
  EXPECT_TRUE(handle.IsLive());
  // At this point 0.4 of the 0.5 seconds has passed. The 5 second frame adds nothing at a time
  // scale of 0, and the last 0.2 brings the total to 0.6, which ends the node.
  scene.Clock().SetTimeScale(0.0f);
  scene.RunFrame(5.0f);  // frozen time does not count
  EXPECT_TRUE(handle.IsLive());
  scene.Clock().SetTimeScale(1.0f);
  scene.RunFrame(0.2f);
  EXPECT_FALSE(handle.IsLive());
}

TEST_F(LifetimeTest, DestroyInsideADestroyCallbackJoinsTheSameFlush) {
  Node& first = scene.CreateNode("first");
  Node& second = scene.CreateNode("second");
  const NodeHandle secondHandle = second.Handle();
  first.AddComponent<Probe>(log, "first").onCallback = [&](Probe&, const std::string& callback) {
    // The handle is tested before use because a stale one throws when dereferenced. The request
    // comes while the flush is already running, and the single call below must still handle it.
    if (callback == "destroy" && secondHandle) secondHandle->Destroy();
  };
  scene.RunFrame(0.016f);
  first.Destroy();
  scene.FlushDestroyed();
  EXPECT_FALSE(secondHandle.IsLive());
  EXPECT_EQ(scene.NodeCount(), 0u);
}

TEST_F(LifetimeTest, AComponentAndItsNodeDestroyedInTheSameFrame) {
  Node& node = scene.CreateNode("node");
  auto& probe = node.AddComponent<Probe>(log, "p");
  const ComponentHandle<Probe> handle = &probe;
  scene.RunFrame(0.016f);
  // The behaviour is asked for twice, once by itself and once through its node. The count below
  // requires a single destroy callback.
  probe.Destroy();
  node.Destroy();
  scene.RunFrame(0.016f);
  EXPECT_EQ(std::count(log->begin(), log->end(), "p:destroy"), 1);
  EXPECT_FALSE(handle.IsLive());
  EXPECT_EQ(scene.NodeCount(), 0u);
}

TEST_F(LifetimeTest, MovingANodeIntoATemplateTakesItOutOfTheFrame) {
  Node& model = scene.CreateTemplate("model");
  Node& node = scene.CreateNode("node");
  node.AddComponent<Probe>(log, "p");
  node.SetParent(&model);
  EXPECT_TRUE(node.IsTemplate());
  // The behaviour leaves the scene as soon as its node is moved, without waiting for a frame.
  EXPECT_EQ(scene.BehaviourCount(), 0u);
  scene.RunFrame(0.016f);
  EXPECT_TRUE(log->empty());
  node.SetParent(nullptr);  // the top level of its tree: it becomes a template root
  EXPECT_TRUE(node.IsTemplate());
  Node& live = scene.CreateNode("live");
  node.SetParent(&live);
  EXPECT_FALSE(node.IsTemplate());
  scene.RunFrame(0.016f);
  // The behaviour did not start while its node was in the template, so its first live frame begins
  // with start.
  EXPECT_EQ(log->front(), "p:start");
}

}  // namespace
}  // namespace qor::engine
