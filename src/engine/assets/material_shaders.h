#pragma once
// How a material is drawn, named once for everyone: the shader families the
// renderer knows (each with its one shader name), and the render state a
// material states for itself (blending, culling, depth writes). The art names
// its materials' shaders from this list; the renderer reads a material's
// family and state without knowing the art.

#include <optional>
#include <string_view>

namespace qor::engine {

// One shader each. A shader name outside this list is drawn as Lit.
enum class ShaderFamily {
  Lit,          // flat main colour, lit by sun, ambient and lamps; "_EMISSION" glows
  LitHue,       // Lit, its colour turned round the hue circle by "_Hue" (0..1)
  Unlit,        // flat main colour, no lighting
  Transparent,  // Lit with a brighter rim ("_RimPower"), for see-through surfaces
  Glow,         // soft, unlit glow: particles, rings, halos ("_Softness")
  Ground,       // road, soil and pavement: "_BlendColor" ramp by world distance
  Water,        // moving water up to "_Shore"
  Sky,          // "_Bottom" at the horizon to "_Top" overhead
  ColorGrade,   // the full-screen grade of the camera's image
};

namespace shaders {
inline constexpr const char* Lit = "Qor/Lit";
inline constexpr const char* LitHue = "Qor/Lit Hue";
inline constexpr const char* Unlit = "Qor/Unlit";
inline constexpr const char* Transparent = "Qor/Transparent";
inline constexpr const char* Glow = "Qor/Glow";
inline constexpr const char* Ground = "Qor/Ground";
inline constexpr const char* Water = "Qor/Water";
inline constexpr const char* Sky = "Qor/Sky";
inline constexpr const char* ColorGrade = "Qor/Color Grade";
}  // namespace shaders

// The shader name of a family.
const char* ShaderNameOf(ShaderFamily family);
// The family a shader name names; none for a name outside the list.
std::optional<ShaderFamily> FindShaderFamily(std::string_view shaderName);

// Shader keyword: the material glows in "_EmissionColor".
inline constexpr const char* EmissionKeyword = "_EMISSION";

// How a surface meets what is already drawn behind it.
enum class BlendMode {
  Opaque,      // replaces it
  AlphaBlend,  // mixes by the colour's alpha, drawn after the opaque surfaces, far to near
  Additive,    // adds light to it, drawn last
};

// Which faces are drawn.
enum class CullMode {
  Back,  // only front faces (the mesh's winding)
  Off,   // both: surfaces seen from behind (a camera-facing quad wound away)
};

}  // namespace qor::engine
