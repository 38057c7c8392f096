/*
 * Keeps the renderer's GLSL as string pieces and joins them into whole sources. A surface's vertex
 * shader is the version line, one define and SurfaceVertex; its fragment shader is the version
 * line, the lighting, shadow and fog functions of SurfaceCommon and the main() that FamilyMain
 * picks. The two stages meet in the v_ variables, so a name or type changed on one side has to
 * change on the other or the program does not link. Surface and sky colours stay linear until an
 * image pass encodes them, while the overlay writes its colours as given.
 */
#include "render/gl/gl_shaders.h"

namespace qor::render::gl {
namespace {

// GLSL ES 3.00 accepts the version directive only at the very start of a source, so the builders
// below put this ahead of any define.
constexpr const char* Version = "#version 300 es\n";

// Vertex attributes, shared by the mesh and generated layouts.
constexpr const char* SurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#ifdef MESH
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in float a_hue;
#endif

uniform mat4 u_viewProjection;
uniform mat4 u_shadowMatrix;
uniform vec3 u_cameraPosition;
uniform float u_pull;  // units a surface is drawn nearer the camera than it is

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_hue;
out vec4 v_shadow;

vec3 ToLinear(vec3 c) {
  c = max(c, vec3(0.0));
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}

void main() {
#ifdef MESH
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // The inverse transpose keeps normals upright under uneven scale.
  v_normal = normalize(transpose(inverse(mat3(model))) * a_normal);
  v_hue = a_hue;
#elif defined(MERGED)
  vec4 world = vec4(a_position, 1.0);
  v_normal = normalize(a_normal);
  v_hue = 0.0;
#else
  vec4 world = vec4(a_position, 1.0);
  v_normal = vec3(0.0, 1.0, 0.0);
  v_hue = 0.0;
#endif
#ifndef GENERATED
  // Neighbouring road sections meet at an edge each places with its own
  // matrix; the two sides' positions differ in the last bits and the sky
  // shows through the crack as sparkles. On a grid of 1/4096 unit they land
  // on the same point.
  world.xyz = floor(world.xyz * 4096.0 + 0.5) / 4096.0;
#endif
  // A halo sits inside what glows (a lamp's lantern); drawn a little nearer
  // the camera it shows round it instead of being hidden by it.
  world.xyz += normalize(u_cameraPosition - world.xyz) * u_pull;
  v_world = world.xyz;
  v_uv = a_uv;
  v_color = vec4(ToLinear(a_color.rgb), a_color.a);
  v_shadow = u_shadowMatrix * world;
  gl_Position = u_viewProjection * world;
}
)";

// Lighting, fog and shadows, shared by every surface family.
constexpr const char* SurfaceCommon = R"(
precision highp float;
precision highp sampler2DShadow;

in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_hue;
in vec4 v_shadow;

uniform vec4 u_color;        // linear, straight alpha
uniform vec3 u_emission;     // linear; zero when the material does not glow
uniform float u_smoothness;  // 0 matte .. 1 glossy
uniform vec3 u_cameraPosition;
uniform float u_time;

uniform vec3 u_toSun;        // unit, toward the sun
uniform vec3 u_sunColor;     // linear, times intensity
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;

uniform vec4 u_fog;          // start, end, on (0 or 1), unused
uniform vec3 u_fogColor;

uniform int u_pointCount;
uniform vec4 u_pointPositionRange[8];
uniform vec3 u_pointColor[8];

uniform sampler2DShadow u_shadowMap;
uniform vec4 u_shadow;       // on, texel size, fade start, fade end (units from the camera)

out vec4 o_color;

vec3 Ambient(vec3 n) {
  return n.y >= 0.0 ? mix(u_ambientEquator, u_ambientSky, n.y)
                    : mix(u_ambientEquator, u_ambientGround, -n.y);
}

float Shadow(vec3 n) {
  if (u_shadow.x < 0.5) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Surfaces turned from the sun need a larger bias against acne.
  float bias = 0.0008 + 0.0025 * (1.0 - clamp(dot(n, u_toSun), 0.0, 1.0));
  float z = p.z - bias;
  float t = u_shadow.y * 1.5;
  float lit = 0.0;
  lit += texture(u_shadowMap, vec3(p.xy + vec2(-t, -t), z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(t, -t), z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(-t, t), z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(t, t), z));
  lit *= 0.25;
  float d = distance(v_world, u_cameraPosition);
  return mix(lit, 1.0, smoothstep(u_shadow.z, u_shadow.w, d));
}

vec3 PointLights(vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 8; ++i) {
    if (i >= u_pointCount) break;
    vec3 to = u_pointPositionRange[i].xyz - v_world;
    float range = u_pointPositionRange[i].w;
    float d = length(to);
    float falloff = clamp(1.0 - d / range, 0.0, 1.0);
    sum += u_pointColor[i] * falloff * falloff * max(dot(n, to / max(d, 0.0001)), 0.0);
  }
  return sum;
}

