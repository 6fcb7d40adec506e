// Per-frame cost of the skeleton runtime for a board of eight pieces: advance the tracks, apply
// them, pose the bones and lay out the quads in world space, next to an empty frame over the same
// eight components in the same run (these machines are noisy; compare the rows, not absolute
// figures). The allocs/frame counter must stay at 0.
//   EmptyFrame     the loop over the eight components alone
//   Skeleton30     a 30-bone skeleton (30 slots, every bone keyed, a looping animation with an
//                  attachment switch), eight of them
//   ShippedPiece   assets/skeletons/piece.json playing "move" then looping "idle", eight of them
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "base/assets/AssetPath.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Runtime.hpp"
#include "support/AllocationCounter.hpp"

// Heap allocations are counted with the tests' counter (support/AllocationCounter).

namespace {

using engine::SkeletonAnimation;
using engine::SkeletonData;

constexpr int kPieces = 8;
constexpr float kFrame = 1.0f / 60;

// A chain of 10 bones with two 10-bone limbs hanging off its third bone; one slot per bone.
std::string ThirtyBoneSkeleton() {
    std::string bones = R"({"name": "b0"})";
    std::string slots, skin, timelines;
    for (int i = 1; i < 30; ++i) {
        const int parent = i == 10 || i == 20 ? 2 : i - 1;
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(parent) +
                 R"(", "x": 12, "rotation": 5})";
    }
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i);
        slots +=
            std::string(i ? ", " : "") + R"({"name": "s)" + n + R"(", "bone": "b)" + n + R"(", "attachment": "a"})";
        skin +=
            std::string(i ? ", " : "") + R"("s)" + n +
            R"(": {"a": {"sprite": "sprites/a.svg", "width": 10, "height": 6}, "b": {"sprite": "sprites/b.svg", "width": 10, "height": 6}})";
        timelines +=
            std::string(i ? ", " : "") + R"("b)" + n +
            R"(": {"rotate": [{"time": 0}, {"time": 0.5, "angle": 20}, {"time": 1}], "translate": [{"time": 0}, {"time": 1, "y": 3}], "scale": [{"time": 0}, {"time": 0.5, "x": 1.1, "y": 0.9}, {"time": 1}]})";
    }
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": {"default": {)" + skin +
           R"(}}, "animations": {"loop": {"bones": {)" + timelines +
           R"(}, "slots": {"s5": {"attachment": [{"time": 0, "name": "a"}, {"time": 0.5, "name": "b"}], "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ffffff00"}]}}}}})";
}

struct Board {
    engine::Runtime runtime;
    std::vector<SkeletonAnimation*> pieces;

    explicit Board(std::shared_ptr<const SkeletonData> data, const char* first, const char* then) {
        for (int i = 0; i < kPieces; ++i) {
            auto* anim = runtime.CreateObject("piece").AddComponent<SkeletonAnimation>();
            anim->skeletonDataAsset = data;
            anim->Initialize(true);
            anim->state().SetAnimation(0, first, then == nullptr);
            if (then) anim->state().AddAnimation(0, then, true, 0);
            anim->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            pieces.push_back(anim);
        }
    }
};

void RunFrames(benchmark::State& state, Board& board, bool pose) {
    for (int warm = 0; warm < 120; ++warm) {
        for (SkeletonAnimation* anim : board.pieces) anim->Advance(kFrame);
    }
    const support::AllocationCounter counter;
    for (auto _ : state) {
        for (SkeletonAnimation* anim : board.pieces) {
            if (pose) {
                anim->Advance(kFrame);
                benchmark::DoNotOptimize(anim->Quads().data());
            } else {
                benchmark::DoNotOptimize(anim);
            }
        }
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = static_cast<double>(counter.Count()) / static_cast<double>(state.iterations());
}

std::shared_ptr<const SkeletonData> Parsed(const std::string& text) {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    if (!SkeletonData::Parse(text, "bench.json", data, error)) throw std::runtime_error(error);
    return data;
}

std::shared_ptr<const SkeletonData> Shipped() {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    if (!SkeletonData::Load(base::AssetPath("skeletons/piece.json"), data, error)) throw std::runtime_error(error);
    return data;
}

void EmptyFrame(benchmark::State& state) {
    Board board(Parsed(ThirtyBoneSkeleton()), "loop", nullptr);
    RunFrames(state, board, false);
}

void Skeleton30(benchmark::State& state) {
    Board board(Parsed(ThirtyBoneSkeleton()), "loop", nullptr);
    RunFrames(state, board, true);
}

void ShippedPiece(benchmark::State& state) {
    Board board(Shipped(), "move", "idle");
    RunFrames(state, board, true);
}

BENCHMARK(EmptyFrame);
BENCHMARK(Skeleton30);
BENCHMARK(ShippedPiece);

}  // namespace

BENCHMARK_MAIN();
