/*
 * Draws a frame from a DrawList: the sun's depth map, the scene, the image passes, and last the
 * overlay at output size. Render fills the state's own list from a scene and passes it to Submit,
 * which also takes a list made elsewhere and copies it in. State holds the GL objects, programs
 * and per-frame buffers; DrawFrame fills those buffers first because the draw methods just index
 * into them. GL state carries over from one method to the next, so the order of calls matters. The
 * GL context has to be current throughout.
 */
#include "render/gl/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "render/extract.h"
#include "render/gl/gl_fragment_counter.h"
#include "render/gl/gl_frame_stores.h"
#include "render/gl/gl_merged_geometry.h"
#include "render/gl/gl_mesh_cache.h"
#include "render/gl/gl_program.h"
#include "render/gl/gl_shaders.h"
#include "render/gl/gl_targets.h"
#include "render/shadow_map_size.h"
#include "render/gl/gl_abandon.h"

namespace qor::render::gl {
namespace {

using engine::Color;
using engine::Material;
using engine::ShaderFamily;
using Clock = std::chrono::steady_clock;

// The program arrays are indexed by the enum's value, so ColorGrade has to keep the highest one; a
// family added after it would index past their end.
constexpr int FamilyCount = static_cast<int>(ShaderFamily::ColorGrade) + 1;
// The shadow map and the image passes' source have separate units, so binding one does not
// displace the other.
constexpr GLint ShadowUnit = 1;
constexpr GLint ImageUnit = 0;
constexpr float HaloPull = 0.3f;  // units glowing surfaces are drawn toward the camera

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Material colours are authored in sRGB; lighting works in linear light.
glm::vec3 Linear(const Color& c) {
  // The sRGB curve itself, the inverse of what the image passes encode with.
  const auto decode = [](float v) {
    // Negative input becomes black. Values above 1 pass through undiminished, so a colour can be
    // brighter than white.
    v = std::max(v, 0.0f);
    // The curve is straight near black and a power above that: 0.5 decodes to about 0.214.
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return {decode(c.r), decode(c.g), decode(c.b)};
}

// Takes the channels as linear light already; PrepareSurface uses it for the ambient colours.
glm::vec3 Level(const Color& c) {
  return {c.r, c.g, c.b};
}

// Alpha is coverage, not light, so it is not decoded.
glm::vec4 LinearWithAlpha(const Color& c) {
  return glm::vec4(Linear(c), c.a);
}

// Uniform locations of a surface program, looked up once.
struct SurfaceProgram {
  std::unique_ptr<Program> program;
  // A family's shader uses some of these uniforms and the rest stay at -1. GL ignores a value set
  // at -1, which lets PrepareSurface and SetMaterial serve all families without asking which
  // uniforms exist.
  GLint viewProjection = -1, shadowMatrix = -1, cameraPosition = -1, time = -1;
  GLint toSun = -1, sunColor = -1, ambientSky = -1, ambientEquator = -1, ambientGround = -1;
  GLint fog = -1, fogColor = -1, pointCount = -1, pointPositionRange = -1, pointColor = -1;
  GLint shadowMap = -1, shadow = -1;
  GLint color = -1, emission = -1, smoothness = -1, receiveShadows = -1;
  GLint rimPower = -1, softness = -1, blendColor = -1, blend = -1, tileSize = -1;
  GLint foamColor = -1, shore = -1, waveSpeed = -1, travel = -1, pull = -1;
  uint64_t frame = 0;  // the frame whose scene-wide values it holds

  // Reads the names through the member, since the parameter is empty once moved from. The frame
  // number starts at 0 and Submit counts up before it draws, so a new program is always given the
  // scene's values on first use.
  explicit SurfaceProgram(std::unique_ptr<Program> linked) : program(std::move(linked)) {
    Program& p = *program;
    viewProjection = p.Uniform("u_viewProjection");
    shadowMatrix = p.Uniform("u_shadowMatrix");
    cameraPosition = p.Uniform("u_cameraPosition");
    time = p.Uniform("u_time");
    toSun = p.Uniform("u_toSun");
    sunColor = p.Uniform("u_sunColor");
    ambientSky = p.Uniform("u_ambientSky");
    ambientEquator = p.Uniform("u_ambientEquator");
    ambientGround = p.Uniform("u_ambientGround");
    fog = p.Uniform("u_fog");
    fogColor = p.Uniform("u_fogColor");
    pointCount = p.Uniform("u_pointCount");
    // For an array the plain name gives the location of its first element, from which glUniform4fv
    // fills the rest.
    pointPositionRange = p.Uniform("u_pointPositionRange");
    pointColor = p.Uniform("u_pointColor");
    shadowMap = p.Uniform("u_shadowMap");
    shadow = p.Uniform("u_shadow");
    color = p.Uniform("u_color");
    emission = p.Uniform("u_emission");
    smoothness = p.Uniform("u_smoothness");
    receiveShadows = p.Uniform("u_receiveShadows");
    rimPower = p.Uniform("u_rimPower");
    softness = p.Uniform("u_softness");
    blendColor = p.Uniform("u_blendColor");
    blend = p.Uniform("u_blend");
    tileSize = p.Uniform("u_tileSize");
    foamColor = p.Uniform("u_foamColor");
    shore = p.Uniform("u_shore");
    waveSpeed = p.Uniform("u_waveSpeed");
    travel = p.Uniform("u_travel");
    pull = p.Uniform("u_pull");
  }
};

// A draw without a material is culled like an ordinary one; culling goes off only when the
// material asks for it.
void ApplyCulling(const Material* material) {
  if (material != nullptr && material->Culling() == engine::CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
}

// Sets blending and depth writes together for one draw, replacing whatever the previous draw left.
void ApplyBlend(Pass pass, const Material* material) {
  switch (pass) {
    case Pass::Opaque:
      glDisable(GL_BLEND);
      break;
    case Pass::Transparent:
      glEnable(GL_BLEND);
      // Colour is weighted by the source's alpha, but alpha itself is added at full weight, so a
      // target that is opaque stays so: 0.5 drawn over 1 gives 0.5 + 1 * 0.5 = 1.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Pass::Additive:
      glEnable(GL_BLEND);
      // Adds the shader's colour unscaled; the glow shader has multiplied its alpha in beforehand.
      glBlendFunc(GL_ONE, GL_ONE);
      break;
  }
  // No material means no depth writes, which DrawGenerated relies on when it passes null. The mask
  // stays in force after the draw and also holds back glClear.
  glDepthMask(material == nullptr ? GL_FALSE : (material->DepthWrite() ? GL_TRUE : GL_FALSE));
}

}  // namespace

struct Renderer::State {
  Extractor extractor;
  // A draw's index in the opaque list is also its index in the instance buffer, so the list must
  // not change between FillInstances and the last draw.
  DrawList list;
  GLuint instanceBuffer = 0;
  GLuint generatedBuffer = 0;
  GLuint generatedArray = 0;
  GLuint emptyArray = 0;  // for full-screen triangles, which need no attributes
  GLuint overlayBuffer = 0;
  GLuint overlayArray = 0;
  GLuint atlasTexture = 0;
  // Compared with the incoming atlas to notice a different one, and never read through.
  const OverlayAtlas* atlas = nullptr;
  uint32_t atlasVersion = 0;
  // A pointer because the cache can be made only after the instance buffer exists.
  std::unique_ptr<MeshCache> meshes;
  std::array<std::unique_ptr<SurfaceProgram>, FamilyCount> meshPrograms;
  std::array<std::unique_ptr<SurfaceProgram>, FamilyCount> mergedPrograms;
  std::array<std::unique_ptr<SurfaceProgram>, FamilyCount> generatedPrograms;
  std::unique_ptr<MergedGeometry> merged;           // the opaque merged batches
  std::unique_ptr<MergedGeometry> shadowCasters;    // every caster, positions only
  std::vector<MergedGeometry::Range> mergedRanges;  // by opaque batch; empty for instanced
  std::unique_ptr<Program> shadowProgram, skyProgram, gradeProgram, copyProgram, overlayProgram;
  SceneTargets targets;
  ShadowTarget shadowTarget;
  std::unique_ptr<FragmentCounter> counter;  // while counting fragments
  // Kept between frames, like the overlay's vertices, so that their memory is reused.
  std::vector<float> instances;
  std::vector<float> overlayVertices;
  // Takes a world position to the shadow map's 0..1 coordinates and depth. It is meaningful only
  // in a frame where shadowsDrawn is true.
  glm::mat4 shadowMatrix{1.0f};
  bool shadowsDrawn = false;
  uint64_t frame = 0;
  FrameStats stats;

  State();
  ~State();
  SurfaceProgram& SurfaceFor(ShaderFamily family, VertexSource source);
  void FillInstances();
  void FillMerged();
  void DrawShadows();
  void DrawSky();
  void PrepareSurface(SurfaceProgram& program);
  void SetMaterial(SurfaceProgram& program, ShaderFamily family, const SurfaceValues& values,
                   bool receiveShadows);
  void DrawBatch(const MeshDraw& first, uint32_t instance, uint32_t count);
  void DrawMerged(const MeshDraw& first, const MergedGeometry::Range& range);
  void DrawBlended();
  void DrawGenerated(Pass pass);
  void DrawImagePasses(int outputWidth, int outputHeight, GLuint framebuffer);
  void DrawFrame(int outputWidth, int outputHeight, GLuint framebuffer);
  void DrawOverlay(const Overlay& overlay, int outputWidth, int outputHeight);
};

Renderer::State::State() {
  // The string is null when no context is current, which is reported in the same way as a wrong
  // version. The check comes before any object is created, so a failure here leaves nothing to
  // delete.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr || std::string(version).find("OpenGL ES 3") == std::string::npos) {
    throw std::runtime_error(std::string("an OpenGL ES 3 context is needed, the current one is ") +
                             (version == nullptr ? "none" : version));
  }
  glGenBuffers(1, &instanceBuffer);
  meshes = std::make_unique<MeshCache>(instanceBuffer);

  glGenVertexArrays(1, &generatedArray);
  // A vertex array records the buffer bound at the time of each attribute pointer call. Refilling
  // the same buffer later with glBufferData therefore needs no new setup.
  glBindVertexArray(generatedArray);
  glGenBuffers(1, &generatedBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, generatedBuffer);
  static_assert(sizeof(GeneratedVertex) == 9 * sizeof(float),
                "generated vertices are packed floats");
  const GLsizei stride = sizeof(GeneratedVertex);
  // Nine floats a vertex: position at 0, UV at 3, colour at 5, on the locations SurfaceVertex
  // declares. Location 1, the normal, has no array here and takes the constant that DrawGenerated
  // sets.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(5 * sizeof(float)));

  glGenVertexArrays(1, &overlayArray);
  glBindVertexArray(overlayArray);
  glGenBuffers(1, &overlayBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
  // Two floats of position, two of UV and four of colour, in the order DrawOverlay appends them.
  // The overlay shader numbers its attributes differently from the surfaces: UV is 1 and colour 2.
  const GLsizei overlayStride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, overlayStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, overlayStride,
                        reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, overlayStride,
                        reinterpret_cast<const void*>(4 * sizeof(float)));

  glGenVertexArrays(1, &emptyArray);
  glBindVertexArray(0);

  shadowProgram = std::make_unique<Program>(ShadowVertexShader(), ShadowFragmentShader());
  skyProgram = std::make_unique<Program>(FullScreenVertexShader(), SkyFragmentShader());
  gradeProgram = std::make_unique<Program>(FullScreenVertexShader(), ImagePassFragmentShader(true));
  copyProgram = std::make_unique<Program>(FullScreenVertexShader(), ImagePassFragmentShader(false));
  overlayProgram = std::make_unique<Program>(OverlayVertexShader(), OverlayFragmentShader());
  // The surface programs the game's frames use are built now, so the first
  // frame does not stall on them.
  for (ShaderFamily family :
       {ShaderFamily::Lit, ShaderFamily::LitHue, ShaderFamily::Unlit, ShaderFamily::Transparent,
        ShaderFamily::Glow, ShaderFamily::Ground, ShaderFamily::Water}) {
    SurfaceFor(family, VertexSource::Mesh);
  }
  // Pairings of family and source not listed in these loops or just below are built by SurfaceFor
  // when a draw first needs them.
  for (ShaderFamily family : {ShaderFamily::Lit, ShaderFamily::Unlit}) {
    SurfaceFor(family, VertexSource::Merged);
  }
  SurfaceFor(ShaderFamily::Glow, VertexSource::Generated);
  merged = std::make_unique<MergedGeometry>(false);
  shadowCasters = std::make_unique<MergedGeometry>(true);
}

Renderer::State::~State() {
  // The cache's vertex arrays read from the instance buffer, so they go before it. The programs
  // and targets are members destroyed after this body, and each checks Abandoned for itself.
  meshes.reset();
  merged.reset();
  shadowCasters.reset();
  if (Abandoned()) return;
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteBuffers(1, &generatedBuffer);
  glDeleteBuffers(1, &overlayBuffer);
  glDeleteVertexArrays(1, &generatedArray);
  glDeleteVertexArrays(1, &overlayArray);
  glDeleteVertexArrays(1, &emptyArray);
  if (atlasTexture != 0) glDeleteTextures(1, &atlasTexture);
}

// Builds the program for a family and vertex source on first request and keeps it for the
// renderer's life. If building throws, the slot stays empty and the next request tries again. The
// reference returned stays good, because filling other slots does not move the object.
SurfaceProgram& Renderer::State::SurfaceFor(ShaderFamily family, VertexSource source) {
  auto& programs = source == VertexSource::Mesh     ? meshPrograms
                   : source == VertexSource::Merged ? mergedPrograms
                                                    : generatedPrograms;
  auto& slot = programs[static_cast<size_t>(family)];
  if (!slot) {
    slot = std::make_unique<SurfaceProgram>(
        std::make_unique<Program>(SurfaceVertexShader(source), SurfaceFragmentShader(family)));
  }
  return *slot;
}

// Every mesh draw's matrix and hue, in the order opaque, blended, so a batch
// finds its instances at its draws' indices.
void Renderer::State::FillInstances() {
  instances.clear();
  const auto add = [this](const std::vector<MeshDraw>& draws) {
    for (const MeshDraw& draw : draws) {
      // Sixteen floats in column order and then the hue make the 17 of InstanceFloats. After three
      // opaque draws, blended draw 1 is instance 4 and starts at float 68.
      const float* m = glm::value_ptr(draw.world);
      instances.insert(instances.end(), m, m + 16);
      instances.push_back(draw.hue);
    }
  };
  add(list.opaque);
  add(list.blended);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Giving the buffer new storage each frame lets the driver avoid waiting for draws that still
  // read the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

// The merged batches' and the shadow casters' geometry in world space. The
// casters are merged afresh each frame: the road scrolls, so nearly every
// caster has moved since the last frame and a kept merge would not hold,
// and drawing them instanced would take a call for each of their hundred or
// so meshes instead of one, for a merge that costs a fraction of a
// millisecond.
void Renderer::State::FillMerged() {
  merged->Clear();
  // One entry for each opaque batch, merged or not, so that DrawFrame can look up a range by the
  // batch's own index.
  mergedRanges.assign(list.opaqueBatches.size(), MergedGeometry::Range{});
  for (size_t b = 0; b < list.opaqueBatches.size(); ++b) {
    const Batch& batch = list.opaqueBatches[b];
    if (batch.merged) mergedRanges[b] = merged->Add(list.opaque, batch.first, batch.count, *meshes);
  }
  // Sent once, after the last Add, so the merged batches share the same buffers and differ by
  // their range.
  merged->Upload();
  shadowCasters->Clear();
  if (list.shadow.on && !list.shadowCasters.empty()) {
    shadowCasters->Add(list.shadowCasters, 0, static_cast<uint32_t>(list.shadowCasters.size()),
                       *meshes);
  }
  shadowCasters->Upload();
}

// The sun's depth map over the shadow volume, every caster in one call.
void Renderer::State::DrawShadows() {
  // Cleared before the early return, so that PrepareSurface tells the shaders not to sample a map
  // left from an earlier frame.
  shadowsDrawn = false;
  if (!list.shadow.on || list.shadowCasters.empty()) return;
  // The size follows the longer side of the render resolution and the quality setting. Ensure
  // comes first because the texel size below needs the map's real side.
  shadowTarget.Ensure(ShadowMapSide(std::max(list.renderWidth, list.renderHeight),
                                    list.settings->shadowQuality),
                      counter != nullptr);
  const float radius = list.shadow.radius;
  const glm::vec3 direction = list.sun.direction;
  // A view cannot be built from an up vector parallel to its direction. For a unit direction the
  // limit of 0.99 is about 8 degrees from vertical; nearer than that, z serves as up.
  const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The map moves with the view in whole texels, so shadow edges stand still
  // while the runner changes lanes instead of crawling.
  const glm::mat4 turn = glm::lookAtLH(glm::vec3(0.0f), direction, up);
  // A radius of 40 and a map of 2048 make a texel about 0.039 units; a light-space x of 10.05 is
  // 257.28 texels and is rounded to 257, or 10.039.
  const float texel = 2.0f * radius / static_cast<float>(shadowTarget.size);
  glm::vec3 inLight = glm::vec3(turn * glm::vec4(list.shadow.centre, 1.0f));
  inLight.x = std::round(inLight.x / texel) * texel;
  inLight.y = std::round(inLight.y / texel) * texel;
  const glm::vec3 centre = glm::vec3(glm::inverse(turn) * glm::vec4(inLight, 1.0f));
  const float back = radius + ShadowLength;  // room for casters between the sun and the volume
  // The eye stands back from the centre against the sunlight, and the far plane at back + radius
  // reaches the far side of the volume. A shorter back would clip tall or distant casters and lose
  // their shadows.
  const glm::mat4 view = glm::lookAtLH(centre - direction * back, centre, up);
  const glm::mat4 projection =
      glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, back + radius);
  const glm::mat4 lightViewProjection = projection * view;
  // Halving and then adding 0.5 takes clip space -1..1 to texture 0..1, in depth as well. The
  // scale has to be applied first, so it stands on the right.
  const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                              glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  shadowMatrix = toTexture * lightViewProjection;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget.framebuffer);
  glViewport(0, 0, shadowTarget.size, shadowTarget.size);
  // The clear below obeys the depth mask, which the previous frame's image passes left off.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (counter) FragmentCounter::Start();
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin and open meshes cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the sun, on top of the shader's own bias, so that
  // surfaces do not shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadowProgram->Id());
  glUniformMatrix4fv(shadowProgram->Uniform("u_lightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  shadowCasters->Draw({0, static_cast<uint32_t>(shadowCasters->IndexCount())});
  ++stats.drawCalls;
  stats.triangles += static_cast<long long>(shadowCasters->IndexCount() / 3);
  // Left on, it would also shift the depths of the scene drawn next.
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowsDrawn = true;
  stats.storedBytes += shadowTarget.Bytes();  // kept for the scene pass to read
  stats.shadowMapSide = shadowTarget.size;
  if (counter) {
    stats.shadowFragments = counter->Finish(GL_TEXTURE_2D, shadowTarget.texture, shadowTarget.size,
                                            shadowTarget.size);
    stats.fragments += stats.shadowFragments;
  }
}

// Without a sky material the background colour from the clear stays visible.
void Renderer::State::DrawSky() {
  const engine::Material* sky = list.sky;
  if (sky == nullptr) return;
  // The sky neither tests nor writes depth, so whatever is drawn after it covers it, however far
  // away.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram->Id());
  // Undoes the camera's full transform, so the shader can turn a pixel back into a direction.
  const glm::mat4 inverse = glm::inverse(list.camera.viewProjection);
  glUniformMatrix4fv(skyProgram->Uniform("u_inverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(inverse));
  const glm::vec3 top = Linear(list.skyTop);
  const glm::vec3 bottom = Linear(list.skyBottom);
  glUniform3fv(skyProgram->Uniform("u_top"), 1, glm::value_ptr(top));
  glUniform3fv(skyProgram->Uniform("u_bottom"), 1, glm::value_ptr(bottom));
  glBindVertexArray(emptyArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
  glEnable(GL_DEPTH_TEST);
}

// The frame's scene-wide values, set once a frame on each program used.
void Renderer::State::PrepareSurface(SurfaceProgram& p) {
  // Uniform calls act on the program in use, so this comes before the early return: SetMaterial
  // relies on it as well.
  glUseProgram(p.program->Id());
  if (p.frame == frame) return;
  // A program keeps its uniforms between draws, so once a frame is enough. The shadow matrix and
  // shadowsDrawn are read here just once, which is why DrawShadows has to be finished before the
  // first surface.
  p.frame = frame;
  const CameraView& cam = list.camera;
  const engine::RenderSettings& s = *list.settings;
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(cam.viewProjection));
  glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  glUniform3fv(p.cameraPosition, 1, glm::value_ptr(cam.position));
  glUniform1f(p.time, list.time);
  // The list holds the way the light travels and the shader wants the way to the sun. With no sun
  // the colour is black, and straight up is just a valid unit vector for the shader's arithmetic.
  const glm::vec3 toSun = list.sun.present ? -list.sun.direction : glm::vec3(0, 1, 0);
  const glm::vec3 sunColor =
      list.sun.present ? Linear(list.sun.color) * list.sun.intensity : glm::vec3(0.0f);
  glUniform3fv(p.toSun, 1, glm::value_ptr(toSun));
  glUniform3fv(p.sunColor, 1, glm::value_ptr(sunColor));
  // The ambient colours are light levels (the stage's formulas lift them
  // well off black), so they are taken as linear light as they stand.
  const bool flat = s.ambientMode == engine::AmbientMode::Flat;
  const glm::vec3 sky = Level(s.ambientSky);
  glUniform3fv(p.ambientSky, 1, glm::value_ptr(sky));
  const glm::vec3 equator = flat ? sky : Level(s.ambientEquator);
  const glm::vec3 ground = flat ? sky : Level(s.ambientGround);
  glUniform3fv(p.ambientEquator, 1, glm::value_ptr(equator));
  glUniform3fv(p.ambientGround, 1, glm::value_ptr(ground));
  // With fog from 50 to 150, a surface 100 units away is mixed half into the fog colour.
  glUniform4f(p.fog, s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f, 0.0f);
  const glm::vec3 fogColor = Linear(s.fogColor);
  glUniform3fv(p.fogColor, 1, glm::value_ptr(fogColor));
  std::array<glm::vec4, MaxPointLights> positions{};
  std::array<glm::vec3, MaxPointLights> colors{};
  // Lights beyond the limit are dropped in list order. The arrays are sent whole, zeros included,
  // so MaxPointLights has to agree with the length of 8 the shader declares.
  const size_t count = std::min(list.pointLights.size(), MaxPointLights);
  for (size_t i = 0; i < count; ++i) {
    const PointLight& light = list.pointLights[i];
    positions[i] = glm::vec4(light.position, light.range);
    colors[i] = Linear(light.color) * light.intensity;
  }
  glUniform1i(p.pointCount, static_cast<GLint>(count));
  glUniform4fv(p.pointPositionRange, MaxPointLights, glm::value_ptr(positions[0]));
  glUniform3fv(p.pointColor, MaxPointLights, glm::value_ptr(colors[0]));
  glUniform1i(p.shadowMap, ShadowUnit);
  const float reach = list.shadow.reach;
  // The map's side is 0 until shadows are first drawn; the max avoids dividing by it.
  const float texel = 1.0f / static_cast<float>(std::max(shadowTarget.size, 1));
  // Shadows fade over the last fifth of their reach: for a reach of 50 they are full up to 40
  // units from the camera and gone at 50.
  glUniform4f(p.shadow, shadowsDrawn ? 1.0f : 0.0f, texel, reach * 0.8f, reach);
}

void Renderer::State::SetMaterial(SurfaceProgram& p, ShaderFamily family,
                                  const SurfaceValues& values, bool receiveShadows) {
  // Draws of one family share a program and its uniforms keep their values, so the values a family
  // reads are set anew for each material and do not leak from the previous one.
  const glm::vec4 color = LinearWithAlpha(values.color);
  glUniform4fv(p.color, 1, glm::value_ptr(color));
  const glm::vec3 emission = Linear(values.emission);
  glUniform3fv(p.emission, 1, glm::value_ptr(emission));
  glUniform1f(p.smoothness, values.smoothness);
  glUniform1f(p.receiveShadows, receiveShadows ? 1.0f : 0.0f);
  switch (family) {
    case ShaderFamily::Transparent:
      glUniform1f(p.rimPower, values.rimPower);
      break;
    case ShaderFamily::Glow:
      glUniform1f(p.softness, values.softness);
      // Only glow surfaces are pulled toward the camera; in the other programs the uniform is
      // never set and keeps GLSL's initial zero.
      glUniform1f(p.pull, HaloPull);
      break;
    case ShaderFamily::Ground: {
      // The w component is the shader's switch: 0 skips the blend altogether.
      const glm::vec4 blend =
          values.blends ? glm::vec4(Linear(values.blendColor), 1.0f) : glm::vec4(0.0f);
      glUniform4fv(p.blendColor, 1, glm::value_ptr(blend));
      glUniform4f(p.blend, values.blendStart, values.blendLength, values.travel,
                  values.blendMargin);
      glUniform1f(p.tileSize, values.tileSize);
      break;
    }
    case ShaderFamily::Water: {
      const glm::vec4 foam = LinearWithAlpha(values.foamColor);
      glUniform4fv(p.foamColor, 1, glm::value_ptr(foam));
      glUniform1f(p.shore, values.shore);
      glUniform1f(p.waveSpeed, values.waveSpeed);
      glUniform1f(p.travel, values.travel);
      break;
    }
    default:
      break;
  }
}

// One instanced draw of `count` copies of `first`'s mesh and material, their
// matrices from instance `instance` on.
void Renderer::State::DrawBatch(const MeshDraw& first, uint32_t instance, uint32_t count) {
  const ShaderFamily family = first.family;
  SurfaceProgram& program = SurfaceFor(family, VertexSource::Mesh);
  PrepareSurface(program);
  SetMaterial(program, family, first.values, first.receiveShadows);
  ApplyCulling(first.material);
  ApplyBlend(first.pass, first.material);
  // Get may upload the mesh and change the bound vertex array on the way, so the array is bound
  // after it.
  const GpuMesh& gpu = meshes->Get(*first.mesh);
  glBindVertexArray(gpu.vertexArray);
  // ES 3.0 has no draw call that takes a first instance, so the instance attributes of the bound
  // array are pointed at the right place instead. Instance 3 starts 3 * 17 * 4 = 204 bytes into
  // the buffer.
  BindInstances(instanceBuffer, instance);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++stats.drawCalls;
  stats.triangles += static_cast<long long>(gpu.indexCount / 3) * count;
}

// Draws a merged batch as one range of the shared geometry. The first draw stands for all of them
// in family, material values and shadows; their matrices were applied when FillMerged ran, so no
// instances are bound.
void Renderer::State::DrawMerged(const MeshDraw& first, const MergedGeometry::Range& range) {
  const ShaderFamily family = first.family;
  SurfaceProgram& program = SurfaceFor(family, VertexSource::Merged);
  PrepareSurface(program);
  SetMaterial(program, family, first.values, first.receiveShadows);
  ApplyCulling(first.material);
  // DrawFrame sends only opaque batches here, so the pass is fixed.
  ApplyBlend(Pass::Opaque, first.material);
  merged->Draw(range);
  ++stats.drawCalls;
  stats.triangles += range.indexCount / 3;
}

// Blended draws one by one in their sorted order, far to near: transparent
// surfaces with the generated ones of that pass, then the additive.
void Renderer::State::DrawBlended() {
  // FillInstances puts the blended draws after the opaque ones, so blended draw i finds its matrix
  // at this offset plus i.
  const auto firstInstance = static_cast<uint32_t>(list.opaque.size());
  const std::vector<MeshDraw>& blended = list.blended;
  const auto drawRange = [&](Pass pass) {
    for (uint32_t i = 0; i < blended.size(); ++i) {
      if (blended[i].pass == pass) DrawBatch(blended[i], firstInstance + i, 1);
    }
  };
  // One upload serves both passes, as each generated draw names its own vertices in the buffer. An
  // empty list leaves the buffer alone.
  if (!list.generatedVertices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, generatedBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.generatedVertices.size() * sizeof(GeneratedVertex)),
                 list.generatedVertices.data(), GL_STREAM_DRAW);
  }
  drawRange(Pass::Transparent);
  DrawGenerated(Pass::Transparent);
  // Light added last stays on top; drawn earlier, it would be dimmed by transparent surfaces
  // blended over it.
  drawRange(Pass::Additive);
  DrawGenerated(Pass::Additive);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::State::DrawGenerated(Pass pass) {
  for (const GeneratedDraw& draw : list.generated) {
    // The list mixes both passes and is walked once for each, which keeps its order within a pass.
    if (draw.pass != pass) continue;
    const ShaderFamily family = draw.family;
    SurfaceProgram& program = SurfaceFor(family, VertexSource::Generated);
    PrepareSurface(program);
    if (draw.material != nullptr) {
      SetMaterial(program, family, draw.values, false);
    } else {
      // A white tint leaves the vertex colours to decide the look.
      glUniform4f(program.color, 1, 1, 1, 1);
      glUniform1f(program.softness, 0.8f);
    }
    // Particles and ribbons may turn either side to the camera.
    glDisable(GL_CULL_FACE);
    // A null material keeps depth writes off, so overlapping particles do not hide one another.
    ApplyBlend(pass, nullptr);
    glBindVertexArray(generatedArray);
    glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.firstVertex),
                 static_cast<GLsizei>(draw.vertexCount));
    ++stats.drawCalls;
    stats.triangles += draw.vertexCount / 3;
  }
}

// The scene image to the output through the camera's passes (the grade),
// scaled from the render resolution; without passes an unchanged copy.
void Renderer::State::DrawImagePasses(int outputWidth, int outputHeight, GLuint framebuffer) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyArray);
  glActiveTexture(GL_TEXTURE0 + ImageUnit);

