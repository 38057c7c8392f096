#include "engine/assets/material_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor::engine {
namespace {

std::vector<std::string> Names(const MaterialProperties& properties) {
  std::vector<std::string> names;
  for (const auto& entry : properties.Floats()) names.push_back(entry.first);
  return names;
}

// Whatever order values are set in, they are walked by name, a name holds
// one value, and two sets of the same values are equal.
TEST(MaterialProperties, HoldsOneValueANameWalkedByName) {
  MaterialProperties a;
  a.SetFloat("_Smoothness", 0.1f);
  a.SetFloat("_Hue", 0.5f);
  a.SetFloat("_BlendStart", 3);
  a.SetFloat("_Hue", 0.25f);
  a.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(Names(a), (std::vector<std::string>{"_BlendStart", "_Hue", "_Smoothness"}));
  EXPECT_FLOAT_EQ(a.GetFloat("_Hue"), 0.25f);
  EXPECT_FALSE(a.HasFloat("_Color"));  // colours and floats apart
  EXPECT_TRUE(a.HasColor("_Color"));
  EXPECT_FALSE(a.FindFloat("_Hu").has_value());
  EXPECT_FALSE(a.FindFloat("_Huey").has_value());
  EXPECT_FLOAT_EQ(a.GetFloat("_Z", 7), 7);

  MaterialProperties b;
  b.SetColor("_Color", {1, 0, 0, 1});
  b.SetFloat("_Hue", 0.25f);
  b.SetFloat("_Smoothness", 0.1f);
  b.SetFloat("_BlendStart", 3);
  EXPECT_EQ(a, b);
  b.SetFloat("_Hue", 0.5f);
  EXPECT_NE(a, b);
}

// A pooled renderer's overrides are emptied and set again: what was there
// before is gone.
TEST(MaterialProperties, EmptiedHoldsNothingOfBefore) {
  MaterialProperties overrides;
  overrides.SetFloat("_Hue", 0.5f);
  overrides.SetColor("_Color", {0, 1, 0, 1});
  overrides = MaterialProperties();
  EXPECT_TRUE(overrides.Empty());
  overrides.SetFloat("_Hue", 0.75f);
  EXPECT_EQ(Names(overrides), std::vector<std::string>{"_Hue"});
  EXPECT_FALSE(overrides.HasColor("_Color"));
  overrides.Clear();
  EXPECT_TRUE(overrides.Empty());
  EXPECT_FALSE(overrides.HasFloat("_Hue"));
}

}  // namespace
}  // namespace qor::engine
