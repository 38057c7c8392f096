/*
 * Changes a material's shader, values, keywords and render state; each setter first refuses a
 * destroyed asset and then raises the revision, so a refused call leaves the revision alone.
 * Destroying clears the values and keywords but leaves the shader name and render state.
 */
#include "engine/assets/material.h"

namespace qor::engine {

Material::Material(std::string name, std::string shaderName)
    : Asset(std::move(name), AssetKind::Material), shaderName_(std::move(shaderName)) {}

void Material::SetShaderName(std::string shaderName) {
  RequireLive("SetShaderName");
  // Raised even when the new name equals the old, so a new revision means the material may differ,
  // not that it does.
  ++revision_;
  shaderName_ = std::move(shaderName);
}

void Material::SetBlendMode(BlendMode blend) {
  RequireLive("SetBlendMode");
  ++revision_;
  blend_ = blend;
  depthWrite_ = blend == BlendMode::Opaque;
}

void Material::SetCulling(CullMode culling) {
  RequireLive("SetCulling");
  ++revision_;
  culling_ = culling;
}

void Material::SetDepthWrite(bool write) {
  RequireLive("SetDepthWrite");
  ++revision_;
  depthWrite_ = write;
}

void Material::SetColor(const std::string& name, Color value) {
  RequireLive("SetColor");
  ++revision_;
  properties_.SetColor(name, value);
}

void Material::SetFloat(const std::string& name, float value) {
  RequireLive("SetFloat");
  ++revision_;
  properties_.SetFloat(name, value);
}

void Material::EnableKeyword(const std::string& keyword) {
  RequireLive("EnableKeyword");
  ++revision_;
  keywords_.insert(keyword);
}

void Material::DisableKeyword(const std::string& keyword) {
  RequireLive("DisableKeyword");
  ++revision_;
  keywords_.erase(keyword);
}

// Fields are assigned directly rather than through the setters, so depthWrite_ carries over as it
// is instead of being derived from the blend mode, and the copy's own revision starts at 0.
MaterialPtr Material::Copy() const {
  RequireLive("Copy");
  auto copy = std::make_shared<Material>(Name(), shaderName_);
  copy->properties_ = properties_;
  copy->keywords_ = keywords_;
  copy->blend_ = blend_;
  copy->culling_ = culling_;
  copy->depthWrite_ = depthWrite_;
  return copy;
}

void Material::ReleaseData() {
  // Destruction counts as a change too, so a holder comparing revisions notices that the values
  // are gone.
  ++revision_;
  properties_ = MaterialProperties();
  keywords_.clear();
}

}  // namespace qor::engine