  // Runs at least once: an empty list still has to bring the scene to the output.
  const size_t passes = std::max<size_t>(list.imagePasses.size(), 1);
  GLuint source = targets.resolvedTexture;
  for (size_t i = 0; i < passes; ++i) {
    const bool last = i + 1 == passes;
    const ImagePass pass = i < list.imagePasses.size() ? list.imagePasses[i] : ImagePass{};
    const bool grade = pass.grade;
    Program& program = grade ? *gradeProgram : *copyProgram;
    const int width = last ? outputWidth : targets.width;
    const int height = last ? outputHeight : targets.height;
    // With three passes the first reads the resolved scene and writes chain image 0, the second
    // reads 0 and writes 1, and the third reads 1 and writes the output.
    glBindFramebuffer(GL_FRAMEBUFFER, last ? framebuffer : targets.ChainFramebuffer(i));
    glViewport(0, 0, width, height);
    // The pass covers every pixel, so nothing before it need be read in.
    DiscardAll(last ? framebuffer : targets.ChainFramebuffer(i));
    stats.storedBytes += AttachmentBytes(width, height, 1, 4);
    // No counter is needed here, because the triangle shades each pixel of the target once.
    if (counter) stats.fragments += static_cast<long long>(width) * height;
    glUseProgram(program.Id());
    glUniform1i(program.Uniform("u_image"), ImageUnit);
    if (grade) glUniform3f(program.Uniform("u_grade"), pass.saturation, pass.contrast, pass.vignette);
    // Bound after ChainFramebuffer, which leaves its own texture bound when it has to create an
    // image.
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    if (!last) source = targets.ChainTexture(i);
  }
}

