// The stage's look: sky gradient, fog in the colour of the horizon,
// three-colour ambient light and the sun. A stage begin sets it at once;
// while running it blends toward the current stage's look, and the fog
// reaches farther in faster stages.

#include <algorithm>
#include <cmath>

#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "world/runner_world.h"

namespace qor {
namespace {

using engine::Color;

// Every setting the look drives, as the stage wants it.
struct LookTargets {
  Color skyTop;
  Color skyBottom;
  Color fog;
  Color ambientSky;
  Color ambientEquator;
  Color ambientGround;
  Color sun;
  glm::quat sunRotation;
};

Color Scaled(const Color& c, float scale, const Color& offset) {
  return Color{c.r * scale + offset.r, c.g * scale + offset.g, c.b * scale + offset.b,
               c.a * scale + offset.a};
}

LookTargets TargetsOf(const StageEnvironment& look, int32_t stage) {
  LookTargets targets;
  targets.skyTop = look.skyTop;
  targets.skyBottom = look.skyBottom;
  targets.fog = look.skyBottom;
  targets.ambientSky = Scaled(look.skyTop, 0.25f, Color{0.32f, 0.32f, 0.32f, 0.32f});
  targets.ambientEquator = Scaled(look.skyBottom, 0.32f, Color{0.18f, 0.18f, 0.18f, 0.18f});
  targets.ambientGround = Scaled(look.ground, 0.2f, Color{0.16f, 0.14f, 0.12f, 1.0f});
  targets.sun = look.sun;
  targets.sunRotation =
      engine::Euler(look.sunAngle, 8.0f * static_cast<float>(stage) - 32.0f, 0.0f);
  return targets;
}

Color Toward(const Color& c, const Color& target, float f) {
  return Color{c.r + (target.r - c.r) * f, c.g + (target.g - c.g) * f, c.b + (target.b - c.b) * f,
               c.a + (target.a - c.a) * f};
}

}  // namespace

void RunnerWorld::SetLook(const StageEnvironment& look) {
  engine::RenderSettings& render = GetScene().Render();
  const LookTargets targets = TargetsOf(look, rig.run->Stage());
  if (render.skyMaterial) {
    render.skyMaterial->SetColor("_Top", targets.skyTop);
    render.skyMaterial->SetColor("_Bottom", targets.skyBottom);
  }
  if (rig.cam.IsLive()) rig.cam->backgroundColor = targets.skyBottom;
  render.fogColor = targets.fog;
  UpdateFog();
  render.ambientMode = engine::AmbientMode::Trilight;
  render.ambientSky = targets.ambientSky;
  render.ambientEquator = targets.ambientEquator;
  render.ambientGround = targets.ambientGround;
  if (engine::Light* sun = rig.environmentSun.Get()) {
    sun->color = targets.sun;
    sun->GetNode().SetRotation(targets.sunRotation);
  }
}

void RunnerWorld::UpdateFog() {
  engine::RenderSettings& render = GetScene().Render();
  render.fog = true;
  render.fogEnd = std::max(48.0f, track.plan.speed * 2.3f + 8.0f);
  render.fogStart = render.fogEnd * 0.32f;
}

// Exponential, with a time constant of 1 / 0.45 s whatever the frame rate.
void RunnerWorld::BlendEnvironment(float dt) {
  if (flow.unseen) return;
  engine::RenderSettings& render = GetScene().Render();
  const LookTargets targets = TargetsOf(StageEnvironment::For(rig.run->Stage()), rig.run->Stage());
  const float a = 1.0f - std::exp(-0.45f * dt);
  const float f = std::clamp(a, 0.0f, 1.0f);

  // The sky is read back from its material, so the blend continues from
  // whatever the shared material holds.
  if (const engine::MaterialPtr& sky = render.skyMaterial) {
    sky->SetColor("_Top", Toward(sky->GetColor("_Top"), targets.skyTop, f));
    sky->SetColor("_Bottom", Toward(sky->GetColor("_Bottom"), targets.skyBottom, f));
  }
  render.fogColor = Toward(render.fogColor, targets.fog, f);
  render.ambientSky = Toward(render.ambientSky, targets.ambientSky, f);
  render.ambientEquator = Toward(render.ambientEquator, targets.ambientEquator, f);
  render.ambientGround = Toward(render.ambientGround, targets.ambientGround, f);
  if (engine::Light* sun = rig.environmentSun.Get()) {
    sun->color = Toward(sun->color, targets.sun, f);
    engine::Node& node = sun->GetNode();
    node.SetRotation(engine::Slerp(node.Rotation(), targets.sunRotation, a));
  }
}

}  // namespace qor
