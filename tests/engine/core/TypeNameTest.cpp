/*
 * Checks that readable type names lose their namespaces and enclosing scopes, whether the type is
 * global to a namespace, local to a function or a template argument.
 */
#include "engine/core/TypeName.hpp"

#include <gtest/gtest.h>

#include <map>

namespace outer::inner {
struct Service {};
template <class T>
struct Hub {};
}  // namespace outer::inner

namespace engine {
namespace {

struct Local {};

TEST(TypeNameTest, DropsNamespacesAndScopesEverywhere) {
    struct InFunction {};
    EXPECT_EQ(TypeName<outer::inner::Service>(), "Service");
    EXPECT_EQ(TypeName<Local>(), "Local");
    EXPECT_EQ(TypeName<InFunction>(), "InFunction");
    EXPECT_EQ(TypeName<outer::inner::Hub<outer::inner::Service>>(), "Hub<Service>");
    EXPECT_EQ(TypeName<int>(), "int");
    // Qualifiers inside the angle brackets go as well, while the space in unsigned int has to
    // stay.
    EXPECT_EQ(StripQualifiers("a::b::C<x::Y, unsigned int>"), "C<Y, unsigned int>");
}

}  // namespace
}  // namespace engine
