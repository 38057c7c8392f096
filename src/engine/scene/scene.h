#pragma once
// The scene: owner of every node, the frame loop, and the scene-wide state a
// renderer, mixer and host read (render settings, display, clock, host
// commands). One scene runs on one thread.
//
// A frame (RunFrame) is an ordered list of phases:
//   1. the clock advances;
//   2. pending starts: OnStart of every behaviour that has not started;
//   3. queued host commands and pause notices are delivered;
//   4. OnFrame of every started behaviour, in creation order;
//   5. animation: SampleAnimation of every animation system, OnIkPass of
//      every behaviour, ApplyAnimation;
//   6. OnAfterAnimation of every behaviour;
//   7. engine systems: particles, then bodies, then audio;
//   8. delayed destructions that have come due are asked for;
//   9. end-of-frame destruction.
// A scene nothing draws may leave out what only feeds the picture (see
// SetPresentationSkipped).
// Destruction goes last so that every phase of the frame sees the same set of
// objects: a node destroyed in phase 4 is still there for phases 5 to 8.
// Behaviours created during the starts start there too; those created later
// in the frame start in the next one. An exception that
// escapes a behaviour callback is caught, logged as one line naming its type
// and message, and the loop goes on with the next callback.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/commands/host_commands.h"
#include "engine/scene/animation_system.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/frame_system.h"
#include "engine/scene/handle_table.h"
#include "engine/scene/node.h"
#include "engine/scene/reference_remap.h"
#include "engine/scene/render_settings.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/stable_list.h"
#include "engine/time/display.h"
#include "engine/time/frame_clock.h"

namespace qor::engine {

class Scene {
 public:
  Scene();
  // Destroys every node: OnDestroy of started behaviours runs first, while
  // everything still exists.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // --- Nodes ---------------------------------------------------------------
  // A new node in the running scene, under `parent` (null: top level) at its
  // local origin. A parent in a template makes the node part of the template.
  Node& CreateNode(std::string name, Node* parent = nullptr);

  // A new detached template root: a tree that is never part of the frame and
  // that Instantiate copies. Its nodes and components are complete (they can
  // be read and changed) but their behaviours never start.
  Node& CreateTemplate(std::string name);

  // Deep-copies `source` and its descendants with their components (each by
  // its copy constructor, then RemapReferences), into the running scene. The
  // copy keeps the source's local placement under `parent` (null: top level)
  // and its active flags. Throws std::logic_error when a component of the
  // tree cannot be copied.
  Node& Instantiate(const Node& source, Node* parent = nullptr);
  // The same, with the copy placed at a world position (keeping the source's
  // rotation) or at a world position and rotation.
  Node& Instantiate(const Node& source, const glm::vec3& position, Node* parent = nullptr);
  Node& Instantiate(const Node& source, const glm::vec3& position, const glm::quat& rotation,
                    Node* parent = nullptr);

  // --- Pools --------------------------------------------------------------
  // What Instantiate(source, parent) makes, but made from an instance of the
  // template root `source` that Node::Recycle gave back, when there is one:
  // its placement, names, active flags and components are reset to the
  // template's (each component by AssignFrom, or replaced by a new copy),
  // its behaviours start again, and its nodes and components take new
  // handles. Only a node that never changed shape since its release is
  // taken back; otherwise, and for a source that is not a template root,
  // this is Instantiate.
  Node& Acquire(const Node& source, Node* parent = nullptr);
  Node& Acquire(const Node& source, const glm::vec3& position, Node* parent = nullptr);
  Node& Acquire(const Node& source, const glm::vec3& position, const glm::quat& rotation,
                Node* parent = nullptr);
  // Puts `count` instances of the template root `source` in its pool beyond
  // those there already, so that later Acquire calls allocate nothing. With
  // `firstLife`, every copy in the pool, new or waiting, is first handed to
  // it, out of the scene (nothing it adds enters the scene), for what its
  // first life would add: components, children's room, property storage.
  // The copy then parks as a copy back from a life does, keeping that
  // storage for its next life.
  void ReservePool(const Node& source, size_t count,
                   const std::function<void(Node&)>& firstLife = nullptr);
  // Recycle at once instead of at the end of the frame, OnDestroy of started
  // behaviours included: for a tree built only to fill the pools, which
  // nothing else has seen.
  void RecycleNow(Node& node);
  // Instances of `source` waiting in its pool.
  size_t PooledCount(const Node& source) const;
  // Acquire calls for a template root whose pool had nothing waiting, so
  // that a new copy was made: what a frame after start-up should never see.
  uint64_t PoolMisses() const { return poolMisses_; }
  // Nodes of every pooled instance; NodeCount leaves them out.
  size_t PooledNodeCount() const { return pooledNodes_; }
  // With pools off, Acquire is Instantiate and Recycle is Destroy: what a
  // run looks like without them, to compare.
  void SetPoolsEnabled(bool enabled) { poolsEnabled_ = enabled; }

