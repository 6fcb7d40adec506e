#pragma once
// A component as a scene file authors it: a one-object document whose component entry lists the
// component's editor fields, built by the scene loader onto an object of the test (inside a
// builder run, so the component wakes once its fields are set).
//
//   auto pop = support::BuildAuthored<engine::TweenAnimation>(runtime, image,
//       R"({"component": "TweenAnimation", "tweens": [{"type": "Scale", "to": [1, 1, 1, 0]}]})");
//   EXPECT_TRUE(pop.problems.empty()) << pop.Describe();
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace support {

template <class C>
struct Authored {
    C* component = nullptr;
    engine::SceneProblems problems;
    std::shared_ptr<const engine::SceneDocument> document;

    // "TweenAnimation.tweens[0].type: unknown value \"Spin\"" for each problem.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& p : problems) out.push_back(p.field.empty() ? p.message : p.field + ": " + p.message);
        return out;
    }
    std::string Describe() const {
        std::string all;
        for (const auto& p : problems) all += p.ToString() + "\n";
        return all;
    }
};

template <class C>
Authored<C> BuildAuthored(engine::Runtime& runtime, engine::Object& on, std::string_view componentEntry) {
    Authored<C> built;
    const std::string text =
        R"({"objects": [{"name": ")" + on.name + R"(", "components": [)" + std::string(componentEntry) + "]}]}";
    std::string error;
    built.document = engine::SceneDocument::Parse(text, "scenes/authored.json", &error);
    EXPECT_TRUE(built.document) << error;
    if (!built.document) return built;
    runtime.RunBuilder([&] { built.problems = engine::SceneBuilder::BuildInto(*built.document, on); });
    const auto all = on.GetComponents<C>();
    built.component = all.empty() ? nullptr : all.back();
    return built;
}

}  // namespace support
