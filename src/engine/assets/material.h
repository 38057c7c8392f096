#pragma once
// A material: which shader draws a surface, the values it is given (named
// colours and floats, shader keywords switched on) and the render state it
// asks for (blending, culling, depth writes; see material_shaders.h). The
// main colour is the colour property "_Color"; a material need not have one.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/material_properties.h"
#include "engine/assets/material_shaders.h"
#include "engine/core/color.h"

namespace qor::engine {

class Material;
using MaterialPtr = std::shared_ptr<Material>;
using MaterialHandle = AssetHandle<Material>;

class Material : public Asset {
 public:
  static constexpr const char* MainColorName = "_Color";

  explicit Material(std::string name = "", std::string shaderName = shaders::Lit);

  const std::string& ShaderName() const { return shaderName_; }
  void SetShaderName(std::string shaderName);
  // The family the shader name names; none when the renderer does not know
  // it (it then draws the material as Lit in its main colour).
  std::optional<ShaderFamily> Family() const { return FindShaderFamily(shaderName_); }

  BlendMode Blend() const { return blend_; }
  // Also sets depth writes: on for Opaque, off for the blended modes, which
  // must not hide what lies behind them. Call SetDepthWrite after it to differ.
  void SetBlendMode(BlendMode blend);
  CullMode Culling() const { return culling_; }
  void SetCulling(CullMode culling);
  bool DepthWrite() const { return depthWrite_; }
  void SetDepthWrite(bool write);

  // "_Color", or white when the material has none.
  Color MainColor() const { return properties_.GetColor(MainColorName); }
  void SetMainColor(Color color) { SetColor(MainColorName, color); }

  bool HasColor(const std::string& name) const { return properties_.HasColor(name); }
  bool HasFloat(const std::string& name) const { return properties_.HasFloat(name); }
  Color GetColor(const std::string& name) const { return properties_.GetColor(name); }
  float GetFloat(const std::string& name) const { return properties_.GetFloat(name); }
  void SetColor(const std::string& name, Color value);
  void SetFloat(const std::string& name, float value);
  const MaterialProperties& Properties() const { return properties_; }

  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.contains(keyword); }
  const std::set<std::string>& EnabledKeywords() const { return keywords_; }

  // A new, live material with the same name, shader, values, keywords and
  // render state that shares nothing with this one. Throws std::logic_error
  // on a destroyed material, whose values are gone.
  MaterialPtr Copy() const;

  // Changes with every change of a value, a keyword or the render state, so
  // that a copy can tell whether it still matches this material.
  uint64_t Revision() const { return revision_; }

 protected:
  void ReleaseData() override;

 private:
  std::string shaderName_;
  MaterialProperties properties_;
  std::set<std::string> keywords_;
  BlendMode blend_ = BlendMode::Opaque;
  CullMode culling_ = CullMode::Back;
  bool depthWrite_ = true;
  uint64_t revision_ = 0;
};

}  // namespace qor::engine
