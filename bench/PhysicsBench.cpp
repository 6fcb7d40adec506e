// Cost of the physics in a frame, next to an empty frame of the same runtime in the same run
// (these machines are noisy: compare the rows, not absolute figures). Every frame here is one
// Step(0.02), so it holds exactly one fixed step.
//   EmptyFrame          a runtime with nothing in it
//   FourSticksInFlight  four thrown sticks tumbling through the air over a ground (re-thrown,
//                       outside the timing, before they land)
//   ThrowAndLand        one whole throw of four sticks: flight, landing contacts, settling (2 s)
// Each reports the heap allocations per frame of its steady frames.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationReport.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CollisionHandler.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "support/AllocationCounter.hpp"

namespace {

using namespace engine;

constexpr double kStep = Runtime::kFixedDeltaTime;

// Halts a stick on the ground, as a landing yut stick does.
class Lander : public Component, public ICollisionHandler {
public:
    void OnCollisionEnter(const Collision& c) override {
        if (!c.other->CompareTag("GameGround")) return;
        auto* body = gameObject().GetComponent<Rigidbody>();
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
};

struct Table {
    Table() {
        Object& ground = runtime.CreateObject("Ground");
        ground.tag = "GameGround";
        auto* box = ground.AddComponent<BoxCollider>();
        box->size = {40, 1, 40};
        box->center = {0, -0.5f, 0};
        for (int i = 0; i < 4; ++i) {
            Object& stick = runtime.CreateObject("Stick" + std::to_string(i));
            stick.AddComponent<Rigidbody>()->mass = 0.5f;
            stick.AddComponent<BoxCollider>()->size = {0.25f, 0.06f, 1.2f};
            stick.AddComponent<Lander>();
            sticks.push_back(&stick);
        }
        Throw();
        runtime.Step(kStep);
    }

    // Back to the start, at rest, then thrown as the throw controller does.
    void Throw() {
        for (int i = 0; i < 4; ++i) {
            Object& stick = *sticks[static_cast<std::size_t>(i)];
            stick.transform().SetPosition({i * 0.4f - 0.6f, 0.6f, 0});
            stick.transform().SetRotation(glm::quat(1, 0, 0, 0));
            auto* body = stick.GetComponent<Rigidbody>();
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
            const float sx = i < 2 ? 1.0f : -1.0f;
            const float sz = i % 2 == 1 ? 1.0f : -1.0f;
            body->AddForce({sx * 0.3f, 3.5f, sz * 0.3f}, ForceMode::Impulse);
            body->AddTorque({0.3f, 0.2f * sx, 0}, ForceMode::Impulse);
        }
    }

    Runtime runtime;
    std::vector<Object*> sticks;
};

void BM_EmptyFrame(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < 10; ++i) runtime.Step(kStep);
    std::size_t allocations = 0;
    for (auto _ : state) {
        support::AllocationCounter counter;
        runtime.Step(kStep);
        allocations += counter.Count();
    }
    bench::ReportAllocations(state, allocations, state.iterations());
}
BENCHMARK(BM_EmptyFrame);

void BM_FourSticksInFlight(benchmark::State& state) {
    Table table;
    constexpr int kFlightFrames = 30;  // up and most of the way down, never touching
    int frame = 0;
    std::size_t allocations = 0;
    std::int64_t counted = 0;
    for (auto _ : state) {
        if (++frame == kFlightFrames) {
            state.PauseTiming();
            table.Throw();
            frame = 0;
            state.ResumeTiming();
        }
        support::AllocationCounter counter;
        table.runtime.Step(kStep);
        if (frame > 2) {  // the frames right after a throw set the new flight up
            allocations += counter.Count();
            ++counted;
        }
    }
    bench::ReportAllocations(state, allocations, counted);
}
BENCHMARK(BM_FourSticksInFlight);

void BM_ThrowAndLand(benchmark::State& state) {
    Table table;
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i) table.runtime.Step(kStep);  // a first throw warms the pools
    std::size_t allocations = 0;
    for (auto _ : state) {
        table.Throw();
        support::AllocationCounter counter;
        for (int i = 0; i < kFrames; ++i) table.runtime.Step(kStep);
        allocations += counter.Count();
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench::ReportAllocations(state, allocations, state.iterations() * kFrames);
}
BENCHMARK(BM_ThrowAndLand);

}  // namespace

BENCHMARK_MAIN();
