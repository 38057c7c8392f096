/*
 * Checks that an object's type name comes out without its namespaces.
 */
#include "engine/core/type_name.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor::engine {
namespace {

namespace deep::inside {
struct CustomFailure : std::runtime_error {
  CustomFailure() : std::runtime_error("x") {}
};
}  // namespace deep::inside

TEST(ShortTypeName, DropsNamespacesOfTheDynamicType) {
  const deep::inside::CustomFailure custom;
  // The static type here is std::exception, so the expected name requires a run-time type lookup.
  const std::exception& asBase = custom;
  EXPECT_EQ(ShortTypeName(asBase), "CustomFailure");
  EXPECT_EQ(ShortTypeName(std::out_of_range("x")), "out_of_range");
}

}  // namespace
}  // namespace qor::engine