void Renderer::State::DrawOverlay(const Overlay& overlay, int outputWidth, int outputHeight) {
  if (overlay.atlas == nullptr || overlay.quads.empty()) return;
  const OverlayAtlas& a = *overlay.atlas;
  // An atlas with fewer bytes than its size calls for is not drawn, as the upload would read past
  // the end of its data.
  if (a.width <= 0 || a.height <= 0 ||
      a.coverage.size() < static_cast<size_t>(a.width) * static_cast<size_t>(a.height))
    return;
  glActiveTexture(GL_TEXTURE0);
  if (atlasTexture == 0) {
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A new texture has no contents yet, so forgetting the last atlas forces the upload below.
    atlas = nullptr;
  }
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  // Uploads when another atlas object arrives or the same one has a new version, so whoever
  // changes the coverage has to change the version too.
  if (atlas != &a || atlasVersion != a.version) {
    // Rows are packed without padding. Under GL's default alignment of 4, an atlas 5 wide would be
    // read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width, a.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 a.coverage.data());
    atlas = &a;
    atlasVersion = a.version;
  }
  overlayVertices.clear();
  for (const OverlayQuad& q : overlay.quads) {
    // Two triangles sharing the diagonal from (x0, y0) to (x1, y1), written out as six vertices
    // without an index buffer.
    const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0},
                                 {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y0, q.u0, q.v0},
                                 {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
    for (const auto& c : corners) {
      overlayVertices.insert(overlayVertices.end(),
                             {c[0], c[1], c[2], c[3], q.color.r, q.color.g, q.color.b, q.color.a});
    }
  }
  glBindVertexArray(overlayArray);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVertices.size() * sizeof(float)),
               overlayVertices.data(), GL_STREAM_DRAW);
  glUseProgram(overlayProgram->Id());
  glUniform2f(overlayProgram->Uniform("u_outputSize"), static_cast<float>(outputWidth),
              static_cast<float>(outputHeight));
  glUniform1i(overlayProgram->Uniform("u_atlas"), 0);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The overlay covers whatever is there, in the order of its quads.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay.quads.size() * 6));
  ++stats.drawCalls;
  stats.triangles += static_cast<long long>(overlay.quads.size()) * 2;
  glDisable(GL_BLEND);
}

