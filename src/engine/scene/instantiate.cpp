// Scene::Instantiate: deep copies of node trees (templates or live nodes)
// with references inside the tree redirected to the copy.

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

}  // namespace

Node& Scene::CopyTree(const Node& source, Node* parent, ReferenceRemap& remap) {
  Node& copy = NewNode(source.name_, parent != nullptr && parent->inTemplate_);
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
