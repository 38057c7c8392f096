#pragma once
// Assembling model templates: the detached scene that holds every template of
// the art set for the whole process, mesh parts on nodes, and props whose
// shapes are merged into one mesh per paint.

#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "art/materials.h"
#include "art/mesh_kit.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qor::art {

// The scene whose template trees are the current game's art set
// (engine/core/game_context.h). It never runs a frame; instances made from
// its templates live in the scene that copies them. The game's thread only.
engine::Scene& TemplateScene();

// A node under `parent` drawing `mesh` with `material`.
engine::Node& AddPart(engine::Node& parent, std::string name, engine::MeshPtr mesh,
                      engine::MaterialPtr material, const glm::vec3& position = glm::vec3(0.0f),
                      const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                      const glm::vec3& scale = glm::vec3(1.0f));

// Shapes collected per paint; Finish adds one part per paint, so a prop of
// twenty shapes in three colours is three renderers.
class Prop {
 public:
  // The builder for shapes in `paint`, in the prop's own space. It stays
  // valid while more paints are added.
  MeshBuilder& Paint(art::Paint paint);

  // Adds the parts under `parent` (named "<name> <paint>"), in the order the
  // paints were first used.
  void Finish(engine::Node& parent, const std::string& name) const;

  // A new template root named `name` holding the parts.
  engine::Node& FinishTemplate(const std::string& name) const;

 private:
  std::deque<std::pair<art::Paint, MeshBuilder>> layers_;  // deque: builders never move
};

}  // namespace qor::art
