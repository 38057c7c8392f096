/*
 * Gathers shapes into one mesh builder per paint, then turns each builder into a mesh-drawing node
 * under a given parent or a new template root. Shapes are added through Prop::Paint first; Finish
 * only reads them, so one prop can be finished several times. Template roots live in a scene kept
 * by the current game.
 */
#include "art/model_kit.h"

#include "engine/components/mesh_renderer.h"
#include "engine/core/game_context.h"

namespace qor::art {

engine::Scene& TemplateScene() {
  return engine::CurrentGame().Slot<engine::Scene>();
}

engine::Node& AddPart(engine::Node& parent, std::string name, engine::MeshPtr mesh,
                      engine::MaterialPtr material, const glm::vec3& position,
                      const glm::quat& rotation, const glm::vec3& scale) {
  engine::Node& node = parent.GetScene().CreateNode(std::move(name), &parent);
  node.SetLocalPlacement(position, rotation);
  node.SetLocalScale(scale);
  node.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return node;
}

MeshBuilder& Prop::Paint(art::Paint paint) {
  for (auto& [used, builder] : layers_) {
    if (used == paint) return builder;
  }
  layers_.emplace_back(paint, MeshBuilder{});
  return layers_.back().second;
}

void Prop::Finish(engine::Node& parent, const std::string& name) const {
  for (const auto& [paint, builder] : layers_) {
    // A paint that was asked for but given no shapes adds no node.
    if (builder.Empty()) continue;
    engine::MaterialPtr material = PaintMaterial(paint);
    const std::string partName = name + " " + material->Name();
    AddPart(parent, partName, builder.Build(partName), std::move(material));
  }
}

engine::Node& Prop::FinishTemplate(const std::string& name) const {
  engine::Node& root = TemplateScene().CreateTemplate(name);
  Finish(root, name);
  return root;
}

}  // namespace qor::art
