/*
 * Checks what a ComponentRegistry knows about a type once it is registered: its name, its
 * std::type_index and a list of fields, each with a readable kind. The first test asks the shared
 * registry, so it adds the scene test components before it looks anything up. The other two fill a
 * registry of their own, which makes their results depend on nothing but their own calls.
 */
#include "engine/scene/ComponentRegistry.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneTestComponents.hpp"

namespace engine::test {

// A type whose declaration takes a name the file format reserves, and one with a private field.
class Clashing : public Component {
public:
    int component = 0;
    int fine = 0;
};

class Private : public Component {
public:
    int secret() const { return secret_; }

private:
    // Lets the YUT_COMPONENT line below reach secret_; without it the field list would name a
    // private member.
    YUT_FIELDS_ACCESS;
    int secret_ = 0;
};

}  // namespace engine::test

YUT_COMPONENT(engine::test::Clashing, component, fine);
YUT_COMPONENT(engine::test::Private, secret_);

namespace engine::test {
namespace {

std::vector<std::string> Names(const ComponentType& type) {
    std::vector<std::string> names;
    // Joins name and kind, as in "id: whole number", so that one comparison checks both along with
    // the order.
    for (const auto& f : type.fields) names.push_back(f.name + ": " + f.kind);
    return names;
}

TEST(ComponentRegistryTest, ATypeIsKnownByItsClassNameWithItsFieldsInDeclarationOrderBaseFirst) {
    auto& registry = ComponentRegistry::Shared();
    RegisterSceneTestComponents(registry);
    const ComponentType* special = registry.Find("SpecialGadget");
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->type, std::type_index(typeid(SpecialGadget)));
    // SpecialGadget adds only extra to Gadget's fields, so the count is one higher, flag stays
    // first and extra comes last.
    ASSERT_EQ(special->fields.size(), registry.Find("Gadget")->fields.size() + 1);
    EXPECT_EQ(special->fields.front().name, "flag");
    EXPECT_EQ(special->fields.back().name, "extra");
    EXPECT_EQ(Names(*registry.Find("Linker")),
              (std::vector<std::string>{
                  "target: a reference to an object", "weakTarget: a reference to an object",
                  "gadget: a reference to a component", "weakGadget: a reference to a component",
                  "any: a reference to a component", "where: a reference to an object's transform",
                  "panel: a reference to a UI object's rectangle", "chain: a list of a reference to an object"}));
    EXPECT_EQ(registry.Find("Marker")->fields[0].kind, "whole number");
    EXPECT_EQ(registry.Find(std::type_index(typeid(Marker))), registry.Find("Marker"));
    EXPECT_EQ(registry.Find("AudioSource")->fields.size(), 2u) << "the engine's own types are there from the start";
    EXPECT_EQ(Names(*registry.Find("AudioSource"))[0], "clip: audio clip (an asset path)");
}

TEST(ComponentRegistryTest, RegisteringAgainChangesNothingAndReservedFieldNamesAreRefused) {
    ComponentRegistry registry;
    LogCapture log;
    registry.Register<Clashing>();
    // The second call must neither add a type nor repeat the message about the field component,
    // which the log count of 1 below shows.
    registry.Register<Clashing>();
    EXPECT_EQ(registry.Types().size(), 1u);
    EXPECT_EQ(Names(*registry.Find("Clashing")), (std::vector<std::string>{"fine: whole number"}));
    EXPECT_EQ(log.Count("declares the field \"component\""), 1u);
}

TEST(ComponentRegistryTest, AClassCanOpenItsPrivateFieldsToItsDeclaration) {
    ComponentRegistry registry;
    registry.Register<Private>();
    ASSERT_NE(registry.Find("Private")->FindField("secret_"), nullptr);
}

}  // namespace
}  // namespace engine::test