  // Top-level nodes of the running scene, in creation order.
  const std::vector<Node*>& RootNodes() const { return roots_.Compacted(); }
  // The first node of the running scene with that name, depth first, or null.
  Node* FindNode(std::string_view name) const;
  // Every node of the running scene, depth first, parents first.
  void ForEachNode(const std::function<void(Node&)>& visit) const;
  // Nodes that exist, templates included, pooled instances not.
  size_t NodeCount() const { return nodeCount_; }

  // --- Lifetime ------------------------------------------------------------
  // Runs the end-of-frame destruction now; RunFrame calls it last. Objects
  // asked for during the flush (by OnDestroy) go in the same flush.
  void FlushDestroyed();

  // The slot table behind NodeHandle and ComponentHandle.
  const std::shared_ptr<HandleTable>& Handles() const { return handles_; }

  // --- Frame ---------------------------------------------------------------
  // Runs one frame that lasted `unscaledDelta` seconds.
  void RunFrame(float unscaledDelta);

  FrameClock& Clock() { return clock_; }
  const FrameClock& Clock() const { return clock_; }
  Display& GetDisplay() { return display_; }
  const Display& GetDisplay() const { return display_; }
  RenderSettings& Render() { return renderSettings_; }
  const RenderSettings& Render() const { return renderSettings_; }
  HostCommandQueue& HostCommands() { return hostCommands_; }

  // --- Presentation ---------------------------------------------------------
  // Whether anything draws this scene (a window, a picture, a host's
  // renderer). A driver that only wants the game's messages says no; the
  // game then decides whether its frames may skip their presentation.
  bool Drawn() const { return drawn_; }
  void SetDrawn(bool drawn) { drawn_ = drawn; }
  // Whether frames leave out the work that only feeds the picture, for a
  // scene nothing draws whose game reads no pose: animators move their
  // clocks and cross-fades on but write no pose (AnimationSystem::
  // AdvanceUnseen), there is no IK pass, behaviours that only present
  // (Behaviour::OnlyPresents) get no OnFrame or OnAfterAnimation, and
  // particles age and move without their look over life. Off by default;
  // turned off again, the next frame poses every rig from its clock.
  bool PresentationSkipped() const { return presentationSkipped_; }
  void SetPresentationSkipped(bool skipped) { presentationSkipped_ = skipped; }

  // --- Systems -------------------------------------------------------------
  void AddAnimationSystem(AnimationSystem* system);
  void RemoveAnimationSystem(AnimationSystem* system);
  void AddFrameSystem(FramePhase phase, FrameSystem* system);
  void RemoveFrameSystem(FramePhase phase, FrameSystem* system);
  // Room for `count` systems in `phase`, so that adding them allocates nothing.
  void ReserveFrameSystems(FramePhase phase, size_t count);

  SceneRegistry& Registry() { return registry_; }
  const SceneRegistry& Registry() const { return registry_; }

  // The camera the game looks through: the one marked main, else the first
  // enabled camera on an active node; null when there is none.
  Camera* MainCamera() const;

  // Behaviours of the running scene in creation order (destroyed ones leave
  // at the end-of-frame flush).
  size_t BehaviourCount() const;