// Lit light above the knee rolls off toward white instead of clipping, so a
// sunlit white surface keeps its shading. (Fog and sky are not lit light and
// keep their colours, so the horizon still meets the sky.)
vec3 Shoulder(vec3 c) {
  const float knee = 0.72;
  vec3 over = max(c - knee, 0.0);
  return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}

vec3 Lit(vec3 albedo, vec3 n, float receive) {
  vec3 toEye = normalize(u_cameraPosition - v_world);
  float shadow = receive > 0.5 ? Shadow(n) : 1.0;
  float direct = max(dot(n, u_toSun), 0.0) * shadow;
  vec3 light = Ambient(n) + u_sunColor * direct + PointLights(n);
  vec3 halfway = normalize(u_toSun + toEye);
  float gloss = exp2(3.0 + 6.0 * u_smoothness);
  float specular = pow(max(dot(n, halfway), 0.0), gloss) * u_smoothness * 0.35 * direct;
  return Shoulder(albedo * light + u_sunColor * specular + u_emission);
}

float FogAmount() {
  if (u_fog.z < 0.5) return 0.0;
  float d = distance(v_world, u_cameraPosition);
  return clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
}

vec3 Fogged(vec3 c) { return mix(c, u_fogColor, FogAmount()); }

vec3 SurfaceNormal() {
  vec3 n = normalize(v_normal);
  return gl_FrontFacing ? n : -n;
}

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
)";

// Used by Lit and LitHue; the define HUE adds the turn of the albedo about the grey axis. A hue of
// 1/3 is 120 degrees and takes pure red (1, 0, 0) to pure green (0, 1, 0), while 0 leaves the
// colour alone. Angles in between can push a channel below zero, hence the max before lighting.
// The alpha written is 1 whatever the material's colour holds.
constexpr const char* LitMain = R"(
uniform float u_receiveShadows;
void main() {
  vec3 albedo = u_color.rgb * v_color.rgb;
#ifdef HUE
  // Turn round the grey axis by the hue (a full turn at 1).
  float a = v_hue * 6.2831853;
  vec3 k = vec3(0.57735);
  albedo = albedo * cos(a) + cross(k, albedo) * sin(a) + k * dot(k, albedo) * (1.0 - cos(a));
  albedo = max(albedo, vec3(0.0));
#endif
  o_color = vec4(Fogged(Lit(albedo, SurfaceNormal(), u_receiveShadows)), 1.0);
}
)";

// No light, normal or shadow enters here: the tint times the vertex colour, plus emission, goes
// straight to the fog. Fog changes the colour but not the alpha, so a blended unlit surface keeps
// its coverage at a distance.
constexpr const char* UnlitMain = R"(
void main() {
  o_color = vec4(Fogged(u_color.rgb * v_color.rgb + u_emission), u_color.a * v_color.a);
}
)";

