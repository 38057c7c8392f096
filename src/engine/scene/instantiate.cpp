// Scene::Instantiate: deep copies of node trees (templates or live nodes)
// with references inside the tree redirected to the copy; and the pools of
// Scene::Acquire and Node::Recycle, which give such copies of templates a
// second life instead of freeing them and building new ones, so that
// streaming scenery frame after frame allocates nothing.

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/type_name.h"
#include "engine/scene/reference_remap.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

// Checked before copying anything, so that a refused copy leaves no half
// built tree behind.
void RequireCopyable(const Node& node) {
  for (const auto& component : node.Components()) {
    if (!component->IsCopyable()) {
      const Component& refused = *component;
      throw std::logic_error("cannot instantiate \"" + node.Name() + "\": its " +
                             ShortTypeName(typeid(refused)) + " is not copy-constructible");
    }
  }
  for (const Node* child : node.Children()) RequireCopyable(*child);
}

// Whether `node` still has the shape of `source`, the template node it was
// copied from: the same components first, of the same types, and copies of
// the same children first, in the same order. What came after (components
// and children added to the copy) is not part of it.
bool SameShape(const Node& node, const Node& source) {
  const auto& components = node.Components();
  const auto& sourceComponents = source.Components();
  if (components.size() < sourceComponents.size()) return false;
  for (size_t i = 0; i < sourceComponents.size(); ++i) {
    const Component& held = *components[i];
    const Component& original = *sourceComponents[i];
    if (typeid(held) != typeid(original) || !original.IsCopyable()) return false;
  }
  const auto& children = node.Children();
  const auto& sourceChildren = source.Children();
  if (children.size() < sourceChildren.size()) return false;
  for (size_t i = 0; i < sourceChildren.size(); ++i) {
    if (children[i]->Source() != sourceChildren[i]) return false;
    if (!SameShape(*children[i], *sourceChildren[i])) return false;
  }
  return true;
}

// The nodes of a tree, and the handle slots they and their components take
// in the scene.
struct TreeSize {
  size_t nodes = 0;
  size_t slots = 0;
};

void AddSize(const Node& node, TreeSize& size) {
  ++size.nodes;
  size.slots += 1 + node.Components().size();
  for (const Node* child : node.Children()) AddSize(*child, size);
}

TreeSize SizeOf(const Node& node) {
  TreeSize size;
  AddSize(node, size);
  return size;
}

// Grows by at least doubling, so that many calls at start-up copy little.
template <class List>
void ReserveAtLeast(List& list, size_t count) {
  if (list.capacity() < count) list.reserve(std::max(count, 2 * list.capacity()));
}

