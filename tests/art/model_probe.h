#pragma once
// Measuring models in tests: live copies of templates, the box around their
// renderers, and the head and hips a crossing animal is turned by.

#include <string>
#include <vector>

#include "engine/assets/bounds.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "loadout/art_library.h"

namespace qor::art::testing {

// A live copy of `model` at the origin of `scene`.
engine::Node& Copy(engine::Scene& scene, const ModelTemplate& model);

// The union of the world bounds of every renderer on the node and below;
// false when there is none.
bool RendererBounds(const engine::Node& node, engine::Bounds& bounds);

// The head and hips found the way crossing animals find them: exact
// "bone.003" / "bone.001" first, then names containing "head", and
// "hips", "spine" or "pelvis"; without hips, the first ancestor of the head
// well apart from it horizontally.
struct HeadAndHips {
  engine::Node* head = nullptr;
  engine::Node* hips = nullptr;
  std::string headRule;  // "bone.003" or "contains head"
  std::string hipsRule;  // "bone.001", "named hips" or "ancestor"
};
HeadAndHips FindHeadAndHips(engine::Node& instance);

// Names of every node of the tree, the root first.
std::vector<std::string> NodeNames(const engine::Node& root);

}  // namespace qor::art::testing