// The rim term is 0 where the surface faces the camera and 1 where it is seen edge on, and it
// raises both glow and opacity: a material of alpha 0.3 reaches 0.75 at its outline. The exponent
// is held at 0.5 or more, so a rim power of 0 cannot spread the full rim over the whole surface.
// Colour leaves with straight alpha, which the blend function for the transparent pass expects.
constexpr const char* TransparentMain = R"(
uniform float u_rimPower;
uniform float u_receiveShadows;
void main() {
  vec3 n = SurfaceNormal();
  vec3 toEye = normalize(u_cameraPosition - v_world);
  float rim = pow(1.0 - abs(dot(n, toEye)), max(u_rimPower, 0.5));
  vec3 c = Lit(u_color.rgb * v_color.rgb, n, u_receiveShadows) + u_emission * rim * 2.0;
  float alpha = clamp(u_color.a * v_color.a + rim * 0.45, 0.0, 1.0);
  o_color = vec4(Fogged(c), alpha);
}
)";

constexpr const char* GlowMain = R"(
uniform float u_softness;  // 0 a hard disc .. 1 fades from the centre
void main() {
  float d = length(v_uv * 2.0 - 1.0);
  float edge = clamp(1.0 - d, 0.0, 1.0);
  float hard = smoothstep(0.0, 0.08, edge);
  float alpha = mix(hard, edge * edge * (3.0 - 2.0 * edge), u_softness);
  vec3 c = u_color.rgb * v_color.rgb * (u_color.a * v_color.a * alpha);
  // Added light fades into the fog rather than tinting it.
  o_color = vec4(c * (1.0 - FogAmount()), 1.0);
}
)";

// Blend and pattern are placed by world z plus the travel in u_blend.z, so they stay with the
// ground while it scrolls. With start 100, length 50 and margin 5 the ramp is 40 long: at 125 the
// mix is (125 - 100 - 5) / 40 = 0.5, and it is complete from 145 on. Grain scales the albedo
// between 0.92 and 1.08. Joints darken it by up to 28 percent in the outer 3 percent along each
// side of a tile, and a tile size of 0 skips them.
constexpr const char* GroundMain = R"(
uniform vec4 u_blendColor;   // linear; w 1 when the material blends
uniform vec4 u_blend;        // start, length, travel, margin
uniform float u_tileSize;    // units between slab joints; 0 none
uniform float u_receiveShadows;
void main() {
  vec3 albedo = u_color.rgb;
  if (u_blendColor.w > 0.5) {
    float distanceRun = v_world.z + u_blend.z;
    // The ramp keeps `margin` clear of each end of the blend's length.
    float ramp = u_blend.y - 2.0 * u_blend.w;
    float t = clamp((distanceRun - u_blend.x - u_blend.w) / max(ramp, 0.001), 0.0, 1.0);
    albedo = mix(albedo, u_blendColor.rgb, t);
  }
  // Fine grain and broad patches keep wide surfaces from looking flat; the
  // pattern is fixed to the journey, so it moves with the ground.
  vec2 p = vec2(v_world.x, v_world.z + u_blend.z);
  float grain = Noise(p * 3.1) * 0.6 + Noise(p * 0.45) * 0.4;
  albedo *= 0.92 + 0.16 * grain;
  if (u_tileSize > 0.0) {
    vec2 cell = abs(fract(p / u_tileSize) - 0.5);
    float joint = smoothstep(0.47, 0.5, max(cell.x, cell.y));
    albedo *= 1.0 - 0.28 * joint;
  }
  o_color = vec4(Fogged(Lit(albedo, SurfaceNormal(), u_receiveShadows)), 1.0);
}
)";

