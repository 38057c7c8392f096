#pragma once
// A material: which shader draws a surface and the values it is given (named
// colours and floats, shader keywords switched on). The main colour is the
// colour property "_Color"; a material need not have one.

#include <memory>
#include <set>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/material_properties.h"
#include "engine/core/color.h"

namespace qor::engine {

class Material;
using MaterialPtr = std::shared_ptr<Material>;
using MaterialHandle = AssetHandle<Material>;

class Material : public Asset {
 public:
  static constexpr const char* MainColorName = "_Color";

  explicit Material(std::string name = "", std::string shaderName = "Standard Lit");

  const std::string& ShaderName() const { return shaderName_; }
  void SetShaderName(std::string shaderName);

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

  // A new, live material with the same name, shader, values and keywords that
  // shares nothing with this one. Throws std::logic_error on a destroyed
  // material, whose values are gone.
  MaterialPtr Copy() const;

 protected:
  void ReleaseData() override;

 private:
  std::string shaderName_;
  MaterialProperties properties_;
  std::set<std::string> keywords_;
};

}  // namespace qor::engine
