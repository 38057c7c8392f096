#pragma once
// A colour gradient over 0..1 with separate colour and alpha keys, each
// interpolated linearly; before the first and after the last key the end
// values hold. Particles fade over their lifetime through one.

#include <vector>

#include "engine/core/color.h"

namespace qor::engine {

struct GradientColorKey {
  Color color;        // alpha ignored; alpha comes from the alpha keys
  float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;  // 0..1
};

class Gradient {
 public:
  Gradient() = default;
  // Keys in any order; they are sorted by time. No colour keys mean white,
  // no alpha keys mean opaque.
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  Color Evaluate(float time) const;

  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace qor::engine
