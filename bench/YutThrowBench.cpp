// The throw, measured headless at the fixed step (every frame is one Step(0.02), one physics step).
//
// Part one, before the timed rows: 10,000 seeded throws of the four sticks of the game's stick
// table, each to a result drawn at random among all seven (NAK included). Each throw starts from a
// Reset, waits as a player would before the result comes back, throws, and steps frames until all
// four sticks lie still. It prints the share of throws that came to rest on the server's faces, the
// share of sticks (and of throws) that needed the turn-over settle, and the time from the throw to
// the last stick's rest, median and p99. The same run is repeated with the throw in the very frame
// after the Reset (before the corrective roll may act), the worst case.
//
// Part two, Google Benchmark rows, each frame one Step(0.02):
//   EmptyFrame              a runtime with nothing in it (the baseline)
//   SticksAtRest            the stick table alone, all four sticks lying still
//   ThrowPhaseWaiting       the throw controller in the user's throw phase, screen not held
//   GaugeCharging           the same with the screen held: the gauge moves and notifies every frame
//   ResultShown             the five seconds after a result that came 1 s into the throw phase:
//                           sticks flying, landing and resting,
//                           the images' pop-in tweens, the countdown (the result's own frame and
//                           the frame of its sound are left out of the allocation count)
// Each reports its heap allocations per counted frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "AllocationReport.hpp"
#include "base/assets/AssetPath.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/input/SimulatedInput.hpp"
#include "engine/pool/EffectPool.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/Image.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "game/Yut.hpp"
#include "game/YutFaces.hpp"
#include "game/YutTable.hpp"
#include "game/YutThrowController.hpp"
#include "match/SoundManager.hpp"
#include "network/SessionManager.hpp"
#include "support/AllocationCounter.hpp"

namespace {

using namespace engine;
using yut::Yut;
using yut::YutFaces;
using yut::YutResult;
using yut::YutTable;

constexpr double kStep = Runtime::kFixedDeltaTime;
constexpr double kGiveUp = 6.0;  // a throw still not over by then counts as never resting

void RegisterDust(Runtime& runtime) {
    runtime.services().Get<EffectPool>().Register(
        Yut::kDustEffect, [](Object&) {}, 0.6);
}

struct ThrowStats {
    int throws = 0;
    int rightFaces = 0;
    int neverRested = 0;
    int sticksSettled = 0;
    int throwsSettled = 0;
    std::vector<double> restTimes;

    double Percentile(double p) const {
        if (restTimes.empty()) return 0;
        std::vector<double> sorted = restTimes;
        std::sort(sorted.begin(), sorted.end());
        const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(at, sorted.size() - 1)];
    }
};

ThrowStats RunThrows(int count, std::uint32_t seed, double waitAfterReset) {
    Runtime runtime;
    Random::InitState(seed);
    RegisterDust(runtime);
    const YutTable table = YutTable::Build(runtime.activeScene());
    runtime.Step(kStep);
    std::mt19937 results(seed ^ 0x9e3779b9u);
    std::uniform_int_distribution<int> pick(-1, 5);

    ThrowStats stats;
    for (int n = 0; n < count; ++n) {
        const auto result = static_cast<YutResult>(pick(results));
        const YutFaces faces = YutFaces::For(result);
        for (Yut* y : table.yuts) y->Reset();
        for (double t = 0; t < waitAfterReset - 1e-9; t += kStep) runtime.Step(kStep);
        for (int i = 0; i < 4; ++i) table.yuts[i]->ThrowYut(faces.faces[i], faces.isFall[i]);
        double elapsed = 0;
        auto allAtRest = [&] {
            return std::all_of(table.yuts.begin(), table.yuts.end(), [](const Yut* y) { return y->IsAtRest(); });
        };
        while (!allAtRest() && elapsed < kGiveUp) {
            runtime.Step(kStep);
            elapsed += kStep;
        }
        ++stats.throws;
        if (!allAtRest()) {
            ++stats.neverRested;
            continue;
        }
        stats.restTimes.push_back(elapsed);
        bool right = true;
        int settled = 0;
        for (const Yut* y : table.yuts) {
            right = right && y->IsTargetFaceUp();
            settled += y->SettleCount() > 0 ? 1 : 0;
        }
        stats.rightFaces += right ? 1 : 0;
        stats.sticksSettled += settled;
        stats.throwsSettled += settled > 0 ? 1 : 0;
    }
    return stats;
}

