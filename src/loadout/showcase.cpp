// The shop preview: one shop item shown on a plain background, turning
// slowly, turned by the player's finger, with touches per category: a
// spinning record for music, bursts for effects, the crawl for its run style.

#include <cmath>
#include <limits>
#include <vector>

#include "engine/components/mesh_renderer.h"
#include "engine/components/primitives.h"
#include "engine/input/input_state.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "launch/messages.h"
#include "rig/crawl_motion.h"
#include "world/runner_world.h"

namespace qor {
namespace {

using engine::Color;
using engine::Node;

constexpr glm::vec3 Up(0, 1, 0);

// The hue counts in turns and wraps, so 1.45 gives the same colour as 0.45. It picks one of six
// sectors, and f is how far into that sector it lies. With hue 0.45, saturation 0.75 and value
// 0.9, h is 2.7, so sector 2 with f 0.7, p 0.225 and t about 0.70, a green leaning to cyan.
Color FromHsv(float hue, float saturation, float value) {
  const float h = (hue - std::floor(hue)) * 6;
  // A hue a hair below zero can round up to a whole turn and make h exactly 6; the remainder
  // brings that back to sector 0.
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = value * (1 - saturation);
  const float q = value * (1 - saturation * f);
  const float t = value * (1 - saturation * (1 - f));
  switch (sector) {
    case 0:
      return Color{value, t, p, 1};
    case 1:
      return Color{q, value, p, 1};
    case 2:
      return Color{p, value, t, 1};
    case 3:
      return Color{p, q, value, 1};
    case 4:
      return Color{t, p, value, 1};
    default:
      return Color{value, p, q, 1};
  }
}

// A disc facing the camera: a cylinder turned so that its axis points along z.
void AddDisc(engine::Scene& scene, Node& parent, const glm::vec3& position, const glm::vec3& scale,
             const Color& colour) {
  Node& disc = engine::CreatePrimitive(scene, engine::PrimitiveShape::Cylinder, &parent);
  disc.SetLocalPlacement(position, engine::Euler(90, 0, 0));
  // The scale works along the cylinder's own axes, before the turn, so its y is the disc's
  // thickness along z and its x and z are the width across.
  disc.SetLocalScale(scale);
  engine::MeshRenderer& renderer = *disc.GetComponent<engine::MeshRenderer>();
  // The disc gets its own copy of the default material, because colouring the shared one would
  // tint whatever else uses it, the record's other disc included.
  engine::MaterialPtr own = engine::DefaultPrimitiveMaterial()->Copy();
  own->SetMainColor(colour);
  renderer.SetMaterial(own);
}

Color EffectColour(int32_t variant) {
  switch (variant) {
    case 1:
      return Color{1, 0.92156863f, 0.015686275f, 1};
    case 2:
      return Color{0, 1, 1, 1};
    case 3:
      return Color{1, 0, 1, 1};
    // Variant 0 and numbers without a case of their own share this green.
    default:
      return Color{0, 1, 0, 1};
  }
}

}  // namespace

// Sets the stage, finds the item, builds it and frames it. Both ways out send ReadyText, so the
// host hears back whether or not the product was found. Later frames reach the item through
// loadout.display.
void RunnerWorld::BeginShowcase() {
  engine::Scene& scene = GetScene();
  const ArtLibrary& library = *rig.art;
  loadout.showcase = true;
  flow.paused = true;

  scene.Render().fog = false;
  engine::Camera& camera = *rig.cam;
  camera.clear = engine::CameraClear::SolidColor;
  camera.backgroundColor = Color{0.055f, 0.11f, 0.12f, 1};
  Node& cameraNode = camera.GetNode();
  cameraNode.SetPosition(glm::vec3(0, 1.7f, -4.2f));
  // This is the starting view, from the negative z side toward a point 0.8 above the origin. It
  // stays in force if no item is found or the item has no mesh to measure.
  cameraNode.SetRotation(engine::LookRotation(glm::vec3(0, 0.8f, 0) - cameraNode.Position(), Up));

  const ShopVisual* entry = nullptr;
  // The first entry with the product's id wins; without a product in the launch data nothing
  // matches.
  for (const ShopVisual& visual : library.shop) {
    if (launch.product && visual.id == *launch.product) {
      entry = &visual;
      break;
    }
  }
  if (!entry) {
    // With no item to show, loadout.display is left unset and ShowcaseStep returns at once.
    SendJson(ReadyText);
    return;
  }

  if (entry->music) {
    Node& record = scene.CreateNode("Music record preview");
    record.SetPosition(glm::vec3(0, 0.9f, 0));
    AddDisc(scene, record, glm::vec3(0), glm::vec3(1.6f, 0.035f, 1.6f),
            Color{0.025f, 0.05f, 0.07f, 1});
    // Variants step 0.16 of a turn round the colour wheel from 0.45: variant 1 gives 0.61, and
    // variant 4 gives 1.09, which wraps to 0.09.
    const float hue = static_cast<float>(launch.variant) * 0.16f + 0.45f;
    // The coloured label sits at negative z, the side the camera looks from, so the larger dark
    // disc does not hide it.
    AddDisc(scene, record, glm::vec3(0, 0, -0.03f), glm::vec3(0.6f, 0.045f, 0.6f),
            FromHsv(hue - std::floor(hue), 0.75f, 0.9f));
    loadout.display = &record;
  } else {
    // An entry without a live model of its own is shown on the runner's model.
    const ModelTemplate& model = entry->model.IsLive() ? entry->model : library.runner;
    Node& shown = scene.Instantiate(*model, glm::vec3(0), engine::AngleAxis(155, Up));
    loadout.display = &shown;
  }
  Node& shown = *loadout.display;

  // The crawl run style crawls on the spot.
  if (launch.category.value_or("") == "run" && launch.variant == 1) {
    if (CrawlMotion* crawl = shown.GetComponentInChildren<CrawlMotion>()) {
      // The item is its own movement root here, where in a run StepLoadout gives the crawl the
      // runner's node.
      crawl->movementRoot = &shown;
      crawl->active = true;
    }
  }

  if (entry->motion) {
    if (engine::Animator* clip = shown.GetComponentInChildren<engine::Animator>()) {
      clip->SetController(entry->motion);
      clip->Play("Run");
    }
  }
  if (engine::AudioSource* music = rig.musicSource.Get()) {
    if (entry->music) {
      music->clip = entry->music;
      music->volume = 0.65f;
      music->Play();
    } else {
      music->Stop();
    }
  }

  // Frame the item by the bounds of everything it draws.
  std::vector<engine::MeshRenderer*> renderers;
  shown.GetComponentsInChildren(renderers);
  if (!renderers.empty()) {
    // The box starts from a real renderer's bounds; starting from an empty box at the origin would
    // pull the origin into the frame.
    engine::Bounds bounds = renderers.front()->WorldBounds();
    for (const engine::MeshRenderer* renderer : renderers)
      bounds.Encapsulate(renderer->WorldBounds());
    const glm::vec3 size = bounds.Size();
    const float side = std::max({size.x, size.y, size.z});
    // Distance grows with the longest side but stays at least 2.6, so small items are not viewed
    // from too near. A side of 2 puts the camera 4.4 back and 0.64 up; a side of 1 would give 2.2
    // and gets 2.6.
    cameraNode.SetPosition(bounds.center +
                           glm::vec3(0, 0.32f * side, -std::max(2.2f * side, 2.6f)));
    cameraNode.SetRotation(engine::LookRotation(bounds.center - cameraNode.Position(), Up));
  }
  SendJson(ReadyText);
}

void RunnerWorld::ShowcaseStep(float dt) {
  Node* shown = loadout.display.Get();
  if (!shown) return;
  const std::string category = launch.category.value_or("");
  // The burst repeats by frame count, not by time, so its pace follows the frame rate.
  if (category == "effect" && GetScene().Clock().FrameCount() % 24 == 0) {
    Burst(shown->Position() + Up, EffectColour(launch.variant), 12);
  }
  const engine::InputState& input = engine::GlobalInput();
  // Storing the pointer on the press, before the held branch reads it, makes the first drag step
  // zero; otherwise the item would jump by the distance from where the last drag ended.
  if (input.PointerWentDown()) loadout.previewPointer = input.PointerPosition();
  if (input.PointerHeld()) {
    const glm::vec2 pointer = input.PointerPosition();
    // Dragging 100 pixels to the right turns the item by -35 degrees about the vertical.
    shown->RotateWorld(engine::AngleAxis((pointer.x - loadout.previewPointer.x) * -0.35f, Up));
    loadout.previewPointer = pointer;
  } else if (category == "music") {
    // The record spins about z, the axis its discs face along; about the vertical it would turn
    // edge-on to the camera.
    shown->RotateWorld(engine::AngleAxis(35 * dt, glm::vec3(0, 0, 1)));
  } else {
    shown->RotateWorld(engine::AngleAxis(18 * dt, Up));
  }
}

}  // namespace qor
