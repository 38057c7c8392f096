#include "engine/scene/scene.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/input/input_state.h"

namespace qor::engine {

Scene::Scene() = default;

Scene::~Scene() {
  if (GlobalInput().ReportsIn() == &display_) GlobalInput().ReportIn(nullptr);
  deleting_ = true;
  // Destroy callbacks first, while every object still exists, so that one
  // behaviour's OnDestroy may still read another.
  for (Behaviour* behaviour : behaviours_) {
    if (behaviour != nullptr && behaviour->started_ && !behaviour->destroyCalled_) {
      behaviour->destroyCalled_ = true;
      Contain(*behaviour, "OnDestroy", [behaviour] { behaviour->OnDestroy(); });
    }
  }
  for (Pool& pool : pools_) FreeParked(pool);
  // Last root first, walked in place: a copy of the list could fail for
  // want of memory, and nothing may throw out of here. Deleting a root
  // leaves a hole, or closes the holes up without moving what comes before.
  const std::vector<Node*>& roots = roots_.WithHoles();
  for (size_t end = roots.size(); end > 0; end = std::min(end, roots.size())) {
    Node* root = roots[--end];
    if (root != nullptr) DeleteNode(*root);
  }
  while (!templates_.empty()) DeleteNode(*templates_.back());
  handles_->ReleaseAll();
}

// --- Nodes -------------------------------------------------------------------

Node& Scene::NewNode(std::string name, bool inTemplate) {
  // Node's constructor is private to the scene; make_unique cannot reach it.
  auto* node = new Node(*this, std::move(name), inTemplate);
  // Counts template nodes too; FreeSubtree takes the node off again.
  ++nodeCount_;
  return *node;
}

void Scene::AdoptRoot(Node& node) {
  if (node.inTemplate_) {
    templates_.push_back(&node);
  } else {
    roots_.Add(&node);
  }
}

void Scene::DropRoot(Node& node) {
  if (node.inTemplate_) {
    std::erase(templates_, &node);
  } else {
    roots_.Remove(&node);
  }
}

Node& Scene::CreateNode(std::string name, Node* parent) {
  // Checked before anything is allocated, so a refused call leaves the scene as it was.
  if (parent != nullptr && parent->scene_ != this) {
    throw std::invalid_argument("cannot create \"" + name + "\" under a node of another scene");
  }
  Node& node = NewNode(std::move(name), parent != nullptr && parent->inTemplate_);
  if (parent != nullptr) {
    node.parent_ = parent;
    parent->children_.push_back(&node);
  } else {
    AdoptRoot(node);
  }
  node.RefreshActiveInHierarchy();
  return node;
}

Node& Scene::CreateTemplate(std::string name) {
  Node& node = NewNode(std::move(name), true);
  AdoptRoot(node);
  return node;
}

Node* Scene::FindNode(std::string_view name) const {
  // A root's whole subtree is searched before the next root, so a match deep under the first root
  // wins over a later root of the same name. Templates are not searched.
  for (Node* root : roots_) {
    if (root->name_ == name) return root;
    if (Node* found = root->FindDescendant(name)) return found;
  }
  return nullptr;
}

void Scene::ForEachNode(const std::function<void(Node&)>& visit) const {
  // Indexing, not iterators: the visitor may add top-level nodes.
  for (size_t i = 0; i < roots_.WithHoles().size(); ++i) {
    if (Node* root = roots_.WithHoles()[i]) root->ForEachDescendant(visit, true);
  }
}

// --- Components entering and leaving -----------------------------------------

void Scene::EnterScene(Component& component) {
  if (component.inScene_) return;
  component.inScene_ = true;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    behaviours_.push_back(behaviour);
    // A behaviour that started before and enters again joins the frame list but not the pending
    // starts, so it is not queued for a second OnStart.
    if (!behaviour->started_) pendingStarts_.push_back(behaviour);
  }
  component.OnEnterScene();
}

void Scene::LeaveScene(Component& component) {
  if (!component.inScene_) return;
  // Cleared before OnLeaveScene runs, so a nested call for the same component returns at once.
  component.inScene_ = false;
  component.OnLeaveScene();
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    // Nulled, not erased: a phase may be walking the lists right now.
    std::replace(behaviours_.begin(), behaviours_.end(), behaviour, static_cast<Behaviour*>(nullptr));
    std::replace(pendingStarts_.begin(), pendingStarts_.end(), behaviour,
                 static_cast<Behaviour*>(nullptr));
    behavioursRemoved_ = true;
  }
}

