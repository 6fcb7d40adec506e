// A headless frame with 64 running tweens of every kind (positions, yoyo loops, paths, scales,
// colours, anchored positions, getter/setter values, a looping sequence) next to an empty frame in
// the same run, plus the tween step alone and a frame that also remakes one tween per frame (a
// carried piece following its slot). Each reports the heap allocations of a steady frame
// ("allocs/frame", goal 0 for the tween work; the empty frame shows what the rest of the frame
// costs on its own).
#include <benchmark/benchmark.h>

#include <cstdlib>
// The replaced operator new below forwards to malloc, so free is the right release; g++ cannot see
// that once both are inlined into one file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
#include <new>
#include <vector>

#include "engine/core/ColorTarget.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/Tweens.hpp"

namespace {

thread_local bool counting = false;
thread_local std::size_t allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

class Swatch : public Component, public IColorTarget {
public:
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& value) override { color = value; }
    glm::vec4 color{1.0f};
};

// 64 tweens, eight of each kind, all looping for ever.
struct World {
    Runtime runtime;
    std::vector<Object*> objects;
    Object* panel = nullptr;
    std::vector<float> values = std::vector<float>(8, 0.0f);

    World() {
        for (int i = 0; i < 64; ++i) objects.push_back(&runtime.CreateObject("piece"));
        panel = &runtime.CreateObject("panel", nullptr, TransformKind::Rect);
        for (int i = 0; i < 8; ++i) {
            auto& swatch = *objects[48 + i]->AddComponent<Swatch>();
            Tweens::Move(objects[i]->transform(), {1, 2, 0}, 0.5).SetLoops(-1, LoopType::Yoyo);
            Tweens::MoveLocal(objects[8 + i]->transform(), {0, 1, 0}, 0.4).SetEase(Ease::InOutBack).SetLoops(-1);
            Tweens::Path(objects[16 + i]->transform(), {{1, 1, 0}, {2, 0, 0}}, 0.2, PathType::CatmullRom,
                         PathMode::Sidescroller2D, 10)
                .SetEase(Ease::InOutBack)
                .SetLoops(-1, LoopType::Yoyo);
            Tweens::Scale(objects[24 + i]->transform(), 1.586f, 0.1).SetEase(Ease::InOutBounce).SetLoops(-1);
            Tweens::Scale(objects[32 + i]->transform(), 0.0f, 0.3).SetEase(Ease::OutExpo).SetLoops(-1, LoopType::Yoyo);
            Tweens::AnchorPositionX(*panel->rectTransform(), 0, 0.2).SetLoops(-1, LoopType::Yoyo);
            Tweens::Color(swatch, {1, 1, 1, 0.5f}, 0.75).SetLoops(-1, LoopType::Yoyo);
            float* value = &values[static_cast<std::size_t>(i)];
            if (i < 7) {
                Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 48.0f, 0.25).SetLoops(-1);
            } else {
                Sequence seq = Tweens::CreateSequence();
                seq.Insert(0, Tweens::Scale(objects[40]->transform(), 1.05f, 0.2));
                seq.Append(Tweens::Scale(objects[40]->transform(), 1.0f, 0.1));
                seq.InsertCallback(0.25, [value] { *value += 1; });
                seq.SetLoops(-1);
            }
        }
        Warm();
    }
    void Warm() {
        for (int i = 0; i < 30; ++i) runtime.Step(kFrame);
    }
    void Follow() { Tweens::MoveLocal(objects[63]->transform(), glm::vec3(0.0f), 0.3); }
};

template <class F>
double AllocationsPerFrame(F&& frame) {
    constexpr int kFrames = 100;
    allocations = 0;
    counting = true;
    for (int i = 0; i < kFrames; ++i) frame();
    counting = false;
    return static_cast<double>(allocations) / kFrames;
}

void EmptyFrame(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < 30; ++i) runtime.Step(kFrame);
    for (auto _ : state) runtime.Step(kFrame);
    state.counters["allocs/frame"] = AllocationsPerFrame([&] { runtime.Step(kFrame); });
}

void FrameWith64Tweens(benchmark::State& state) {
    World world;
    for (auto _ : state) world.runtime.Step(kFrame);
    state.counters["allocs/frame"] = AllocationsPerFrame([&] { world.runtime.Step(kFrame); });
    state.counters["tweens"] = static_cast<double>(TweenSystem::Current().pool().ActiveCount());
}

void TweenStepOf64(benchmark::State& state) {
    World world;
    TweenPool& pool = TweenSystem::Current().pool();
    for (auto _ : state) pool.Advance(kFrame);
    state.counters["allocs/frame"] = AllocationsPerFrame([&] { pool.Advance(kFrame); });
}

void FrameWith64TweensAndOneRemadeEachFrame(benchmark::State& state) {
    World world;
    for (int i = 0; i < 30; ++i) {
        world.Follow();
        world.runtime.Step(kFrame);
    }
    for (auto _ : state) {
        world.Follow();
        world.runtime.Step(kFrame);
    }
    state.counters["allocs/frame"] = AllocationsPerFrame([&] {
        world.Follow();
        world.runtime.Step(kFrame);
    });
}

BENCHMARK(EmptyFrame);
BENCHMARK(FrameWith64Tweens);
BENCHMARK(TweenStepOf64);
BENCHMARK(FrameWith64TweensAndOneRemadeEachFrame);

}  // namespace

BENCHMARK_MAIN();
