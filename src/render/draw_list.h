#pragma once
// What one frame draws, read out of the scene by the extract step and handed
// to a backend: the camera, the lights, the scene-wide look, the visible
// meshes sorted into passes (opaque ones merged into instanced batches), the
// shadow casters, and particles and lines as generated camera-facing
// geometry. It holds plain values and non-owning pointers into the scene that
// stay valid until the scene's next frame. Its lists keep their capacity from
// frame to frame, so a steady frame allocates nothing.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/material_properties.h"
#include "engine/assets/mesh.h"
#include "engine/core/color.h"
#include "engine/scene/render_settings.h"

namespace qor::render {

// The order surfaces are drawn in: opaque first, then blended far to near,
// then additive glow.
enum class Pass { Opaque, Transparent, Additive };

struct CameraView {
  glm::mat4 view{1.0f};        // world to camera, left-handed, +z ahead
  glm::mat4 projection{1.0f};  // camera to clip, depth -1..1
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};  // world
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float fieldOfView = 60.0f;     // vertical, degrees
  float nearClip = 0.3f;         // units
  float farClip = 1000.0f;       // units
  float aspect = 1.0f;           // width over height
  float drawDistance = 1000.0f;  // units: the far clip, or the fog's end when nearer
  engine::Color background{0, 0, 0, 1};
  bool clearToSky = true;  // draw the sky material behind everything
};

struct SunLight {
  bool present = false;
  glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, unit
  engine::Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  bool shadows = false;  // casts shadows (soft)
};

struct PointLight {
  glm::vec3 position{0.0f};  // world
  float range = 10.0f;       // units
  engine::Color color{1, 1, 1, 1};
  float intensity = 1.0f;
};

// A surface material's values as its shader reads them, resolved in the
// extract step (the renderer's overrides, else the material's value, else
// the scene's global value, else the default), so that a backend reads
// fields, not property names. Each shader family reads its own few.
struct SurfaceValues {
  engine::Color color{1, 1, 1, 1};     // "_Color"
  engine::Color emission{0, 0, 0, 1};  // "_EmissionColor"; black without the emission keyword
  float smoothness = 0.15f;            // "_Smoothness"
  float rimPower = 2.0f;               // "_RimPower": transparent
  float softness = 0.8f;               // "_Softness": glow
  bool blends = false;                 // "_BlendColor" is set: ground
  engine::Color blendColor{0, 0, 0, 1};
  float blendStart = 0.0f;   // "_BlendStart": ground
  float blendLength = 36.0f; // "_BlendLength": ground
  float blendMargin = 0.0f;  // "_BlendMargin": ground
  float tileSize = 0.0f;     // "_TileSize": ground
  float travel = 0.0f;       // "_QorTravel", else the list's travel: ground, water
  engine::Color foamColor{1, 1, 1, 1};  // "_FoamColor": water
  float shore = 9.625f;                 // "_Shore": water
  float waveSpeed = 0.6f;               // "_WaveSpeed": water
};

// The camera's full-screen pass: a colour grade with its values, or an
// unchanged copy.
struct ImagePass {
  bool grade = false;
  float saturation = 1.0f;  // "_Saturation"
  float contrast = 1.0f;    // "_Contrast"
  float vignette = 0.0f;    // "_Vignette"
};

// One mesh renderer's draw.
struct MeshDraw {
  const engine::MeshPtr* mesh = nullptr;       // the renderer's mesh, live
  const engine::Material* material = nullptr;  // its first material, live
  const engine::MaterialProperties* overrides =
      nullptr;  // the renderer's own values; null when none
  glm::mat4 world{1.0f};
  float depth = 0.0f;  // units ahead of the camera (the centre of its bounds)
  float hue = 0.0f;    // "_Hue", from the overrides or the material
  // The family it is drawn with: the material's, or Lit for a shader the
  // renderer does not know or one that draws no surface (sky, grade).
  engine::ShaderFamily family = engine::ShaderFamily::Lit;
  Pass pass = Pass::Opaque;
  bool receiveShadows = true;
  // Its renderer's place among the scene's renderers, which follows the
  // order they were made in: a tie that no drawn value breaks is broken by
  // it, so the picture never depends on where things sit in memory.
  uint32_t order = 0;
  SurfaceValues values;  // the material's, with the overrides
};

// Consecutive draws of one list drawn with one call: either copies of one
// mesh (instanced), or small meshes of one material moved into world space
// together (merged).
struct Batch {
  uint32_t first = 0;   // index of the first draw
  uint32_t count = 0;   // draws in the batch
  bool merged = false;  // different meshes, one material
};

// The sphere round the part of the view that gets the sun's shadows.
struct ShadowVolume {
  bool on = false;
  glm::vec3 centre{0.0f};
  float radius = 0.0f;  // units
  float reach = 0.0f;   // units from the camera where shadows end
};

// A vertex of generated geometry (particles, lines), in world space.
struct GeneratedVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};  // 0..1 across the quad or ribbon, for a soft edge
  engine::Color color{1, 1, 1, 1};
};

// A run of generated triangles drawn with one material.
struct GeneratedDraw {
  const engine::Material* material = nullptr;                // live; null draws as a soft glow
  engine::ShaderFamily family = engine::ShaderFamily::Glow;  // as MeshDraw's; Glow without material
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;  // three a triangle
  float depth = 0.0f;        // units ahead of the camera, for sorting
  Pass pass = Pass::Additive;
  SurfaceValues values;  // the material's; unused without one
};

struct DrawList {
  bool hasCamera = false;  // false: nothing can be drawn (no enabled camera)
  CameraView camera;
  int renderWidth = 1;  // pixels the scene is drawn at, before scaling to the output
  int renderHeight = 1;

  SunLight sun;
  std::vector<PointLight> pointLights;  // lights that reach the view, nearest first

  const engine::RenderSettings* settings = nullptr;  // fog, ambient, sky, globals
  // The sky drawn behind everything: the settings' sky material when the
  // camera clears to the sky and it is a live sky; else null (the
  // background colour alone).
  const engine::Material* sky = nullptr;
  engine::Color skyTop{0, 0, 0, 1};     // the sky's "_Top" and "_Bottom", when it has one
  engine::Color skyBottom{0, 0, 0, 1};
  float travel = 0.0f;  // the global "_QorTravel"
  float time = 0.0f;    // seconds of scaled game time

  std::vector<MeshDraw> opaque;  // sorted by material then mesh
  std::vector<Batch> opaqueBatches;
  std::vector<MeshDraw> blended;  // transparent far to near, then additive far to near
  ShadowVolume shadow;
  std::vector<MeshDraw> shadowCasters;  // opaque casters whose shadow can fall in the volume

  std::vector<GeneratedVertex> generatedVertices;
  std::vector<GeneratedDraw> generated;  // particles and lines, far to near

  // The camera's full-screen passes, in order.
  std::vector<ImagePass> imagePasses;

  void Clear();
};

// The draw calls a backend makes for the list: a call a batch, blended draw
// and generated run, one for all shadow casters, the sky, and the image
// passes (at least the copy to the output).
size_t DrawCallCount(const DrawList& list);

}  // namespace qor::render
