/*
 * Checks that a Material keeps named float and colour parameters apart from its shader name, and
 * that overwriting them costs no heap allocation.
 */
#include "engine/render/Material.hpp"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonShaders.hpp"
#include "support/AllocationCounter.hpp"

namespace engine {
namespace {

TEST(MaterialTest, ParametersKeepTheirLastValueAndUnsetOnesGiveTheFallback) {
    Material material{std::string(kSkeletonFillShader)};
    EXPECT_FALSE(material.HasFloat(kFillPhase));
    // An unset float reads as 0 and an unset colour as opaque white; reading does not need a Set
    // first.
    EXPECT_FLOAT_EQ(material.GetFloat(kFillPhase), 0.0f);
    EXPECT_EQ(material.GetColor(kFillColor), glm::vec4(1.0f));

    material.SetFloat(kFillPhase, 0.3f);
    material.SetFloat(kFillPhase, 0.1f);
    material.SetColor(kFillColor, {1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(material.GetFloat("_FillPhase"), 0.1f);
    // The second SetFloat replaced the first value instead of adding another entry.
    EXPECT_EQ(material.floats.size(), 1u);
    EXPECT_EQ(material.GetColor("_FillColor"), glm::vec4(1, 1, 1, 0.5f));

    material.shader = kSkeletonTintShader;  // switching the shader keeps the parameters
    EXPECT_EQ(material.shader, "Skeleton/Tint");
    EXPECT_FLOAT_EQ(material.GetFloat(kFillPhase), 0.1f);
}

TEST(MaterialTest, RewritingAParameterEveryFrameAllocatesNothing) {
    if (!support::AllocationCounter::Available()) GTEST_SKIP() << "allocation counting is off under sanitizers";
    Material material;
    // Both parameters are set once before counting starts, since a first Set adds an entry and may
    // allocate; the loop then measures overwriting alone.
    material.SetFloat(kFillPhase, 0);
    material.SetColor(kFillColor, glm::vec4(1.0f));
    support::AllocationCounter counter;
    for (int frame = 0; frame < 100; ++frame) {
        material.SetFloat(kFillPhase, static_cast<float>(frame) / 100);
        material.SetColor(kFillColor, {1, 1, 1, 1.0f - static_cast<float>(frame) / 100});
    }
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace engine
