#pragma once
// The game's stick table in a runtime of its own, with seeded random numbers and a "YutDust"
// effect that records where it was placed; frames are stepped at the fixed step.
//
//   support::StickTable t;
//   t.Yut(0).ThrowYut(yut::YutType::Back, false);
//   ASSERT_TRUE(t.StepUntilAllRest());
#include <algorithm>
#include <cstdint>

#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/pool/EffectPool.hpp"
#include "game/Yut.hpp"
#include "game/YutTable.hpp"

namespace support {

class StickTable {
public:
    static constexpr double kStep = engine::Runtime::kFixedDeltaTime;

    explicit StickTable(std::uint32_t seed = 1) {
        engine::Random::InitState(seed);
        pool().Register(
            yut::Yut::kDustEffect, [](engine::Object& o) { o.name = "Dust"; }, 0.5);
        table = yut::YutTable::Build(runtime.activeScene());
        runtime.Step(kStep);  // the sticks' first frame
    }

    yut::Yut& Yut(int i) const { return *table.yuts[static_cast<std::size_t>(i)]; }
    engine::EffectPool& pool() { return runtime.services().Get<engine::EffectPool>(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(kStep);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kStep + 0.5)); }

    bool AllAtRest() const {
        return std::all_of(table.yuts.begin(), table.yuts.end(), [](const yut::Yut* y) { return y->IsAtRest(); });
    }
    // Steps until every stick lies still on its target face; false when that takes longer.
    bool StepUntilAllRest(double seconds = 4.0) {
        for (double t = 0; t < seconds; t += kStep) {
            runtime.Step(kStep);
            if (AllAtRest()) return true;
        }
        return false;
    }

    engine::Runtime runtime;
    yut::YutTable table;
};

}  // namespace support
