#pragma once
// A runtime stepped in frames of 1/8 s (exact in binary, so durations land on frame ends), and a
// colour target component for colour and fade tweens.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/ColorTarget.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace engine::test {

class Swatch : public Component, public IColorTarget {
public:
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& value) override {
        color = value;
        ++writes;
    }
    glm::vec4 color{1.0f};
    int writes = 0;
};

class TweenFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    // A tween made now takes its start value in the next frame; its clock runs from the one after.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(kFrame);
    }
    Object& Make(const char* name = "thing") { return runtime.CreateObject(name); }

    Runtime runtime;
};

inline void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::test
