/*
 * Checks a material's named colours, floats and keywords, and the settings that say how it is
 * drawn: shader name, blend mode, culling and depth writing. A copy must carry all of these over
 * and then change independently of its original. Destroying a material empties its properties and
 * closes it to writes and copies, and a revision number lets a holder notice changes.
 */
#include "engine/assets/material.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace qor::engine {
namespace {

TEST(Material, MainColourIsTheColorProperty) {
  Material material("stone");
  EXPECT_FALSE(material.HasColor("_Color"));
  // White is only the value read in place of a missing "_Color"; the property itself stays unset
  // until a colour is written.
  EXPECT_EQ(material.MainColor(), (Color{1, 1, 1, 1}));
  material.SetMainColor({0.2f, 0.3f, 0.4f, 1});
  EXPECT_TRUE(material.HasColor("_Color"));
  EXPECT_EQ(material.GetColor("_Color"), (Color{0.2f, 0.3f, 0.4f, 1}));
}

TEST(Material, UnsetValuesReadAsDefaults) {
  Material material;
  EXPECT_FALSE(material.HasFloat("_Shine"));
  EXPECT_EQ(material.GetFloat("_Shine"), 0.0f);
  material.SetFloat("_Shine", 0.625f);
  EXPECT_EQ(material.GetFloat("_Shine"), 0.625f);
}

TEST(Material, KeywordsSwitchOnAndOff) {
  Material material;
  material.EnableKeyword("_EMISSION");
  // Enabling twice keeps a single entry, so one DisableKeyword is enough to switch it off.
  material.EnableKeyword("_EMISSION");
  EXPECT_TRUE(material.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(material.EnabledKeywords().size(), 1u);
  material.DisableKeyword("_EMISSION");
  // Disabling a keyword that was never enabled is accepted and does nothing.
  material.DisableKeyword("_NOT_THERE");
  EXPECT_FALSE(material.IsKeywordEnabled("_EMISSION"));
}

TEST(Material, StatesHowItIsDrawn) {
  Material plain;
  EXPECT_EQ(plain.ShaderName(), shaders::Lit);
  EXPECT_EQ(plain.Family(), ShaderFamily::Lit);
  EXPECT_EQ(plain.Blend(), BlendMode::Opaque);
  EXPECT_EQ(plain.Culling(), CullMode::Back);
  EXPECT_TRUE(plain.DepthWrite());

  Material glass("glass", shaders::Transparent);
  glass.SetBlendMode(BlendMode::AlphaBlend);
  EXPECT_EQ(glass.Family(), ShaderFamily::Transparent);
  EXPECT_FALSE(glass.DepthWrite()) << "a blended surface must not hide what lies behind it";
  // An explicit depth setting made after the blend mode wins over the one that came with blending.
  glass.SetDepthWrite(true);
  EXPECT_TRUE(glass.DepthWrite());

  // An unknown shader name is allowed, but gives no family instead of falling back to Lit.
  EXPECT_EQ(Material("odd", "Somebody/Toon").Family(), std::nullopt);
}

TEST(Material, EveryFamilyHasOneShaderName) {
  for (ShaderFamily family :
       {ShaderFamily::Lit, ShaderFamily::LitHue, ShaderFamily::Unlit, ShaderFamily::Transparent,
        ShaderFamily::Glow, ShaderFamily::Ground, ShaderFamily::Water, ShaderFamily::Sky,
        ShaderFamily::ColorGrade}) {
    // The lookup returns one family for a name, so two families sharing a name would fail here for
    // at least one of them. The list is written by hand: a new family is covered only once it is
    // added.
    EXPECT_EQ(FindShaderFamily(ShaderNameOf(family)), family) << ShaderNameOf(family);
  }
}

TEST(Material, CopyStartsEqualAndStaysIndependent) {
  auto original = std::make_shared<Material>("grass", "Two Tone");
  original->SetMainColor({0.5f, 0.4f, 0.3f, 1});
  original->SetFloat("_Blend", 36);
  original->EnableKeyword("_EMISSION");
  original->SetBlendMode(BlendMode::Additive);
  original->SetCulling(CullMode::Off);

  MaterialPtr copy = original->Copy();
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->Name(), "grass");
  EXPECT_EQ(copy->ShaderName(), "Two Tone");
  EXPECT_EQ(copy->Properties(), original->Properties());
  EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(copy->Blend(), BlendMode::Additive);
  EXPECT_EQ(copy->Culling(), CullMode::Off);
  // Nothing set depth writing directly on the original; additive blending turned it off, and the
  // copy must show the same.
  EXPECT_FALSE(copy->DepthWrite());

  copy->SetMainColor({0, 0, 1, 1});
  copy->SetFloat("_Blend", 1);
  copy->DisableKeyword("_EMISSION");
  copy->SetShaderName("Unlit");
  EXPECT_EQ(original->MainColor(), (Color{0.5f, 0.4f, 0.3f, 1}));
  EXPECT_EQ(original->GetFloat("_Blend"), 36.0f);
  EXPECT_TRUE(original->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(original->ShaderName(), "Two Tone");

  // Independence is checked the other way round too: a later write to the original must not show
  // in the copy.
  original->SetColor("_Tint", {1, 0, 0, 1});
  EXPECT_FALSE(copy->HasColor("_Tint"));

  // Destroying one leaves the other live.
  copy->Destroy();
  EXPECT_TRUE(original->IsLive());
}

TEST(Material, DestroyedMaterialIsNotLiveAndCannotBeCopiedOrWritten) {
  auto material = std::make_shared<Material>("glow");
  material->SetMainColor({1, 0, 0, 1});
  MaterialHandle handle = material;
  material->Destroy();
  EXPECT_FALSE(handle.IsLive());
  EXPECT_FALSE(IsLive(material));
  // Reading a destroyed material still works and finds no properties; only copying and writing
  // throw.
  EXPECT_TRUE(material->Properties().Empty());
  EXPECT_THROW(material->Copy(), std::logic_error);
  EXPECT_THROW(material->SetFloat("_X", 1), std::logic_error);
}

// Every change moves the revision on, a copy starts its own, and reading
// leaves it.
TEST(Material, RevisionMovesWithEveryChange) {
  Material material("glow");
  // The changes run in this order on one material, and the order matters. Depth writing is
  // switched on after AlphaBlend has turned it off, the keyword is enabled before it is disabled,
  // and Destroy comes last because later writes would throw.
  const std::function<void(Material&)> changes[] = {
      [](Material& m) { m.SetShaderName("Unlit"); },
      [](Material& m) { m.SetBlendMode(BlendMode::AlphaBlend); },
      [](Material& m) { m.SetCulling(CullMode::Off); },
      [](Material& m) { m.SetDepthWrite(true); },
      [](Material& m) { m.SetColor("_Tint", {1, 0, 0, 1}); },
      [](Material& m) { m.SetMainColor({0, 1, 0, 1}); },
      [](Material& m) { m.SetFloat("_X", 2); },
      [](Material& m) { m.EnableKeyword("_EMISSION"); },
      [](Material& m) { m.DisableKeyword("_EMISSION"); },
      [](Material& m) { m.Destroy(); },
  };
  for (const auto& change : changes) {
    const uint64_t before = material.Revision();
    (void)material.GetColor("_Tint");
    (void)material.IsKeywordEnabled("_EMISSION");
    EXPECT_EQ(material.Revision(), before);
    // At revision 0 a copy that took over the number would also show 0, so the check waits until
    // the material has moved on.
    if (material.IsLive() && material.Revision() > 0) {
      EXPECT_EQ(material.Copy()->Revision(), 0u);
    }
    change(material);
    EXPECT_NE(material.Revision(), before);
  }
}

}  // namespace
}  // namespace qor::engine