// A frame in its order: the sun's shadows; the scene at the render
// resolution (sky, opaque surfaces, then blended ones); the multisampled
// image resolved; the camera's passes onto the output.
void Renderer::State::DrawFrame(int outputWidth, int outputHeight, GLuint framebuffer) {
  // A size of 0 cannot be allocated, so each side is at least 1.
  targets.Ensure(std::max(list.renderWidth, 1), std::max(list.renderHeight, 1), counter != nullptr);
  // Set to zero only while counting, ready for the shadow, scene and image passes to add to.
  if (counter) stats.fragments = stats.shadowFragments = 0;
  // The buffers are filled before anything is drawn: DrawShadows needs the merged casters, and the
  // batches need their instances and ranges.
  FillInstances();
  FillMerged();
  DrawShadows();

  glBindFramebuffer(GL_FRAMEBUFFER, targets.sceneFramebuffer);
  glViewport(0, 0, targets.width, targets.height);
  const glm::vec3 background = Linear(list.camera.background);
  glClearColor(background.r, background.g, background.b, 1.0f);
  // The last shadow or blend state may have masked depth, and a masked clear would leave the old
  // depth in place.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (counter) FragmentCounter::Start();
  DrawSky();
  // Bound after DrawShadows, which may have replaced the texture with one of another size.
  glActiveTexture(GL_TEXTURE0 + ShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTarget.texture);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  for (size_t b = 0; b < list.opaqueBatches.size(); ++b) {
    const Batch& batch = list.opaqueBatches[b];
    if (batch.merged) {
      DrawMerged(list.opaque[batch.first], mergedRanges[b]);
    } else {
      // The batch's first index serves twice, for its material and mesh in the opaque list and for
      // its matrix in the instance buffer.
      DrawBatch(list.opaque[batch.first], batch.first, batch.count);
    }
  }
  // Comes after the opaque surfaces so that their depth hides blended ones behind them and their
  // colour is there to blend with.
  DrawBlended();
  // Has to happen before Resolve, which discards the depth and stencil the count is read from.
  if (counter) stats.fragments += counter->Finish(GL_RENDERBUFFER, targets.DepthImage(),
                                                  targets.width, targets.height);
  // The blended surfaces were the last to sample the map.
  if (shadowsDrawn) shadowTarget.Discard();

  const StoredBytes scene = targets.Resolve();
  stats.storedBytes += scene.stored;
  stats.discardedBytes += scene.discarded;
  DrawImagePasses(outputWidth, outputHeight, framebuffer);
}