// The normal is worked out from the waves and v_normal is not read, so a flat mesh is enough.
// Adding the travel to z ties the waves to the scrolling world, and time moves them on top of
// that. Foam starts at the shoreline, |x| equal to u_shore, and fades out over a width that swings
// between 0.3 and 0.8 units; the step cuts it off more than 0.05 units inside that line.
constexpr const char* WaterMain = R"(
uniform vec4 u_foamColor;   // linear
uniform float u_shore;      // |x| of the shoreline
uniform float u_waveSpeed;
uniform float u_travel;
uniform float u_receiveShadows;
void main() {
  vec2 p = vec2(v_world.x, v_world.z + u_travel);
  float t = u_time * u_waveSpeed;
  float waves = sin(p.y * 0.9 + p.x * 0.35 + t * 2.0) * 0.5 + sin(p.y * 2.3 - p.x * 0.8 - t * 3.1) * 0.3
              + (Noise(p * 1.7 + vec2(t, -t)) - 0.5) * 0.6;
  vec3 n = normalize(vec3(waves * 0.12, 1.0, cos(p.y * 0.9 + t * 2.0) * 0.1));
  vec3 albedo = u_color.rgb * (0.92 + 0.1 * waves);
  float fromShore = abs(v_world.x) - u_shore;
  float foam = (1.0 - smoothstep(0.0, 0.55 + 0.25 * sin(p.y * 1.3 + t * 2.5), fromShore))
             * step(-0.05, fromShore);
  albedo = mix(albedo, u_foamColor.rgb, foam * 0.85);
  vec3 c = Lit(albedo, n, u_receiveShadows);
  o_color = vec4(Fogged(c), 1.0);
}
)";

constexpr const char* SkyBody = R"(
precision highp float;
in vec2 v_uv;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_top;     // linear
uniform vec3 u_bottom;  // linear
out vec4 o_color;
void main() {
  vec4 far = u_inverseViewProjection * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec4 near = u_inverseViewProjection * vec4(v_uv * 2.0 - 1.0, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float t = smoothstep(-0.02, 0.2, dir.y);
  o_color = vec4(mix(u_bottom, u_top, t), 1.0);
}
)";

// The corners come from the vertex number alone, so no buffer is read: 0 gives (-1, -1), 1 gives
// (3, -1) and 2 gives (-1, 3). What lies beyond the screen is clipped, and v_uv, which reaches 2
// at the far corners, covers exactly 0..1 on the visible part. One triangle also avoids the
// diagonal seam of a quad.
constexpr const char* FullScreenVertex = R"(
out vec2 v_uv;
void main() {
  // Three corners that cover the screen: (-1,-1), (3,-1), (-1,3).
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  v_uv = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Without GRADE this just encodes the sampled linear colour to sRGB. With it, saturation, contrast
// and vignette work on the encoded values, and 1, 1 and 0 leave the picture as it was. The
// vignette is measured with x narrowed by 0.8; at a screen corner the smoothstep gives about 0.7,
// so a vignette of 0.5 darkens the corners by some 35 percent.
constexpr const char* ImagePassBody = R"(
precision highp float;
in vec2 v_uv;
uniform sampler2D u_image;   // linear colours (decoded from sRGB on sampling)
uniform vec3 u_grade;        // saturation, contrast, vignette
out vec4 o_color;

vec3 ToSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}

void main() {
  vec3 c = texture(u_image, v_uv).rgb;
  vec3 s = ToSrgb(c);
#ifdef GRADE
  float luma = dot(s, vec3(0.2126, 0.7152, 0.0722));
  s = mix(vec3(luma), s, u_grade.x);
  s = (s - 0.5) * u_grade.y + 0.5;
  vec2 centred = v_uv - 0.5;
  centred.x *= 0.8;
  s *= 1.0 - u_grade.z * smoothstep(0.45, 1.0, length(centred) * 1.25);
#endif
  o_color = vec4(clamp(s, 0.0, 1.0), 1.0);
}
)";