void PrintThrows(const char* title, const ThrowStats& s) {
    const double throws = s.throws > 0 ? s.throws : 1;
    std::printf("%s\n", title);
    std::printf("  throws                      %d\n", s.throws);
    std::printf("  at rest on the server's faces  %.2f %%  (never at rest within %.0f s: %d)\n",
                100.0 * s.rightFaces / throws, kGiveUp, s.neverRested);
    std::printf("  sticks that needed the settle  %.2f %%  (throws with one: %.2f %%)\n",
                100.0 * s.sticksSettled / (4.0 * throws), 100.0 * s.throwsSettled / throws);
    std::printf("  time to rest, last stick    median %.2f s, p99 %.2f s, max %.2f s\n", s.Percentile(0.5),
                s.Percentile(0.99), s.Percentile(1.0));
}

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

void BM_SticksAtRest(benchmark::State& state) {
    Runtime runtime;
    RegisterDust(runtime);
    YutTable::Build(runtime.activeScene());
    for (int i = 0; i < 10; ++i) runtime.Step(kStep);
    std::size_t allocations = 0;
    for (auto _ : state) {
        support::AllocationCounter counter;
        runtime.Step(kStep);
        allocations += counter.Count();
    }
    bench::ReportAllocations(state, allocations, state.iterations());
}
BENCHMARK(BM_SticksAtRest);

