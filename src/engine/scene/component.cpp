/*
 * Implements the component calls that need the full Node and Scene types, which the header only
 * forward declares.
 */
#include "engine/scene/component.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qor::engine {

Scene& Component::GetScene() const { return node_->GetScene(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && node_ != nullptr && node_->IsActiveInHierarchy() && !node_->IsTemplate();
}

void Component::Destroy() {
  if (destroyPending_ || node_ == nullptr) return;
  // Set before queuing, so a repeated call returns above.
  destroyPending_ = true;
  node_->GetScene().QueueDestroy(*this);
}

}  // namespace qor::engine