// Casters arrive merged, already in world space.
constexpr const char* ShadowVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_lightViewProjection;
void main() {
  gl_Position = u_lightViewProjection * vec4(a_position, 1.0);
}
)";

// Depth is written without any help from the shader, but an ES 3.0 program does not link without a
// fragment stage, so an empty one is supplied.
constexpr const char* ShadowFragment = R"(
precision mediump float;
void main() {}
)";

// Maps pixels counted from the top left to clip space, whose y points up, hence the sign change.
// On a 200 by 100 output the pixel (50, 25) becomes (-0.5, -0.5) and is placed at (-0.5, 0.5), a
// quarter of the way in from the left and from the top.
constexpr const char* OverlayVertex = R"(
layout(location = 0) in vec2 a_position;  // output pixels, y down
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_outputSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  vec2 ndc = a_position / u_outputSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The atlas holds shapes rather than colours: its red channel scales the quad's alpha and leaves
// the rgb alone, as straight alpha blending needs.
constexpr const char* OverlayFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;  // coverage in red
out vec4 o_color;
void main() {
  o_color = vec4(v_color.rgb, v_color.a * texture(u_atlas, v_uv).r);
}
)";

// Picks the main() that closes a surface fragment shader. Lit and LitHue share one text and differ
// by the define SurfaceFragmentShader puts in front.
const char* FamilyMain(engine::ShaderFamily family) {
  using engine::ShaderFamily;
  switch (family) {
    case ShaderFamily::Lit:
    case ShaderFamily::LitHue:
      return LitMain;
    case ShaderFamily::Unlit:
      return UnlitMain;
    case ShaderFamily::Transparent:
      return TransparentMain;
    case ShaderFamily::Glow:
      return GlowMain;
    case ShaderFamily::Ground:
      return GroundMain;
    case ShaderFamily::Water:
      return WaterMain;
    case ShaderFamily::Sky:
    case ShaderFamily::ColorGrade:
      break;  // not surfaces: drawn by their own passes
  }
  // Reached by Sky and ColorGrade, and by a value outside the enum, so a caller is given a
  // complete shader rather than a null string.
  return UnlitMain;
}

}  // namespace

// Exactly one define is set for a source. MESH adds the instance attributes 4..8, MERGED takes
// positions and normals as already in world space, and GENERATED uses a fixed upward normal and
// skips the snapping to the 1/4096 grid.
std::string SurfaceVertexShader(VertexSource source) {
  const char* define = source == VertexSource::Mesh     ? "#define MESH\n"
                       : source == VertexSource::Merged ? "#define MERGED\n"
                                                        : "#define GENERATED\n";
  return std::string(Version) + define + SurfaceVertex;
}

// SurfaceCommon comes before the family's main() because GLSL needs functions and uniforms
// declared ahead of their use. Uniforms a family leaves unused drop out at linking and then have
// location -1.
std::string SurfaceFragmentShader(engine::ShaderFamily family) {
  const char* define = family == engine::ShaderFamily::LitHue ? "#define HUE\n" : "";
  return std::string(Version) + define + SurfaceCommon + FamilyMain(family);
}

std::string ShadowVertexShader() {
  return std::string(Version) + ShadowVertex;
}
std::string ShadowFragmentShader() {
  return std::string(Version) + ShadowFragment;
}
std::string FullScreenVertexShader() {
  return std::string(Version) + FullScreenVertex;
}
std::string SkyFragmentShader() {
  return std::string(Version) + SkyBody;
}

// The define has to stand between the version line and the body, where the #ifdef in main() can
// see it.
std::string ImagePassFragmentShader(bool grade) {
  return std::string(Version) + (grade ? "#define GRADE\n" : "") + ImagePassBody;
}

std::string OverlayVertexShader() {
  return std::string(Version) + OverlayVertex;
}
std::string OverlayFragmentShader() {
  return std::string(Version) + OverlayFragment;
}

}  // namespace qor::render::gl