// State's constructor issues GL calls and builds shaders, so a context must already be current; a
// failure comes out of here as an exception.
Renderer::Renderer() : state_(std::make_unique<State>()) {}
Renderer::~Renderer() = default;

// Takes effect at the next frame, when both Ensure calls see the changed flag and remake their
// images with or without a stencil.
void Renderer::CountFragments(bool on) {
  state_->counter = on ? std::make_unique<FragmentCounter>() : nullptr;
}

int Renderer::Samples() const {
  // The targets say 0 when not multisampled, which is still one sample a pixel.
  return std::max(state_->targets.samples, 1);
}
// Refers to the renderer's own list, which the next Render or Submit overwrites.
const DrawList& Renderer::LastDrawList() const {
  return state_->list;
}

void Renderer::Submit(const DrawList& list, const RenderTarget& target, const Overlay* overlay) {
  Submit(list, target.width, target.height, overlay, target.framebuffer);
}

FrameStats Renderer::Stats() const {
  return state_->stats;
}

FrameStats Renderer::Render(const engine::Scene& scene, int outputWidth, int outputHeight,
                            const Overlay* overlay, unsigned framebuffer) {
  const Clock::time_point start = Clock::now();
  // Extracts straight into the state's list, which Submit recognises by its address and does not
  // copy.
  state_->extractor.Extract(scene, state_->list);
  const double extractMs = Milliseconds(start, Clock::now());
  FrameStats stats = Submit(state_->list, outputWidth, outputHeight, overlay, framebuffer);
  // Submit resets the statistics at its start, so the extraction time is added afterwards, both to
  // the returned copy and to what Stats reports.
  stats.extractMs = extractMs;
  state_->stats.extractMs = extractMs;
  return stats;
}

