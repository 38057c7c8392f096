/*
 * Turns the camera's settings and its node's placement into view and projection matrices, and
 * projects single points without building the projection matrix. Both paths take their angle from
 * DrawnFieldOfView and their shape from Aspect, so they agree on where a point lands. Image passes
 * are held one per owner, and the camera joins the scene's registry on entering, which is the list
 * Scene::MainCamera searches.
 */
#include "engine/components/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qor::engine {

float Camera::Aspect() const {
  const Display& display = GetScene().GetDisplay();
  return static_cast<float>(display.ScreenWidth()) / static_cast<float>(display.ScreenHeight());
}

float Camera::DrawnFieldOfView() const {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  const float aspect = Aspect();
  // Written as negated comparisons so that NaN fails them too: a display of 0 by 0 gives 0/0 and
  // gets the plain angle.
  if (!(narrowestAspect > 0.0f) || !(aspect > 0.0f) || aspect >= narrowestAspect) return fov;
  // Scaling the tangent keeps the horizontal extent of the narrowest shape. With 60 degrees,
  // narrowestAspect 1.5 and aspect 0.75, tan 30 = 0.577 doubles to 1.155, giving about 98 degrees.
  const float tanHalf = std::tan(glm::radians(fov) * 0.5f) * narrowestAspect / aspect;
  return std::clamp(glm::degrees(2.0f * std::atan(tanHalf)), 1.0f, 179.0f);
}

glm::mat4 Camera::ViewMatrix() const {
  const Node& node = GetNode();
  // The conjugate is the inverse only for a unit quaternion. The translation applies to the point
  // first, then the rotation.
  const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(node.Rotation()));
  return glm::translate(rotation, -node.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(DrawnFieldOfView()), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
  const float tanHalf = std::tan(glm::radians(DrawnFieldOfView()) * 0.5f);
  if (std::abs(view.z) < 1e-7f) return {0.5f, 0.5f, view.z};
  // Behind the camera view.z is negative, so dividing by it mirrors x and y; callers must check
  // the sign of the returned z.
  const float ndcY = view.y / (view.z * tanHalf);
  const float ndcX = view.x / (view.z * tanHalf * Aspect());
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 viewport = WorldToViewportPoint(world);
  const Display& display = GetScene().GetDisplay();
  return {viewport.x * static_cast<float>(display.ScreenWidth()),
          viewport.y * static_cast<float>(display.ScreenHeight()), viewport.z};
}

void Camera::SetImagePass(const Component& owner, MaterialPtr material) {
  const ComponentHandle<Component> handle(&owner);
  for (ImagePass& pass : imagePasses_) {
    if (pass.owner == handle) {
      pass.material = std::move(material);
      return;
    }
  }
  imagePasses_.push_back({handle, std::move(material)});
}

void Camera::RemoveImagePass(const Component& owner) {
  const ComponentHandle<Component> handle(&owner);
  std::erase_if(imagePasses_, [&handle](const ImagePass& pass) { return pass.owner == handle; });
}

std::vector<ImagePass> Camera::ActiveImagePasses() const {
  std::vector<ImagePass> active;
  for (const ImagePass& pass : imagePasses_) {
    const Component* owner = pass.owner.Get();
    if (owner != nullptr && owner->IsActiveAndEnabled()) active.push_back(pass);
  }
  return active;
}

void Camera::OnEnterScene() { GetScene().Registry().cameras.Add(this); }
void Camera::OnLeaveScene() { GetScene().Registry().cameras.Remove(this); }

// Defined here, beside the camera, so that the scene needs no camera header.
Camera* Scene::MainCamera() const {
  Camera* first = nullptr;
  for (Camera* camera : registry_.cameras) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (camera->isMain) return camera;
    if (first == nullptr) first = camera;
  }
  return first;
}

}  // namespace qor::engine