template <class Pairs>
void SortBySource(Pairs& pairs) {
  std::sort(pairs.begin(), pairs.end(),
            [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
}

}  // namespace

// --- Pools -------------------------------------------------------------------

Scene::Pool* Scene::FindPool(const Node& source) {
  const auto found = poolIndex_.find(&source);
  if (found == poolIndex_.end()) return nullptr;
  Pool& pool = pools_[found->second];
  return pool.source.Get() == &source ? &pool : nullptr;
}

const Scene::Pool* Scene::FindPool(const Node& source) const {
  return const_cast<Scene*>(this)->FindPool(source);
}

Scene::Pool& Scene::PoolOf(const Node& source) {
  // A template at the address of one gone takes over its pool, emptied.
  const auto [found, added] = poolIndex_.try_emplace(&source, pools_.size());
  if (added) pools_.emplace_back();
  Pool& pool = pools_[found->second];
  if (pool.source.Get() != &source) {
    FreeParked(pool);
    pool.source = NodeHandle(&source);
  }
  return pool;
}

size_t Scene::PooledCount(const Node& source) const {
  const Pool* pool = FindPool(source);
  return pool != nullptr ? pool->parked.size() : 0;
}

namespace {

// Frees a parked tree: it holds no handle slots and is in no list.
void FreeParkedTree(Node* node, size_t& pooledNodes, size_t& pooledSlots) {
  for (Node* child : node->Children()) FreeParkedTree(child, pooledNodes, pooledSlots);
  --pooledNodes;
  pooledSlots -= 1 + node->Components().size();
  delete node;
}

}  // namespace

void Scene::FreeParked(Pool& pool) {
  for (Node* node : pool.parked) FreeParkedTree(node, pooledNodes_, pooledSlots_);
  pool.parked.clear();
}

bool Scene::Parkable(const Node& node) const {
  if (node.inTemplate_ || !poolsEnabled_) return false;
  const Node* source = node.source_;
  if (source == nullptr || node.sourceRoot_.Get() != source) return false;
  return source->inTemplate_ && source->parent_ == nullptr && SameShape(node, *source);
}

void Scene::RecycleNow(Node& node) {
  if (node.scene_ != this || node.inTemplate_) {
    throw std::invalid_argument("only a node of the running scene can be recycled");
  }
  CallDestroyCallbacks(node);
  RecycleTree(node);
}

void Scene::RecycleTree(Node& node) {
  node.LeaveScene();
  if (node.parent_ != nullptr) {
    std::erase(node.parent_->children_, &node);
    node.parent_ = nullptr;
  } else {
    DropRoot(node);
  }
  Park(node);
}

// `node` has left the scene and its parent. Parks it in its template's pool
// when it is a whole instance of one, and frees it otherwise; either way the
// whole instances below it go to their own pools.
void Scene::Park(Node& node) {
  if (Parkable(node)) {
    StripToShape(node, *node.source_);
    const TreeSize size = SizeOf(node);
    nodeCount_ -= size.nodes;
    pooledNodes_ += size.nodes;
    pooledSlots_ += size.slots;
    PoolOf(*node.source_).parked.push_back(&node);
    return;
  }
  for (const auto& component : node.components_) handles_->Release(component->handleSlot_);
  for (Node* child : node.children_) {
    child->parent_ = nullptr;
    Park(*child);
  }
  node.children_.clear();
  handles_->Release(node.handleSlot_);
  --nodeCount_;
  delete &node;
}

// Takes from a whole instance what it gained since it was made (components
// and child nodes: those go) and every handle slot, and sets it aside.
void Scene::StripToShape(Node& node, const Node& source) {
  // Up to a few gained components are kept for the next life's
  // AddComponent; the rest go.
  while (node.components_.size() > source.components_.size()) {
    std::unique_ptr<Component> gained = std::move(node.components_.back());
    node.components_.pop_back();
    handles_->Release(gained->handleSlot_);
    node.KeepSpare(std::move(gained));
  }
  for (const auto& component : node.components_) {
    handles_->Release(component->handleSlot_);
    component->handleSlot_ = HandleTable::NoSlot;
  }
  while (node.children_.size() > source.children_.size()) {
    Node& gained = *node.children_.back();
    node.children_.pop_back();
    gained.parent_ = nullptr;
    Park(gained);
  }
  for (size_t i = 0; i < node.children_.size(); ++i) {
    StripToShape(*node.children_[i], *source.children_[i]);
  }
  handles_->Release(node.handleSlot_);
  node.handleSlot_ = HandleTable::NoSlot;
  node.inTemplate_ = true;  // takes no part in anything while it waits
  node.destroyPending_ = false;
  node.recycle_ = false;
}

// Makes a parked instance what CopyTree would make of `source`, in the same
// order: the node, its components, then its children.
void Scene::ResetFromSource(Node& node, const Node& source, bool inTemplate,
                            ReferenceRemap& remap) {
  node.source_ = &source;
  node.name_ = source.name_;
  node.localPosition_ = source.localPosition_;
  node.localRotation_ = source.localRotation_;
  node.localScale_ = source.localScale_;
  node.activeSelf_ = source.activeSelf_;
  node.worldDirty_ = true;
  node.inTemplate_ = inTemplate;
  node.handleSlot_ = handles_->Acquire(&node);
  remap.nodes_.emplace_back(&source, &node);

  for (size_t i = 0; i < source.components_.size(); ++i) {
    std::unique_ptr<Component>& held = node.components_[i];
    const Component& original = *source.components_[i];
    if (!Node::ReuseSpare(*held, original)) held = original.cloner_(original);
    Component& component = *held;
    component.node_ = &node;
    component.cloner_ = original.cloner_;
    component.handleSlot_ = handles_->Acquire(&component);
    remap.components_.emplace_back(&original, &component);
  }
  for (size_t i = 0; i < source.children_.size(); ++i) {
    ResetFromSource(*node.children_[i], *source.children_[i], inTemplate, remap);
  }
}

Node& Scene::Acquire(const Node& source, Node* parent) {
  if (parent != nullptr && parent->scene_ != this) {
    throw std::invalid_argument("cannot acquire under a node of another scene");
  }
  Pool* pool = poolsEnabled_ && source.inTemplate_ && source.parent_ == nullptr
                   ? FindPool(source)
                   : nullptr;
  while (pool != nullptr && !pool->parked.empty()) {
    Node& node = *pool->parked.back();
    pool->parked.pop_back();
    if (!SameShape(node, source)) {  // the template changed since
      FreeParkedTree(&node, pooledNodes_, pooledSlots_);
      continue;
    }
    const TreeSize size = SizeOf(node);
    pooledNodes_ -= size.nodes;
    pooledSlots_ -= size.slots;
    nodeCount_ += size.nodes;
    poolRemap_.nodes_.clear();
    poolRemap_.components_.clear();
    ResetFromSource(node, source, parent != nullptr && parent->inTemplate_, poolRemap_);
    node.sourceRoot_ = NodeHandle(&source);
    if (parent != nullptr) {
      node.parent_ = parent;
      parent->children_.push_back(&node);
    } else {
      AdoptRoot(node);
    }
    SortBySource(poolRemap_.nodes_);
    SortBySource(poolRemap_.components_);
    for (const auto& [original, copy] : poolRemap_.components_) copy->RemapReferences(poolRemap_);
    node.RefreshActiveInHierarchy();
    if (!node.inTemplate_) node.EnterScene();
    return node;
  }
  if (poolsEnabled_ && source.inTemplate_ && source.parent_ == nullptr) ++poolMisses_;
  return Instantiate(source, parent);
}

Node& Scene::Acquire(const Node& source, const glm::vec3& position, Node* parent) {
  Node& copy = Acquire(source, parent);
  copy.SetPosition(position);
  return copy;
}

Node& Scene::Acquire(const Node& source, const glm::vec3& position, const glm::quat& rotation,
                     Node* parent) {
  Node& copy = Acquire(source, parent);
  copy.SetPlacement(position, rotation);
  return copy;
}

void Scene::ReservePool(const Node& source, size_t count,
                        const std::function<void(Node&)>& firstLife) {
  if (!source.inTemplate_ || source.parent_ != nullptr) {
    throw std::invalid_argument("only a template root has a pool");
  }
  RequireCopyable(source);
  Pool& pool = PoolOf(source);
  if (firstLife) {
    // Those waiting already lived somewhere else, perhaps without what
    // this life adds.
    for (Node* waiting : pool.parked) {
      if (!SameShape(*waiting, source)) continue;  // Acquire frees it
      firstLife(*waiting);
      StripToShape(*waiting, source);
    }
  }
  pool.parked.reserve(pool.parked.size() + count);
  for (size_t i = 0; i < count; ++i) {
    // Copied, never entered into the scene: nothing notices it.
    ReferenceRemap remap;
    Node& copy = CopyTree(source, nullptr, remap);
    if (firstLife) {
      copy.SetTemplateFlag(true);
      firstLife(copy);
      copy.SetTemplateFlag(false);
    }
    DropRoot(copy);
    copy.sourceRoot_ = NodeHandle(&source);
    Park(copy);
  }
  MakeRoomForPooled(source);
}

void Scene::MakeRoomForPooled(const Node& source) {
  // Room for every pooled instance to be out at once, with a quarter more
  // for what they gain, in the handle table and in the remap Acquire uses.
  const size_t slots = handles_->LiveCount() + pooledSlots_;
  ReserveAtLeast(*handles_, slots + slots / 4);
  // And in the frame's lists, for every waiting copy to come out and start,
  // or go back, in one frame.
  size_t waiting = 0;
  for (const Pool& each : pools_) waiting += each.parked.size();
  ReserveAtLeast(destroyNodes_, waiting);
  ReserveAtLeast(destroyComponents_, waiting);
  ReserveAtLeast(pendingStarts_, waiting);
  ReserveAtLeast(delayedDestroys_, waiting);
  // Every pooled component out at once could be a behaviour, or a renderer.
  const size_t components = pooledSlots_ - pooledNodes_;
  ReserveAtLeast(behaviours_, behaviours_.size() + components);
  registry_.meshRenderers.Reserve(registry_.meshRenderers.size() + components);
  roots_.Reserve(roots_.size() + waiting);
  const TreeSize size = SizeOf(source);
  if (poolRemap_.nodes_.capacity() < size.nodes) poolRemap_.nodes_.reserve(size.nodes);
  if (poolRemap_.components_.capacity() < size.slots - size.nodes) {
    poolRemap_.components_.reserve(size.slots - size.nodes);
  }
}

// --- Copies ------------------------------------------------------------------

Node& Scene::CopyTree(const Node& source, Node* parent, ReferenceRemap& remap) {
  Node& copy = NewNode(source.name_, parent != nullptr && parent->inTemplate_);
  if (source.inTemplate_) copy.source_ = &source;
  copy.localPosition_ = source.localPosition_;
  copy.localRotation_ = source.localRotation_;
  copy.localScale_ = source.localScale_;
  copy.activeSelf_ = source.activeSelf_;
  if (parent != nullptr) {
    copy.parent_ = parent;
    parent->children_.push_back(&copy);
  } else {
    AdoptRoot(copy);
  }
  remap.nodes_.emplace_back(&source, &copy);

  for (const auto& component : source.components_) {
    std::unique_ptr<Component> clone = component->cloner_(*component);
    Component& attached = *clone;
    attached.node_ = &copy;
    attached.cloner_ = component->cloner_;
    attached.handleSlot_ = handles_->Acquire(static_cast<Component*>(&attached));
    copy.components_.push_back(std::move(clone));
    remap.components_.emplace_back(component.get(), &attached);
  }
  // Indexing: copying a node into its own subtree would otherwise walk the
  // children being added.
  const size_t childCount = source.children_.size();
  for (size_t i = 0; i < childCount; ++i) CopyTree(*source.children_[i], &copy, remap);
  return copy;
}

Node& Scene::Instantiate(const Node& source, Node* parent) {
  if (parent != nullptr && parent->scene_ != this) {
    throw std::invalid_argument("cannot instantiate under a node of another scene");
  }
  RequireCopyable(source);

  ReferenceRemap remap;
  Node& copy = CopyTree(source, parent, remap);
  if (source.inTemplate_ && source.parent_ == nullptr) {
    copy.sourceRoot_ = NodeHandle(&source);
  }
  std::sort(remap.nodes_.begin(), remap.nodes_.end(), [](const auto& a, const auto& b) {
    return std::less<>()(a.first, b.first);
  });
  std::sort(remap.components_.begin(), remap.components_.end(), [](const auto& a, const auto& b) {
    return std::less<>()(a.first, b.first);
  });
  for (const auto& [original, clone] : remap.components_) clone->RemapReferences(remap);

  copy.RefreshActiveInHierarchy();
  if (!copy.inTemplate_) copy.EnterScene();
  return copy;
}

Node& Scene::Instantiate(const Node& source, const glm::vec3& position, Node* parent) {
  Node& copy = Instantiate(source, parent);
  copy.SetPosition(position);
  return copy;
}

Node& Scene::Instantiate(const Node& source, const glm::vec3& position, const glm::quat& rotation,
                         Node* parent) {
  Node& copy = Instantiate(source, parent);
  copy.SetPlacement(position, rotation);
  return copy;
}

}  // namespace qor::engine
