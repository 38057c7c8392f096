#pragma once
// The GLSL ES 3.00 sources of the renderer: one shader per material family
// (built from shared pieces with the family's switch defined), the shadow
// depth pass, the sky, the full-screen image passes and the overlay.

#include <string>

#include "engine/assets/material_shaders.h"

namespace qor::render::gl {

// Where a surface's vertices come from.
enum class VertexSource {
  Mesh,       // an uploaded mesh, placed by per-instance matrices
  Merged,     // small meshes already moved into world space, with normals
  Generated,  // world-space particles and ribbons
};

std::string SurfaceVertexShader(VertexSource source);
std::string SurfaceFragmentShader(engine::ShaderFamily family);

std::string ShadowVertexShader();
std::string ShadowFragmentShader();

// A triangle covering the screen; v_uv runs 0..1 over the target.
std::string FullScreenVertexShader();
std::string SkyFragmentShader();
// grade true: saturation, contrast and vignette; false: an unchanged copy.
// Both read a linear image and write sRGB-encoded colours.
std::string ImagePassFragmentShader(bool grade);

std::string OverlayVertexShader();
std::string OverlayFragmentShader();

}  // namespace qor::render::gl
