/*
 * Lets tests instantiate a model, measure it and find the nodes it turns by. Copy supplies the
 * live node that the other helpers walk, and they read names, positions and renderer bounds
 * without changing the tree.
 */
#include "model_probe.h"

#include <algorithm>
#include <cctype>

#include "engine/components/mesh_renderer.h"

namespace qor::art::testing {

// The handle is dereferenced unchecked, so the model must be live.
engine::Node& Copy(engine::Scene& scene, const ModelTemplate& model) {
  return scene.Instantiate(*model);
}

bool RendererBounds(const engine::Node& node, engine::Bounds& bounds) {
  std::vector<engine::MeshRenderer*> renderers;
  node.GetComponentsInChildren(renderers);
  // Leaves the caller's bounds untouched when there is nothing to measure.
  if (renderers.empty()) return false;
  // Starting from a real box keeps whatever the caller passed in out of the union. Adding the
  // first box again in the loop changes nothing.
  bounds = renderers.front()->WorldBounds();
  for (const engine::MeshRenderer* renderer : renderers)
    bounds.Encapsulate(renderer->WorldBounds());
  return true;
}

namespace {
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
}  // namespace

// Exact names overwrite earlier finds, while loose matches only fill an empty slot. With "Head"
// visited before "Bone.003", the latter ends up as the head.
HeadAndHips FindHeadAndHips(engine::Node& instance) {
  HeadAndHips found;
  instance.ForEachDescendant(
      [&](engine::Node& node) {
        const std::string name = Lower(node.Name());
        if (name == "bone.003") {
          found.head = &node;
          found.headRule = "bone.003";
        } else if (name == "bone.001") {
          found.hips = &node;
          found.hipsRule = "bone.001";
        } else {
          if (!found.head && name.find("head") != std::string::npos) {
            found.head = &node;
            found.headRule = "contains head";
          }
          if (!found.hips && (name.find("hips") != std::string::npos || name == "spine" ||
                              name.find("pelvis") != std::string::npos)) {
            found.hips = &node;
            found.hipsRule = "named hips";
          }
        }
      },
      true);
  // Without a head there is nothing to climb from, so both pointers stay null.
  if (!found.hips && found.head) {
    const glm::vec3 head = found.head->Position();
    for (engine::Node* up = found.head->Parent(); up && up != &instance; up = up->Parent()) {
      const glm::vec3 at = up->Position();
      const float dx = at.x - head.x, dz = at.z - head.z;
      // Squared distance, so the limit is 0.1 units. An ancestor 0.05 away is passed over and one
      // 0.3 away is taken; height is ignored.
      if (dx * dx + dz * dz > 0.01f) {
        found.hips = up;
        found.hipsRule = "ancestor";
        break;
      }
    }
    // The climb stops below the instance, so the root is chosen only here, under its own rule
    // name.
    if (!found.hips) {
      found.hips = &instance;
      found.hipsRule = "instance";
    }
  }
  return found;
}

std::vector<std::string> NodeNames(const engine::Node& root) {
  std::vector<std::string> names;
  // The cast only serves the call; the visitor just reads names.
  const_cast<engine::Node&>(root).ForEachDescendant(
      [&](engine::Node& node) { names.push_back(node.Name()); }, true);
  return names;
}

}  // namespace qor::art::testing