FrameStats Renderer::Submit(const DrawList& drawList, int outputWidth, int outputHeight,
                            const Overlay* overlay, unsigned framebuffer) {
  const Clock::time_point start = Clock::now();
  State& s = *state_;
  if (&drawList != &s.list) s.list = drawList;
  s.stats = {};
  // The new number makes every program due for fresh scene values when PrepareSurface next meets
  // it.
  ++s.frame;
  // Done before any draw, since references from the cache's Normals hold only until the next
  // Collect.
  s.meshes->Collect();
  glFrontFace(GL_CW);  // the engine winds front faces clockwise
  glCullFace(GL_BACK);

  // With nothing to look through, the output is cleared to black, and an overlay can still be
  // drawn on it.
  if (!s.list.hasCamera || s.list.settings == nullptr) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, outputWidth, outputHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  } else {
    s.DrawFrame(outputWidth, outputHeight, framebuffer);
  }
  if (overlay != nullptr) {
    // Bound again because the last step may have left another target or viewport. Drawing at
    // output size keeps the overlay sharp when the scene is rendered smaller.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, outputWidth, outputHeight);
    s.DrawOverlay(*overlay, outputWidth, outputHeight);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  // Measures the processor's side only: GL queues the work, and the GPU may still be drawing.
  s.stats.submitMs = Milliseconds(start, Clock::now());
  return s.stats;
}

}  // namespace qor::render::gl
