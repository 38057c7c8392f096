/*
 * Reads one frame of a scene into a DrawList that a backend can draw without going back to
 * property names. Extract drives the rest: it clears the list, takes the camera, settings and
 * travel value, and builds the frustum, because lights, meshes, particles and lines are culled,
 * sorted or resolved against those. Mesh renderers become draws that are sorted, grouped into
 * batches and then partly merged; that order matters, since batches are index ranges into the
 * sorted draws. Particles and lines share one vertex list, and the image passes come last. The
 * Extractor keeps scratch lists and the record of vetted materials between frames.
 */
#include "render/extract.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/components/camera.h"
#include "engine/components/light.h"
#include "engine/components/line_renderer.h"
#include "engine/components/mesh_renderer.h"
#include "engine/components/particle_system.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "render/frustum.h"

namespace qor::render {
namespace {

using engine::BlendMode;
using engine::Material;
using engine::ShaderFamily;

constexpr std::string_view HueName = "_Hue";

// The properties each family reads; any other is named once in the log.
bool FamilyReads(ShaderFamily family, std::string_view name) {
  // These names pass for whatever family is asked about, because they are looked up before the
  // switch.
  static constexpr std::array<std::string_view, 3> Surface = {"_Color", "_Smoothness",
                                                              "_EmissionColor"};
  if (std::find(Surface.begin(), Surface.end(), name) != Surface.end()) return true;
  switch (family) {
    case ShaderFamily::Lit:
    case ShaderFamily::Unlit:
      return false;
    case ShaderFamily::LitHue:
      return name == HueName;
    case ShaderFamily::Transparent:
      return name == "_RimPower";
    case ShaderFamily::Glow:
      return name == "_Softness";
    case ShaderFamily::Ground:
      return name == "_BlendColor" || name == "_BlendStart" || name == "_BlendLength" ||
             name == "_BlendMargin" || name == "_TileSize";
    case ShaderFamily::Water:
      return name == "_FoamColor" || name == "_Shore" || name == "_WaveSpeed";
    case ShaderFamily::Sky:
      return name == "_Top" || name == "_Bottom";
    case ShaderFamily::ColorGrade:
      return name == "_Saturation" || name == "_Contrast" || name == "_Vignette";
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point here
  // when a family is added.
  return false;
}

// Overrides that hold nothing but "_Hue" are carried by the draw's hue, so
// such draws still merge; any other override makes the draw its own batch.
bool OnlyHue(const engine::MaterialProperties& overrides) {
  // Empty overrides also count as hue only; Extract asks Empty() first, and both answers leave the
  // draw without overrides of its own.
  if (!overrides.Colors().empty()) return false;
  return overrides.Floats().empty() ||
         (overrides.Floats().size() == 1 && overrides.Floats().begin()->first == HueName);
}

// Flat ground and water pieces lie edge to edge, each placed by a position of
// its own. Where those positions were reached by different sums (pieces
// moved a step at a time from different starting frames), neighbours miss
// each other by a thousandth or two and the sky shows through the crack as a
// thin light line. Drawn this much longer at each edge, they overlap instead;
// the overlap carries the same ground in the same place, so it cannot show.
constexpr float FlatGroundOverlap = 0.005f;  // units

// Grows a flat mesh along its local x and z so that each edge moves out by the overlap in world
// units, whatever the node's scale. With extents.x 5 and an x axis of length 2, reach is 10 and
// the factor is 10.005 / 10 = 1.0005. A mesh with any height is returned unchanged.
glm::mat4 OverlappingEdges(const glm::mat4& world, const engine::Bounds& local) {
  if (local.extents.y != 0.0f) return world;
  glm::vec3 grow(1.0f);
  for (const int axis : {0, 2}) {
    const float reach = local.extents[axis] * glm::length(glm::vec3(world[axis]));
    // An axis with no extent, or scaled to nothing, keeps the factor 1; dividing by its reach
    // would give infinity.
    if (reach > 0.0f) grow[axis] = (reach + FlatGroundOverlap) / reach;
  }
  // Read from the right: the bounds' centre goes to the origin, the mesh is scaled there and moved
  // back. Scaling about the mesh's own origin would shift a mesh whose bounds are off centre
  // instead of growing both sides alike.
  return world * glm::translate(glm::mat4(1.0f), local.center) * glm::scale(glm::mat4(1.0f), grow) *
         glm::translate(glm::mat4(1.0f), -local.center);
}

// Blended pieces are left out: where two of them overlapped, the strip would be blended twice and
// show.
bool LaidEdgeToEdge(ShaderFamily family, const Material& material) {
  return (family == ShaderFamily::Ground || family == ShaderFamily::Water) &&
         material.Blend() == BlendMode::Opaque;
}

// The family a surface is drawn with: its own, or Lit for one the renderer
// does not know (or one that is no surface).
ShaderFamily SurfaceFamily(const Material& material) {
  const std::optional<ShaderFamily> family = material.Family();
  if (!family || *family == ShaderFamily::Sky || *family == ShaderFamily::ColorGrade)
    return ShaderFamily::Lit;
  return *family;
}

// Hue is not compared, since each draw carries its own. A draw with overrides matches nothing, not
// even another with equal values, so it ends up in a batch of one.
bool SameBatch(const MeshDraw& a, const MeshDraw& b) {
  return a.mesh->get() == b.mesh->get() && a.material == b.material && a.overrides == nullptr &&
         b.overrides == nullptr && a.receiveShadows == b.receiveShadows;
}

// Opaque draws: by family (fewer program switches), then material, then
// mesh, each in the order it was made, and then the renderers' order. Where
// two surfaces lie at one depth the first drawn shows, so no key here is an
// address: the picture is the same in every process.
bool DrawOrder(const MeshDraw& a, const MeshDraw& b) {
  // Each field that SameBatch compares is a key here, which puts draws that can share a batch next
  // to each other. A new condition there needs a key here, or batches break up.
  if (a.family != b.family) return a.family < b.family;
  if (a.material != b.material) return a.material->Serial() < b.material->Serial();
  if (a.mesh->get() != b.mesh->get()) return (*a.mesh)->Serial() < (*b.mesh)->Serial();
  if (a.receiveShadows != b.receiveShadows) return a.receiveShadows < b.receiveShadows;
  // Draws with values of their own come after those that batch.
  const bool aOwn = a.overrides != nullptr;
  const bool bOwn = b.overrides != nullptr;
  if (aOwn != bOwn) return bOwn;
  // The order number is unique within a frame, so two different draws never compare equal and
  // std::sort has just one possible result.
  return a.order < b.order;
}

// Ties broken by the renderers' order, so the order is the same every frame
// and in every process (and no stable sort's buffer is allocated).
bool FarToNear(const MeshDraw& a, const MeshDraw& b) {
  // Pass compares by its enumerator order, which puts Transparent ahead of Additive whatever the
  // depths.
  if (a.pass != b.pass) return a.pass < b.pass;
  if (a.depth != b.depth) return a.depth > b.depth;
  return a.order < b.order;
}

bool GeneratedFarToNear(const GeneratedDraw& a, const GeneratedDraw& b) {
  if (a.pass != b.pass) return a.pass < b.pass;
  if (a.depth != b.depth) return a.depth > b.depth;
  // Runs without vertices are never added, so each run starts at a different vertex and this
  // settles any tie.
  return a.firstVertex < b.firstVertex;
}

// Walks the draws once and compares each with the first draw of the last batch, so only neighbours
// can join and the input must already be sorted. Draws A, A, B give the batches {0, 2} and {2, 1}.
// The batch list must come in empty, because an old last batch would be extended.
template <class Joins>
void FormBatches(const std::vector<MeshDraw>& draws, std::vector<Batch>& batches, Joins joins) {
  for (uint32_t i = 0; i < draws.size(); ++i) {
    if (!batches.empty() && joins(draws[batches.back().first], draws[i])) {
      ++batches.back().count;
    } else {
      batches.push_back({i, 1});
    }
  }
}

// Leaves drawDistance at its default; Extract sets it afterwards from the far clip and the fog.
CameraView ViewOf(const engine::Camera& camera) {
  const engine::Node& node = camera.GetNode();
  CameraView view;
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  view.viewProjection = view.projection * view.view;
  view.position = node.Position();
  view.forward = node.Forward();
  view.right = node.Right();
  view.up = node.Up();
  view.fieldOfView = camera.DrawnFieldOfView();
  view.nearClip = camera.nearClip;
  view.farClip = camera.farClip;
  view.aspect = camera.Aspect();
  view.background = camera.backgroundColor;
  view.clearToSky = camera.clear == engine::CameraClear::Sky;
  return view;
}

// Needs out.camera filled in already, as the point lights are sorted by their distance from its
// position.
void ExtractLights(const engine::Scene& scene, const Frustum& frustum, DrawList& out) {
  if (const engine::Light* sun = engine::FindFirstLight(scene, engine::LightType::Directional)) {
    out.sun.present = true;
    // Unit length matters later: ShadowFallsIn multiplies this direction by ShadowLength to get a
    // distance in units.
    out.sun.direction = glm::normalize(sun->GetNode().Forward());
    out.sun.color = sun->color;
    out.sun.intensity = sun->intensity;
    out.sun.shadows = sun->shadows != engine::LightShadows::None;
  }
  for (const engine::Light* light : scene.Registry().lights) {
    if (light->type != engine::LightType::Point || !light->IsActiveAndEnabled()) continue;
    if (light->range <= 0.0f || light->intensity <= 0.0f) continue;
    const glm::vec3 position = light->GetNode().Position();
    // The light's sphere is tested as the box round it, which can keep a light that just misses
    // the view but does not drop one that reaches it.
    if (!frustum.Intersects({position, glm::vec3(light->range)})) continue;
    out.pointLights.push_back({position, light->range, light->color, light->intensity});
  }
  const glm::vec3 eye = out.camera.position;
  // Squared distances give the same order as distances and save the square roots.
  std::sort(out.pointLights.begin(), out.pointLights.end(),
            [&eye](const PointLight& a, const PointLight& b) {
              return glm::dot(a.position - eye, a.position - eye) <
                     glm::dot(b.position - eye, b.position - eye);
            });
  // Cutting after the sort drops the farthest lights; cut before it, the list would lose whichever
  // came last in the registry.
  if (out.pointLights.size() > MaxPointLights) out.pointLights.resize(MaxPointLights);
}

// Two triangles of a quad a, b, c, d (in order round it) with their UVs.
void PushQuad(std::vector<GeneratedVertex>& out, const std::array<glm::vec3, 4>& corners,
              const std::array<glm::vec2, 4>& uvs, const std::array<engine::Color, 4>& colors) {
  // Six vertices a quad, with corners 0 and 2 repeated, since the list is drawn as plain triangles
  // without indices.
  for (const int i : {0, 1, 2, 0, 2, 3})
    out.push_back({corners[i], uvs[i], colors[i]});
}

// A property as the shader sees it: the renderer's override, else the
// material's value, else the scene's global value, else the fallback.
class Properties {
 public:
  // Keeps a reference and bare pointers, so it must not outlive the material, overrides or
  // settings it was given. Null overrides or settings simply drop that step of the search.
  Properties(const engine::Material& material, const engine::MaterialProperties* overrides,
             const engine::RenderSettings* settings)
      : material_(material), overrides_(overrides), settings_(settings) {}

  // Gives nothing when no level holds the name, which lets a caller tell an unset colour from one
  // set to the default.
  std::optional<engine::Color> FindColor(const std::string& name) const {
    if (overrides_ != nullptr) {
      if (auto value = overrides_->FindColor(name)) return value;
    }
    if (auto value = material_.Properties().FindColor(name)) return value;
    if (settings_ != nullptr) {
      const auto found = settings_->globalColors.find(name);
      if (found != settings_->globalColors.end()) return found->second;
    }
    return std::nullopt;
  }
  engine::Color GetColor(const std::string& name, engine::Color fallback) const {
    return FindColor(name).value_or(fallback);
  }
  float GetFloat(const std::string& name, float fallback) const {
    if (overrides_ != nullptr) {
      if (auto value = overrides_->FindFloat(name)) return *value;
    }
    if (auto value = material_.Properties().FindFloat(name)) return *value;
    if (settings_ != nullptr) {
      const auto found = settings_->globalFloats.find(name);
      if (found != settings_->globalFloats.end()) return found->second;
    }
    return fallback;
  }

 private:
  const engine::Material& material_;
  const engine::MaterialProperties* overrides_;
  const engine::RenderSettings* settings_;
};

// What the surface's shader family reads of it.
SurfaceValues ResolveSurface(const engine::Material& material,
                             const engine::MaterialProperties* overrides, const DrawList& list) {
  // The list's settings and travel must be set before this is called, or the scene's global values
  // would be missed.
  const Properties values(material, overrides, list.settings);
  SurfaceValues out;
  out.color = values.GetColor(engine::Material::MainColorName, {1, 1, 1, 1});
  // Without the keyword the emission stays black even if the material or an override sets the
  // colour.
  if (material.IsKeywordEnabled(engine::EmissionKeyword)) {
    out.emission = values.GetColor("_EmissionColor", {0, 0, 0, 1});
  }
  out.smoothness = values.GetFloat("_Smoothness", 0.15f);
  // Fields that belong to another family keep the defaults of SurfaceValues.
  switch (SurfaceFamily(material)) {
    case ShaderFamily::Transparent:
      out.rimPower = values.GetFloat("_RimPower", 2.0f);
      break;
    case ShaderFamily::Glow:
      out.softness = values.GetFloat("_Softness", 0.8f);
      break;
    case ShaderFamily::Ground: {
      // Being set is what turns blending on, not the value: a black blend colour still blends.
      if (const std::optional<engine::Color> blend = values.FindColor("_BlendColor")) {
        out.blends = true;
        out.blendColor = *blend;
      }
      out.blendStart = values.GetFloat("_BlendStart", 0.0f);
      out.blendLength = values.GetFloat("_BlendLength", 36.0f);
      out.blendMargin = values.GetFloat("_BlendMargin", 0.0f);
      out.travel = values.GetFloat("_QorTravel", list.travel);
      out.tileSize = values.GetFloat("_TileSize", 0.0f);
      break;
    }
    case ShaderFamily::Water:
      out.foamColor = values.GetColor("_FoamColor", {1, 1, 1, 1});
      out.shore = values.GetFloat("_Shore", 9.625f);
      out.waveSpeed = values.GetFloat("_WaveSpeed", 0.6f);
      out.travel = values.GetFloat("_QorTravel", list.travel);
      break;
    default:
      break;
  }
  return out;
}

// Turns each particle into a quad spanned by the camera's right and up axes, so it faces the view.
// The system's box is known only once its particles have been walked, so the vertices are written
// first and taken back if the box is out of view.
void ExtractParticles(const engine::Scene& scene, const Frustum& frustum, DrawList& out) {
  const CameraView& cam = out.camera;
  for (const engine::ParticleSystem* system : scene.Registry().particleSystems) {
    if (!system->IsActiveAndEnabled() || system->Particles().empty()) continue;
    const engine::Material* material = system->settings.material.get();
    // A material no longer live is treated as none, so the system still draws, as an additive
    // glow.
    if (material != nullptr && !material->IsLive()) material = nullptr;
    GeneratedDraw draw;
    draw.material = material;
    if (material != nullptr) draw.values = ResolveSurface(*material, nullptr, out);
    draw.family = material != nullptr ? SurfaceFamily(*material) : ShaderFamily::Glow;
    draw.pass = material != nullptr ? PassOf(*material) : Pass::Additive;
    draw.firstVertex = static_cast<uint32_t>(out.generatedVertices.size());
    // Starts the box at a particle; starting at the world's origin would stretch it to there and
    // spoil the culling.
    engine::Bounds box{system->Particles().front().position, glm::vec3(0.0f)};
    for (const engine::Particle& particle : system->Particles()) {
      const float half = particle.size * 0.5f;
      const glm::vec3 r = cam.right * half;
      const glm::vec3 u = cam.up * half;
      const glm::vec3 p = particle.position;
      const engine::Color c = particle.color;
      PushQuad(out.generatedVertices, {p - r - u, p + r - u, p + r + u, p - r + u},
               {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}, {c, c, c, c});
      box.Encapsulate(engine::Bounds{p, glm::vec3(half)});
    }
    draw.vertexCount = static_cast<uint32_t>(out.generatedVertices.size()) - draw.firstVertex;
    if (!frustum.Intersects(box)) {
      // Taking the vertices back leaves the next system's run starting where this one did, without
      // a gap of unused vertices.
      out.generatedVertices.resize(draw.firstVertex);
      continue;
    }
    draw.depth = glm::dot(box.center - cam.position, cam.forward);
    out.generated.push_back(draw);
  }
}

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// A line strip as a ribbon turned toward the camera, one quad a segment; the
// ribbon's v runs across it (0 one edge, 1 the other) for a soft edge.
void ExtractLines(const engine::Scene& scene, const Frustum& frustum, DrawList& out) {
  const CameraView& cam = out.camera;
  for (const engine::LineRenderer* line : scene.Registry().lineRenderers) {
    if (!line->IsActiveAndEnabled() || line->points.size() < 2) continue;
    const engine::Material* material = line->material.get();
    if (material != nullptr && !material->IsLive()) material = nullptr;
    const size_t segments = line->SegmentCount();
    const size_t count = line->points.size();
    GeneratedDraw draw;
    draw.material = material;
    if (material != nullptr) draw.values = ResolveSurface(*material, nullptr, out);
    draw.family = material != nullptr ? SurfaceFamily(*material) : ShaderFamily::Glow;
    draw.pass = material != nullptr ? PassOf(*material) : Pass::Additive;
    draw.firstVertex = static_cast<uint32_t>(out.generatedVertices.size());
    engine::Bounds box{line->WorldPoint(0), glm::vec3(0.0f)};
    const float steps = static_cast<float>(std::max<size_t>(segments, 1));
    for (size_t s = 0; s < segments; ++s) {
      const glm::vec3 a = line->WorldPoint(s);
      // When there are as many segments as points, the remainder brings the last segment back to
      // point 0 and closes the loop.
      const glm::vec3 b = line->WorldPoint((s + 1) % count);
      // Width and colour run by segment number, not by length along the line. With 4 segments and
      // a width going from 1 to 0, segment 1 has ta 0.25 and tb 0.5, so its half widths are 0.375
      // and 0.25.
      const float ta = static_cast<float>(s) / steps;
      const float tb = static_cast<float>(s + 1) / steps;
      const float wa = (line->startWidth + (line->endWidth - line->startWidth) * ta) * 0.5f;
      const float wb = (line->startWidth + (line->endWidth - line->startWidth) * tb) * 0.5f;
      // The cross product is at right angles both to the segment and to the line from its middle
      // to the camera, which makes the ribbon's flat side face the eye.
      glm::vec3 side = glm::cross(b - a, cam.position - (a + b) * 0.5f);
      const float length = glm::length(side);
      // The product vanishes when the two points coincide or the camera lies in line with the
      // segment. Such a segment has no side to widen toward, and dividing by its length would give
      // invalid positions.
      if (length < 1e-8f) continue;
      side /= length;
      const engine::Color ca = Mix(line->startColor, line->endColor, ta);
      const engine::Color cb = Mix(line->startColor, line->endColor, tb);
      PushQuad(out.generatedVertices, {a - side * wa, b - side * wb, b + side * wb, a + side * wa},
               {glm::vec2(0.5f, 0), glm::vec2(0.5f, 0), glm::vec2(0.5f, 1), glm::vec2(0.5f, 1)},
               {ca, cb, cb, ca});
      box.Encapsulate(a);
      box.Encapsulate(b);
    }
    draw.vertexCount = static_cast<uint32_t>(out.generatedVertices.size()) - draw.firstVertex;
    // No vertices means that no segment could be widened; an empty run would cost a draw call for
    // nothing.
    if (draw.vertexCount == 0 || !frustum.Intersects(box)) {
      out.generatedVertices.resize(draw.firstVertex);
      continue;
    }
    draw.depth = glm::dot(box.center - cam.position, cam.forward);
    out.generated.push_back(draw);
  }
}

// Whether a caster's shadow, followed from it along the light, can fall in
// the volume: the segment from the caster's centre comes within the volume's
// radius plus the caster's own.
bool ShadowFallsIn(const ShadowVolume& volume, const glm::vec3& light, const glm::vec3& centre,
                   float reach) {
  const glm::vec3 end = centre + light * ShadowLength;
  const glm::vec3 along = end - centre;
  // The place along the segment nearest the volume's centre, held to 0..1 so that a caster past
  // the volume is judged by its own position. Under a light pointing straight down, a caster 15
  // units to the side misses a volume of radius 10 if its own reach is 4, since 15 is more than
  // 14.
  const float t =
      std::clamp(glm::dot(volume.centre - centre, along) / glm::dot(along, along), 0.0f, 1.0f);
  const glm::vec3 nearest = centre + along * t;
  const float limit = volume.radius + reach;
  return glm::dot(volume.centre - nearest, volume.centre - nearest) < limit * limit;
}

// Testing the first draw is enough: SameBatch gave the others the same mesh and material and no
// overrides. A mesh with many copies stays instanced, and so does LitHue, whose draws differ by
// hue.
bool Mergeable(const MeshDraw& first, const Batch& batch) {
  return first.overrides == nullptr && batch.count <= MergeMaxCopies &&
         (*first.mesh)->VertexCount() <= MergeMaxVertices && first.family != ShaderFamily::LitHue;
}

bool SameMaterial(const MeshDraw& a, const MeshDraw& b) {
  return a.material == b.material && a.receiveShadows == b.receiveShadows;
}

}  // namespace

// Takes the four corners of the view at the near clip and four at the reach, averages them for the
// centre and uses the farthest for the radius. With a 90 degree view, aspect 1, near clip 1 and
// reach 9, the centre is 5 units ahead and the far corners are about 13.3 from it, so the radius
// becomes 14.
ShadowVolume ShadowVolumeOf(const CameraView& cam, float reach) {
  // The clamp keeps the half angle under 90 degrees, where the tangent runs off to infinity and
  // then turns negative.
  const float tanHalf = std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  std::array<glm::vec3, 8> corners;
  size_t n = 0;
  for (const float d : {cam.nearClip, reach}) {
    const glm::vec3 middle = cam.position + cam.forward * d;
    const glm::vec3 up = cam.up * (d * tanHalf);
    const glm::vec3 right = cam.right * (d * tanHalf * cam.aspect);
    for (const float sx : {-1.0f, 1.0f})
      for (const float sy : {-1.0f, 1.0f})
        corners[n++] = middle + right * sx + up * sy;
  }
  ShadowVolume volume;
  volume.on = true;
  volume.reach = reach;
  for (const glm::vec3& c : corners)
    volume.centre += c / 8.0f;
  for (const glm::vec3& c : corners)
    volume.radius = std::max(volume.radius, glm::length(c - volume.centre));
  // Whole units, so that the sun's map keeps its scale as the view turns.
  volume.radius = std::ceil(volume.radius);
  return volume;
}

// Three batches, two blended draws, one generated run, some casters, a sky and no image pass come
// to 3 + 2 + 1 + 1 + 1 + 1 = 9.
size_t DrawCallCount(const DrawList& list) {
  if (!list.hasCamera) return 0;
  return list.opaqueBatches.size() + list.blended.size() + list.generated.size() +
         (list.shadowCasters.empty() ? 0 : 1) + (list.sky != nullptr ? 1 : 0) +
         std::max<size_t>(list.imagePasses.size(), 1);
}

// Within each material, the batches of small meshes become one merged batch,
// placed after that material's instanced batches.
void Extractor::MergeSmallMeshes(DrawList& out) {
  // Rebuilds both lists in the scratch pair, since merged draws have to be moved next to each
  // other. It relies on the draws being sorted and batched already, so that one material's batches
  // are neighbours.
  scratchDraws_.clear();
  scratchBatches_.clear();
  const std::vector<Batch>& batches = out.opaqueBatches;
  for (size_t group = 0; group < batches.size();) {
    size_t end = group + 1;
    while (end < batches.size() &&
           SameMaterial(out.opaque[batches[group].first], out.opaque[batches[end].first]))
      ++end;
    // A lone small batch gains nothing from merging, so at least two are needed. If a material has
    // batches of 3 small, 10 large and 2 small copies, the result is the large batch of 10
    // followed by one merged batch of 5.
    size_t small = 0;
    for (size_t b = group; b < end; ++b)
      small += Mergeable(out.opaque[batches[b].first], batches[b]) ? 1 : 0;
    const auto copy = [&](const Batch& batch, bool merged) {
      // Opens a new batch unless this one is to be merged and the last one is a merged batch of
      // the same material. The new batch starts with a count of 0, which the lines below then
      // raise.
      if (!merged || scratchBatches_.empty() || !scratchBatches_.back().merged ||
          !SameMaterial(scratchDraws_[scratchBatches_.back().first], out.opaque[batch.first])) {
        scratchBatches_.push_back({static_cast<uint32_t>(scratchDraws_.size()), 0, merged});
      }
      for (uint32_t i = 0; i < batch.count; ++i)
        scratchDraws_.push_back(out.opaque[batch.first + i]);
      scratchBatches_.back().count += batch.count;
    };
    // Two walks with the same test: batches that stay as they are go first, and the small ones
    // follow in one unbroken run, as a batch must be.
    for (size_t b = group; b < end; ++b) {
      const bool merge = small >= 2 && Mergeable(out.opaque[batches[b].first], batches[b]);
      if (!merge) copy(batches[b], false);
    }
    for (size_t b = group; b < end; ++b) {
      const bool merge = small >= 2 && Mergeable(out.opaque[batches[b].first], batches[b]);
      if (merge) copy(batches[b], true);
    }
    group = end;
  }
  // Both lists are swapped together because the batches index into the draws. The old storage
  // becomes the next call's scratch, so its capacity is kept.
  out.opaque.swap(scratchDraws_);
  out.opaqueBatches.swap(scratchBatches_);
}

Pass PassOf(const engine::Material& material) {
  switch (material.Blend()) {
    case BlendMode::Opaque:
      return Pass::Opaque;
    case BlendMode::AlphaBlend:
      return Pass::Transparent;
    case BlendMode::Additive:
      return Pass::Additive;
  }
  return Pass::Opaque;
}

// The output size and the two sky colours are left alone: Extract writes them again once it has a
// camera or a sky, and without those they mean nothing.
void DrawList::Clear() {
  hasCamera = false;
  camera = {};
  sun = {};
  pointLights.clear();
  settings = nullptr;
  sky = nullptr;
  travel = 0.0f;
  time = 0.0f;
  opaque.clear();
  opaqueBatches.clear();
  blended.clear();
  shadow = {};
  shadowCasters.clear();
  generatedVertices.clear();
  generated.clear();
  imagePasses.clear();
}

// The pointer must not be null. A material is looked at once in its life, so properties it gains
// after its first draw are not checked.
void Extractor::NoteMaterial(const engine::MaterialPtr& pointer) {
  const engine::Material& material = *pointer;
  if (vetted_.Recorded(pointer)) return;  // this very material, still alive
  const auto name = [this](std::string text) {
    // The set holds whole messages, so two materials with the same name and the same problem give
    // one line in the log.
    if (named_.insert(text).second) engine::LogWarning(text);
  };
  const std::optional<ShaderFamily> family = material.Family();
  if (!family) {
    name("Renderer: unknown shader \"" + material.ShaderName() + "\" of material \"" +
         material.Name() + "\", drawn lit in its main colour");
    // Without a family there is no list of readable properties to check against.
    return;
  }
  const auto check = [&](const std::string& property) {
    if (!FamilyReads(*family, property))
      name("Renderer: shader \"" + material.ShaderName() + "\" does not read \"" + property +
           "\" (material \"" + material.Name() + "\")");
  };
  for (const auto& entry : material.Properties().Colors())
    check(entry.first);
  for (const auto& entry : material.Properties().Floats())
    check(entry.first);
}

void Extractor::Extract(const engine::Scene& scene, DrawList& out) {
  // Done before the camera is looked for, so that a scene without one leaves an empty list and not
  // the last frame's draws.
  out.Clear();
  const engine::Camera* camera = scene.MainCamera();
  if (camera == nullptr) return;
  out.hasCamera = true;
  out.camera = ViewOf(*camera);
  out.renderWidth = scene.GetDisplay().ScreenWidth();
  out.renderHeight = scene.GetDisplay().ScreenHeight();
  out.settings = &scene.Render();
  out.travel = scene.Render().GetGlobalFloat("_QorTravel");
  out.time = static_cast<float>(scene.Clock().Time());

  const engine::RenderSettings& settings = scene.Render();
  const engine::Material* sky = settings.skyMaterial.get();
  if (out.camera.clearToSky && sky != nullptr && sky->IsLive() &&
      sky->Family() == ShaderFamily::Sky) {
    out.sky = sky;
    out.skyTop = sky->GetColor("_Top");
    out.skyBottom = sky->GetColor("_Bottom");
  }
  CameraView& cam = out.camera;
  // Fog hides what lies past its end, so nothing beyond it needs drawing. With near 0.3 and far
  // 1000, a fog end of 120 gives 120, a fog end of 0 gives 0.3, and fog switched off gives 1000.
  cam.drawDistance =
      settings.fog ? std::min(cam.farClip, std::max(settings.fogEnd, cam.nearClip)) : cam.farClip;
  Frustum frustum = Frustum::FromViewProjection(cam.viewProjection);
  // Only the culling is shortened; the projection still runs to the far clip.
  if (cam.drawDistance < cam.farClip) frustum.SetFar(cam.position, cam.forward, cam.drawDistance);

  ExtractLights(scene, frustum, out);

  // A shadow distance inside the near clip would turn the volume's two ends round, so shadows are
  // off then.
  const bool shadows = out.sun.present && out.sun.shadows && settings.shadowDistance > cam.nearClip;
  if (shadows)
    out.shadow = ShadowVolumeOf(cam, std::min(settings.shadowDistance, cam.drawDistance));
  uint32_t order = 0;
  for (const engine::MeshRenderer* renderer : scene.Registry().meshRenderers) {
    // Counted before any renderer is skipped, so hiding one does not renumber those after it and
    // ties keep breaking the same way.
    ++order;
    if (!renderer->IsActiveAndEnabled() || !engine::IsLive(renderer->mesh)) continue;
    if (renderer->mesh->TriangleCount() == 0 || renderer->materials.empty()) continue;
    const engine::MaterialPtr& shared = renderer->materials.front();
    const engine::Material* material = shared.get();
    if (material == nullptr || !material->IsLive()) continue;

    const engine::Bounds box = renderer->WorldBounds();
    const bool visible = frustum.Intersects(box);
    // Half the box's diagonal, the radius of a sphere round it: extents of 3, 4 and 0 give 5.
    const float reach = glm::length(box.extents);
    const bool casts = shadows && renderer->castShadows && material->Blend() == BlendMode::Opaque &&
                       ShadowFallsIn(out.shadow, out.sun.direction, box.center, reach);
    // A caster out of view is kept, since its shadow may still fall on something in view.
    if (!visible && !casts) continue;

    NoteMaterial(shared);
    MeshDraw draw;
    draw.mesh = &renderer->mesh;
    draw.material = material;
    draw.world = renderer->GetNode().LocalToWorld();
    draw.depth = glm::dot(box.center - cam.position, cam.forward);
    draw.pass = PassOf(*material);
    draw.family = SurfaceFamily(*material);
    draw.receiveShadows = renderer->receiveShadows;
    draw.order = order;
    // Only the drawn matrix is stretched; culling, depth and the shadow test used the true bounds
    // above.
    if (LaidEdgeToEdge(draw.family, *material))
      draw.world = OverlappingEdges(draw.world, renderer->mesh->GetBounds());
    const engine::MaterialProperties& overrides = renderer->propertyOverrides;
    draw.hue = overrides.FindFloat(std::string(HueName)).value_or(material->GetFloat("_Hue"));
    // Hue-only overrides are dropped here because the line above has already put their value in
    // the draw. The surface values are then resolved from draw.overrides, so both agree on which
    // overrides count.
    if (!overrides.Empty() && !OnlyHue(overrides)) draw.overrides = &overrides;
    draw.values = ResolveSurface(*material, draw.overrides, out);

    // A draw that is both visible and a caster is copied into both lists, and later sorting and
    // merging touch only the opaque one.
    if (casts) out.shadowCasters.push_back(draw);
    if (!visible) continue;
    if (draw.pass == Pass::Opaque) {
      out.opaque.push_back(draw);
    } else {
      out.blended.push_back(draw);
    }
  }
  // The sort must precede the batching, and merging must come last: it moves draws, which would
  // make batches formed earlier point at the wrong ones if it did not rewrite them too.
  std::sort(out.opaque.begin(), out.opaque.end(), DrawOrder);
  FormBatches(out.opaque, out.opaqueBatches, SameBatch);
  MergeSmallMeshes(out);
  std::sort(out.blended.begin(), out.blended.end(), FarToNear);

  ExtractParticles(scene, frustum, out);
  ExtractLines(scene, frustum, out);
  // Only the runs are reordered. The vertices stay put, so each run's first vertex still holds.
  std::sort(out.generated.begin(), out.generated.end(), GeneratedFarToNear);

  for (const engine::ImagePass& pass : camera->ImagePasses()) {
    // A pass is dropped when the component that added it is gone or disabled, and the others keep
    // their order.
    const engine::Component* owner = pass.owner.Get();
    if (owner == nullptr || !owner->IsActiveAndEnabled()) continue;
    ImagePass drawn;
    // Any other material, or one no longer live, leaves the pass as an unchanged copy that is
    // still added. The grade is read without overrides or settings, so a global value of the same
    // name cannot change it.
    if (engine::IsLive(pass.material) && pass.material->Family() == ShaderFamily::ColorGrade) {
      // A grade without a value leaves that part of the image as it is.
      const Properties values(*pass.material, nullptr, nullptr);
      drawn = {true, values.GetFloat("_Saturation", 1.0f), values.GetFloat("_Contrast", 1.0f),
               values.GetFloat("_Vignette", 0.0f)};
    }
    out.imagePasses.push_back(drawn);
  }
}

}  // namespace qor::render