// The throw controller over the stick table, with the throw interface, the two result images and
// their pop-in tweens, the sound manager, the game status with the user in seat 0.
// The module's assets with a picture for each result image: a temporary folder linking the real
// locale/ and holding sprites/DiceText/ of its own, which YUT_ASSETS_DIR points at for the run.
class ResultPictures {
public:
    ResultPictures() {
        namespace fs = std::filesystem;
        const fs::path real = base::AssetsDirectory();
        root_ = fs::temp_directory_path() / ("yut-throw-bench-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "sprites" / "DiceText");
        fs::create_directory_symlink(real / "locale", root_ / "locale");
        const auto picture = PortablePixmapDecoder::EncodePam(Bitmap(8, 4));
        for (const char* name : {"back_do", "nak", "do", "gae", "geol", "yut", "mo"}) {
            for (const char* language : {"ko", "en", "ar", "ja"}) {
                for (const char* kind : {"dice_result_", "dice_result_space_"}) {
                    std::ofstream out(
                        root_ / "sprites" / "DiceText" / (std::string(kind) + name + "_" + language + ".pam"),
                        std::ios::binary);
                    out.write(reinterpret_cast<const char*>(picture.data()),
                              static_cast<std::streamsize>(picture.size()));
                }
            }
        }
        ::setenv("YUT_ASSETS_DIR", root_.c_str(), 1);
    }
    ~ResultPictures() {
        ::unsetenv("YUT_ASSETS_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

struct ThrowScene {
    ThrowScene() {
        Random::InitState(11);
        RegisterDust(runtime);
        Object& sound = runtime.CreateObject("SoundManager");
        sound.AddComponent<AudioSource>();
        sound.AddComponent<yut::SoundManager>();
        // The user (id 7) in seat 0 of the room.
        auto* session = runtime.CreateObject("Session").AddComponent<Kestrane::Network::SessionManager>();
        session->Session = std::make_shared<Kestrane::Network::QuillmoorLoginData>();
        session->Session->id = 7;
        auto* status = runtime.CreateObject("GameStatus").AddComponent<yut::NewYearGameStatusManager>();
        status->roomDetailData = std::make_shared<yut::UserRoomDetailData>();
        for (int seat = 0; seat < 4; ++seat) {
            yut::UserRoomMemberData member;
            member.gameIndex = seat;
            member.userId = seat == 0 ? 7 : 100 + seat;
            status->roomDetailData->userList.push_back(member);
        }
        table = YutTable::Build(runtime.activeScene());
        Object& ui = runtime.CreateObject("YutUI", nullptr, TransformKind::Rect);
        auto* fill = runtime.CreateObject("Fill", &ui, TransformKind::Rect).AddComponent<Image>();
        runtime.RunBuilder([&] {
            Image* images[2];
            for (int i = 0; i < 2; ++i) {
                Object& o =
                    runtime.CreateObject(i == 0 ? "ResultImage" : "ResultSpaceImage", nullptr, TransformKind::Rect);
                auto* pop = o.AddComponent<TweenAnimation>();
                pop->autoPlay = false;
                TweenAnimation::Track grow;
                grow.hasFrom = true;
                grow.from = glm::vec4(0.0f);
                grow.duration = 0.3;
                pop->tweens.push_back(grow);
                images[i] = o.AddComponent<Image>();
            }
            Object& o = runtime.CreateObject("YutThrowController");
            controller = o.AddComponent<yut::YutThrowController>();
            controller->yutObject = table.root;
            controller->yutUI = &ui;
            controller->yutResultImage = images[0];
            controller->yutResultSpaceImage = images[1];
            controller->barFillContent = fill;
            controller->yuts = table.yuts;
            controller->soundSources = {AudioClip::Named("throw_a"), AudioClip::Named("throw_b")};
            for (auto& clip : controller->yutResultSounds) clip = AudioClip::Named("result");
        });
        runtime.Step(kStep);
    }

    void ThrowPhase() {
        auto state = std::make_shared<yut::EventStateData>();
        state->state = 300;
        controller->OnMessageReceieved(30102, state);
    }
    void Result(int64_t value) {
        auto list = std::make_shared<std::vector<yut::Int64ResponseData>>(2);
        (*list)[1].value = value;
        controller->OnMessageReceieved(30140, list);
    }

    ResultPictures pictures;
    Runtime runtime;
    YutTable table;
    yut::YutThrowController* controller = nullptr;
};

void CountFrames(benchmark::State& state, ThrowScene& scene) {
    for (int i = 0; i < 20; ++i) scene.runtime.Step(kStep);
    std::size_t allocations = 0;
    for (auto _ : state) {
        support::AllocationCounter counter;
        scene.runtime.Step(kStep);
        allocations += counter.Count();
    }
    bench::ReportAllocations(state, allocations, state.iterations());
}

void BM_ThrowPhaseWaiting(benchmark::State& state) {
    ThrowScene scene;
    scene.ThrowPhase();
    CountFrames(state, scene);
}
BENCHMARK(BM_ThrowPhaseWaiting);

void BM_GaugeCharging(benchmark::State& state) {
    ThrowScene scene;
    SimulatedInput input(scene.runtime.input());
    scene.ThrowPhase();
    input.MouseDown({640, 360});
    CountFrames(state, scene);
    if (scene.controller->isReady.Value()) state.SkipWithError("the gauge was not charging");
}
BENCHMARK(BM_GaugeCharging);

void BM_ResultShown(benchmark::State& state) {
    ThrowScene scene;
    constexpr int kFrames = 250;  // the five seconds of the countdown
    constexpr int kSoundFrame = 100;
    std::size_t allocations = 0;
    std::int64_t counted = 0;
    int results = 0;
    for (int warm = 0; warm < 30; ++warm) {  // pools and queues grown by the first throws
        scene.ThrowPhase();
        scene.Result(results++ % 7 - 1);
        for (int i = 0; i < kFrames + 5; ++i) scene.runtime.Step(kStep);
    }
    int settles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.ThrowPhase();
        for (int i = 0; i < 50; ++i) scene.runtime.Step(kStep);  // the player holds and lets go
        scene.Result(results++ % 7 - 1);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            support::AllocationCounter counter;
            scene.runtime.Step(kStep);
            if (i == 0 || i == kSoundFrame) continue;
            allocations += counter.Count();
            ++counted;
        }
        for (const Yut* y : scene.table.yuts) settles += y->SettleCount();
    }
    // A settle turns its stick over as a kinematic body and back: the body is rebuilt twice.
    state.counters["settles/throw"] =
        benchmark::Counter(static_cast<double>(settles) / static_cast<double>(state.iterations()));
    state.counters["frame"] = benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench::ReportAllocations(state, allocations, counted);
}
BENCHMARK(BM_ResultShown);

}  // namespace

int main(int argc, char** argv) {
    int throws = 10000;
    if (const char* env = std::getenv("YUT_THROWS")) throws = std::max(1, std::atoi(env));
    PrintThrows("Throws, the result 1 s after the Reset (a player's hold and the server's answer):",
                RunThrows(throws, 20200125u, 1.0));
    PrintThrows("Throws in the frame after the Reset (no corrective roll for the first 0.5 s):",
                RunThrows(throws, 20200126u, 0.0));
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