  // Calls `call` with exceptions contained: one log line naming the
  // exception's type and message, with `owner`'s type and `what` for context.
  template <class Call>
  static void Contain(const Component& owner, const char* what, Call&& call) {
    try {
      call();
    } catch (const std::exception& error) {
      LogContained(owner, what, &error);
    } catch (...) {
      LogContained(owner, what, nullptr);
    }
  }

 private:
  friend class Node;
  friend class Component;
  friend class Behaviour;

  struct DelayedDestroy {
    NodeHandle node;
    double dueTime = 0.0;  // scaled seconds since start
    bool recycle = false;  // a Recycle rather than a Destroy
  };

  static void LogContained(const Component& owner, const char* what, const std::exception* error);

  Node& NewNode(std::string name, bool inTemplate);
  void AdoptRoot(Node& node);
  void DropRoot(Node& node);
  void EnterScene(Component& component);
  void LeaveScene(Component& component);
  void QueueDestroy(Node& node);
  void QueueDestroy(Component& component);
  void QueueDelayedDestroy(Node& node, float delaySeconds, bool recycle);

  Node& CopyTree(const Node& source, Node* parent, ReferenceRemap& remap);

  // A pool of instances of one template root.
  struct Pool {
    NodeHandle source;  // the template; stale once it is gone
    std::vector<Node*> parked;
  };
  Pool& PoolOf(const Node& source);
  Pool* FindPool(const Node& source);
  const Pool* FindPool(const Node& source) const;
  // Frees the tree of a recycled node, sending back to their pools the
  // template instances in it.
  void RecycleTree(Node& node);
  bool Parkable(const Node& node) const;
  void Park(Node& node);
  void StripToShape(Node& node, const Node& source);
  void ResetFromSource(Node& node, const Node& source, bool inTemplate, ReferenceRemap& remap);
  void FreeParked(Pool& pool);
  // Room, in the scene's tables and the frame's lists, for every pooled
  // instance to be out at once, and for Acquire's copy of `source`.
  void MakeRoomForPooled(const Node& source);

  void DeliverHostMessages();
  void RunPendingStarts();
  void RunBehaviours(void (Behaviour::*callback)(), const char* what);
  void RunAnimation();
  void RunFrameSystems();
  void RunDueDestroys();
  void CompactBehaviourLists();

  void CallDestroyCallbacks(Node& node);
  void DeleteNode(Node& node);
  void DeleteComponent(Component& component);

  std::shared_ptr<HandleTable> handles_ = std::make_shared<HandleTable>();
  // Live top-level nodes; a list that drops one in constant time, since a
  // frame may destroy thousands of items at once.
  mutable StableList<Node> roots_;
  std::vector<Node*> templates_;  // template roots
  size_t nodeCount_ = 0;

  std::vector<Behaviour*> behaviours_;     // creation order; null once destroyed
  std::vector<Behaviour*> pendingStarts_;  // not started yet; null once started or destroyed
  bool behavioursRemoved_ = false;

  std::vector<AnimationSystem*> animationSystems_;
  std::array<std::vector<FrameSystem*>, FramePhaseCount> frameSystems_;

  // Handles, not pointers: an object queued twice, or inside a tree queued
  // before it, is already gone at its turn and is skipped.
  std::vector<NodeHandle> destroyNodes_;
  std::vector<ComponentHandle<Component>> destroyComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<HostMessage> deliveries_;

  FrameClock clock_;
  Display display_;
  RenderSettings renderSettings_;
  HostCommandQueue hostCommands_;
  SceneRegistry registry_;
  std::vector<Pool> pools_;
  uint64_t poolMisses_ = 0;
  std::unordered_map<const Node*, size_t> poolIndex_;  // by template root
  ReferenceRemap poolRemap_;  // reused by Acquire, whose remap must not allocate
  size_t pooledNodes_ = 0;
  size_t pooledSlots_ = 0;  // handle slots the pooled instances take once out
  bool poolsEnabled_ = true;
  bool drawn_ = true;
  bool presentationSkipped_ = false;
  bool deleting_ = false;  // in the destructor
};

}  // namespace qor::engine