size_t Scene::BehaviourCount() const {
  return static_cast<size_t>(std::count_if(behaviours_.begin(), behaviours_.end(),
                                           [](const Behaviour* b) { return b != nullptr; }));
}

// --- Systems -----------------------------------------------------------------

void Scene::AddAnimationSystem(AnimationSystem* system) {
  if (system != nullptr) animationSystems_.push_back(system);
}

void Scene::RemoveAnimationSystem(AnimationSystem* system) {
  std::replace(animationSystems_.begin(), animationSystems_.end(), system,
               static_cast<AnimationSystem*>(nullptr));
}

void Scene::AddFrameSystem(FramePhase phase, FrameSystem* system) {
  if (system != nullptr) frameSystems_[static_cast<size_t>(phase)].push_back(system);
}

void Scene::ReserveFrameSystems(FramePhase phase, size_t count) {
  frameSystems_[static_cast<size_t>(phase)].reserve(count);
}

// Searches the list of `phase` alone: pass the phase the system was added with, or it stays
// registered.
void Scene::RemoveFrameSystem(FramePhase phase, FrameSystem* system) {
  auto& systems = frameSystems_[static_cast<size_t>(phase)];
  std::replace(systems.begin(), systems.end(), system, static_cast<FrameSystem*>(nullptr));
}

// --- Containment -------------------------------------------------------------

void Scene::LogContained(const Component& owner, const char* what, const std::exception* error) {
  // `error` is null when something other than a std::exception was thrown. With type names
  // RangeError and Door, a message "index 7" gives "RangeError: index 7 (in Door.OnDestroy)".
  std::string line = error != nullptr ? ShortTypeName(*error) : std::string("unknown exception");
  line += ": ";
  line += error != nullptr ? error->what() : "(not a standard exception)";
  line += " (in ";
  line += ShortTypeName(typeid(owner));
  line += ".";
  line += what;
  line += ")";
  LogError(line);
}

// --- Lifetime ----------------------------------------------------------------

void Scene::QueueDestroy(Node& node) { destroyNodes_.push_back(NodeHandle(&node)); }

void Scene::QueueDestroy(Component& component) {
  destroyComponents_.push_back(ComponentHandle<Component>(&component));
}

void Scene::QueueDelayedDestroy(Node& node, float delaySeconds, bool recycle) {
  // Stored as an absolute time on the scene clock: a delay of 2 asked for at time 10 falls due at
  // 12.
  delayedDestroys_.push_back({NodeHandle(&node), clock_.Time() + delaySeconds, recycle});
}

void Scene::RunDueDestroys() {
  if (delayedDestroys_.empty()) return;
  const double now = clock_.Time();
  // The predicate acts as well as tests, so nothing it calls may add to delayedDestroys_ while
  // erase_if is walking it. An entry whose node is already gone is dropped even before its time.
  std::erase_if(delayedDestroys_, [now](const DelayedDestroy& entry) {
    Node* node = entry.node.Get();
    if (node == nullptr) return true;
    if (entry.dueTime > now) return false;
    if (entry.recycle) {
      node->Recycle();
    } else {
      node->Destroy();
    }
    return true;
  });
}

void Scene::CallDestroyCallbacks(Node& node) {
  for (const auto& component : node.components_) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (behaviour != nullptr && behaviour->started_ && !behaviour->destroyCalled_) {
      // Set before the call, so a behaviour reached twice, by its own request and through its
      // node, or one whose OnDestroy throws, is not called again. One that never started gets no
      // OnDestroy.
      behaviour->destroyCalled_ = true;
      Contain(*behaviour, "OnDestroy", [behaviour] { behaviour->OnDestroy(); });
    }
  }
  // Indexing: a destroy callback may add children.
  for (size_t i = 0; i < node.children_.size(); ++i) CallDestroyCallbacks(*node.children_[i]);
}

