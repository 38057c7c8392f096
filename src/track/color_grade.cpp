#include "track/color_grade.h"

#include "engine/components/camera.h"
#include "engine/scene/node.h"

namespace qor {

void QorColorGrade::OnStart() {
  Install();
}

void QorColorGrade::OnAfterAnimation() {
  Install();
}

void QorColorGrade::OnDestroy() {
  if (auto* camera = GetNode().GetComponent<engine::Camera>()) camera->RemoveImagePass(*this);
}

// The camera keeps one pass per owner, so installing again only swaps the material.
void QorColorGrade::Install() {
  if (auto* camera = GetNode().GetComponent<engine::Camera>())
    camera->SetImagePass(*this, material);
}

}  // namespace qor
