/*
 * Colour and alpha are sampled separately by one shared template, then joined into a Color. Each
 * key list may therefore have its own times and length, or be empty. The constructor's sorting is
 * what makes the binary search valid.
 */
#include "engine/math/gradient.h"

#include <algorithm>

namespace qor::engine {
namespace {

// Value needs +, - and scaling by a float; read extracts it from a key.
template <class Key, class Value, class Read>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Read read) {
  if (keys.empty()) return fallback;
  // NaN also ends here, with the first key's value.
  if (!(time > keys.front().time)) return read(keys.front());
  if (!(time < keys.back().time)) return read(keys.back());
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Key& key) { return t < key.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  // Keys at 0.2 and 0.6 sampled at 0.3 give s = 0.25, a quarter of the way to b.
  const float s = span > 0.0f ? (time - a.time) / span : 1.0f;
  return read(a) + (read(b) - read(a)) * s;
}

// Carries the arithmetic Sample needs, without alpha.
struct Rgb {
  float r, g, b;
  Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
  Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
  Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
  // Keys of equal time keep their given order, so a pair of them forms a hard step.
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
  const Rgb rgb = Sample(colorKeys_, time, Rgb{1.0f, 1.0f, 1.0f}, [](const GradientColorKey& key) {
    return Rgb{key.color.r, key.color.g, key.color.b};
  });
  const float alpha =
      Sample(alphaKeys_, time, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace qor::engine
