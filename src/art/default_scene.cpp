/*
 * Fills a scene with what the game starts from: camera, sun, art library and an empty world node,
 * returned together as pointers. The catalogue has to be filled before the colour grade, sky and
 * fog are set, since their materials come from it.
 */
#include "art/default_scene.h"

#include <glm/vec3.hpp>

#include "art/art_set.h"
#include "art/materials.h"
#include "engine/math/rotation.h"
#include "track/color_grade.h"

namespace qor::art {

DefaultScene BuildDefaultScene(engine::Scene& scene) {
  DefaultScene built;

  engine::Node& cameraNode = scene.CreateNode("Main Camera");
  // Where the world puts it at start-up: behind and above the runner's lane.
  const glm::vec3 eye(0.97f, 4.6f, -7.6f);
  // Eye and target share x = 0.97, so the view has no sideways turn and only tilts down, by 3.6
  // over 13.6.
  cameraNode.SetPlacement(eye, engine::LookRotation(glm::vec3(0.97f, 1.0f, 6.0f) - eye));
  built.camera = &cameraNode.AddComponent<engine::Camera>();
  built.camera->isMain = true;
  built.camera->clear = engine::CameraClear::Sky;

  engine::Node& sunNode = scene.CreateNode("Sun");
  sunNode.SetRotation(engine::Euler(48.0f, -24.0f, 0.0f));
  built.sun = &sunNode.AddComponent<engine::Light>(engine::LightType::Directional);
  built.sun->color = {1.0f, 0.96f, 0.88f, 1.0f};
  built.sun->intensity = 1.15f;
  built.sun->shadows = engine::LightShadows::Soft;

  engine::Node& artNode = scene.CreateNode("Art library");
  built.art = &artNode.AddComponent<ArtLibrary>();
  const SurfaceMaterials surfaces = FillCatalogue(*built.art);
  built.sky = surfaces.sky;
  built.colorGrade = surfaces.colorGrade;
  cameraNode.AddComponent<QorColorGrade>().material = built.colorGrade;

  engine::RenderSettings& render = scene.Render();
  render.skyMaterial = built.sky;
  render.fog = true;
  // Fog and camera background both take the sky's lower colour, so distant geometry fades into the
  // horizon without a visible edge.
  render.fogColor = built.sky->GetColor("_Bottom");
  built.camera->backgroundColor = render.fogColor;

  built.world = &scene.CreateNode("Runner world");
  return built;
}

}  // namespace qor::art
