/*
 * Maps shader families to shader names and back through one table, scanned from the start in both
 * directions, so the two lookups cannot disagree.
 */
#include "engine/assets/material_shaders.h"

#include <array>
#include <utility>

namespace qor::engine {
namespace {

constexpr std::array<std::pair<ShaderFamily, const char*>, 9> Families = {{
    {ShaderFamily::Lit, shaders::Lit},
    {ShaderFamily::LitHue, shaders::LitHue},
    {ShaderFamily::Unlit, shaders::Unlit},
    {ShaderFamily::Transparent, shaders::Transparent},
    {ShaderFamily::Glow, shaders::Glow},
    {ShaderFamily::Ground, shaders::Ground},
    {ShaderFamily::Water, shaders::Water},
    {ShaderFamily::Sky, shaders::Sky},
    {ShaderFamily::ColorGrade, shaders::ColorGrade},
}};

}  // namespace

const char* ShaderNameOf(ShaderFamily family) {
  for (const auto& [known, name] : Families) {
    if (known == family) return name;
  }
  // Reached only for a family missing from the table, so a new enumerator needs a row there or it
  // draws as Lit.
  return shaders::Lit;
}

std::optional<ShaderFamily> FindShaderFamily(std::string_view shaderName) {
  for (const auto& [family, name] : Families) {
    if (shaderName == name) return family;
  }
  return std::nullopt;
}

}  // namespace qor::engine