void Scene::FlushDestroyed() {
  if (destroyNodes_.empty() && destroyComponents_.empty()) return;

  // 1. Destroy callbacks, while everything still exists. A callback may ask
  //    for more destruction; it joins this flush.
  size_t nextNode = 0;
  size_t nextComponent = 0;
  // Indexes survive the growth of either queue during a callback. The outer loop repeats because a
  // node's callbacks may queue components after the component queue was drained; it ends once both
  // queues are used up.
  while (nextNode < destroyNodes_.size() || nextComponent < destroyComponents_.size()) {
    while (nextComponent < destroyComponents_.size()) {
      Component* component = destroyComponents_[nextComponent++].Get();
      auto* behaviour = dynamic_cast<Behaviour*>(component);
      if (behaviour != nullptr && behaviour->started_ && !behaviour->destroyCalled_) {
        behaviour->destroyCalled_ = true;
        Contain(*behaviour, "OnDestroy", [behaviour] { behaviour->OnDestroy(); });
      }
    }
    while (nextNode < destroyNodes_.size()) {
      if (Node* node = destroyNodes_[nextNode++].Get()) CallDestroyCallbacks(*node);
    }
  }

  // 2. Removal. Handles are looked up again: what went with an earlier tree
  //    is skipped.
  for (const auto& handle : destroyComponents_) {
    if (Component* component = handle.Get()) DeleteComponent(*component);
  }
  for (const NodeHandle& handle : destroyNodes_) {
    Node* node = handle.Get();
    if (node == nullptr) continue;
    if (node->recycle_) {
      RecycleTree(*node);
    } else {
      DeleteNode(*node);
    }
  }
  // Cleared only now, since both steps read the queues from the start.
  destroyComponents_.clear();
  destroyNodes_.clear();
  CompactBehaviourLists();
}

void Scene::DeleteComponent(Component& component) {
  LeaveScene(component);
  handles_->Release(component.handleSlot_);
  // The object may live on as a spare, so it must not keep the number of a slot it has given up.
  component.handleSlot_ = HandleTable::NoSlot;
  // A component a copy gained leaves its storage for the next one of its
  // type, as it does when the copy goes back to its pool: a behaviour that
  // ends itself in every life then allocates in none.
  Node& node = *component.node_;
  auto& components = node.components_;
  const auto held = std::find_if(components.begin(), components.end(),
                                 [&component](const auto& c) { return c.get() == &component; });
  if (held == components.end()) return;
  // Decided by position: with 3 components in the source, those at index 3 and up count as gained
  // by the copy, while index 2 is freed.
  const bool gained = node.source_ != nullptr &&
                      static_cast<size_t>(held - components.begin()) >= node.source_->components_.size();
  // Moved out before the erase, so the component outlives its list entry and is destroyed only on
  // return unless it was kept as a spare.
  std::unique_ptr<Component> gone = std::move(*held);
  components.erase(held);
  if (gained) node.KeepSpare(std::move(gone));
}

namespace {

// Frees a subtree that has already left the scene and its parent.
void FreeSubtree(Node* node, HandleTable& handles, size_t& nodeCount) {
  // Children go first, while the parent's list of them can still be read. Handles are released
  // before the delete, so a lookup cannot reach freed memory.
  for (Node* child : node->Children()) FreeSubtree(child, handles, nodeCount);
  for (const auto& component : node->Components()) handles.Release(component->HandleSlot());
  handles.Release(node->HandleSlot());
  --nodeCount;
  delete node;
}

}  // namespace

void Scene::DeleteNode(Node& node) {
  // Deleting a template root also frees the instances parked for it. The emptied pool stays in
  // pools_, because poolIndex_ refers to pools by position and erasing one would shift the others.
  if (node.inTemplate_ && !poolIndex_.empty()) {
    if (const auto found = poolIndex_.find(&node); found != poolIndex_.end()) {
      FreeParked(pools_[found->second]);
      pools_[found->second].source.Reset();
    }
  }
  // Done while the tree is still linked and its components exist. Templates skip it, as they are
  // never part of the frame.
  if (!node.inTemplate_) node.LeaveScene();
  if (node.parent_ != nullptr) {
    std::erase(node.parent_->children_, &node);
    node.parent_ = nullptr;
  } else {
    DropRoot(node);
  }
  FreeSubtree(&node, *handles_, nodeCount_);
}

// Moves entries, so it must not run while a phase is walking one of these lists. The order of the
// remaining entries is kept.
void Scene::CompactBehaviourLists() {
  if (behavioursRemoved_) {
    std::erase(behaviours_, nullptr);
    std::erase(pendingStarts_, nullptr);
    behavioursRemoved_ = false;
  }
  std::erase(animationSystems_, nullptr);
  for (auto& systems : frameSystems_) std::erase(systems, nullptr);
}

}  // namespace qor::engine
