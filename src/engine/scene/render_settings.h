#pragma once
// The scene-wide look a renderer applies to everything it draws: linear fog,
// ambient light, the sky, the shadows' distance and quality and global shader values that
// every material can read by name.

#include <map>
#include <string>

#include "engine/assets/material.h"
#include "engine/core/color.h"

namespace qor::engine {

inline constexpr int MaxShadowQuality = 2;

enum class AmbientMode {
  Flat,       // one colour: ambientSky
  Trilight,   // sky above, equator at the horizon, ground below
};

struct RenderSettings {
  bool fog = false;                             // linear fog on
  float fogStart = 0.0f;                        // units from the camera where fog begins
  float fogEnd = 300.0f;                        // units from the camera where fog is full
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};

  AmbientMode ambientMode = AmbientMode::Trilight;
  Color ambientSky{0.21f, 0.23f, 0.26f, 1.0f};
  Color ambientEquator{0.11f, 0.13f, 0.13f, 1.0f};
  Color ambientGround{0.05f, 0.04f, 0.03f, 1.0f};

  MaterialPtr skyMaterial;                      // drawn behind everything; null: clear colour
  float shadowDistance = 150.0f;                // units from the camera that still get shadows
  int shadowQuality = MaxShadowQuality;         // 0..2: the sun's depth map at a quarter, half or
                                                // all of its texels (the frame telemetry lowers it)

  // Values every shader can read ("_QorTravel"); a material's own value of
  // the same name takes precedence.
  std::map<std::string, float> globalFloats;
  std::map<std::string, Color> globalColors;

  void SetGlobalFloat(const std::string& name, float value) { globalFloats[name] = value; }
  void SetGlobalColor(const std::string& name, Color value) { globalColors[name] = value; }
  // 0 (or transparent black for a colour) when never set.
  float GetGlobalFloat(const std::string& name) const {
    const auto found = globalFloats.find(name);
    return found == globalFloats.end() ? 0.0f : found->second;
  }
  Color GetGlobalColor(const std::string& name) const {
    const auto found = globalColors.find(name);
    return found == globalColors.end() ? Color{0, 0, 0, 0} : found->second;
  }
};

}  // namespace qor::engine
