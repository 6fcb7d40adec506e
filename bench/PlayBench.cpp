// What a person waits for in `yut play`, next to baselines from the same run (these machines are
// noisy; compare the pairs, not absolute figures):
//   MatchFrames   a whole match against the embedded server's bots (fast pace, the local seat
//                 played by short time-outs), every frame stepped by the runtime and drawn with
//                 SDL's software renderer onto a 1280×720 surface: the frame time's median, 99th
//                 percentile and worst, over every frame of the match, and the same past its
//                 first second (the frames that build the boot and game scenes)
//   ClearFrame    the same backend drawing a frame that only clears the 1280×720 surface in a new
//                 colour each time (the floor of a frame that changes all over)
//   FirstFrame    `yut play --headless --screenshot FILE --at 0` spawned from fork until it reports
//                 the saved frame: process start, libraries, assets, the game scene, the first
//                 frame drawn offscreen and written as PNG
//   ProcessStart  `yut --help` from fork to exit (starting the process and loading its libraries)
// The goals: MatchFrames p99 under 16.7 ms (60 frames a second in software), FirstFrame under 0.5 s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ProcessLaunch.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/RenderFrame.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/sdl/SdlImageDecoder.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"
#include "engine/sdl/SdlTextServices.hpp"
#include "game/ModuleHost.hpp"
#include "report/MatchTranscript.hpp"
#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void InstallPictureServices(engine::Runtime& runtime) {
    engine::SdlImageDecoder::Install(runtime.services());
    engine::InstallSdlTextServices(runtime);
}

void MatchFrames(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    yut::server::ServerLog::SetConsoleEnabled(false);
    for (auto _ : state) {
        yut::server::ServerConfig config;
        config.host = "127.0.0.1";
        config.port = 0;
        config.secret = "0123456789abcdef0123456789abcdef";
        config.fillWait = 0ms;
        config.botsEnabled = true;
        config.pace = yut::server::Pace::Fast;
        config.throwTime = 300ms;
        config.moveTime = 300ms;
        config.seed = 3;
        config.threads = 1;
        yut::server::GameServer server(config);
        server.Start();

        bool ended = false;
        yut::ModuleHost module{yut::ModuleHost::Options{[&ended](engine::Scene& scene) {
            auto* transcript = scene.CreateObject("MatchTranscript").AddComponent<yut::MatchTranscript>();
            transcript->closeOnGameEnd = true;
            transcript->output = [&ended](const std::string& line) {
                if (line.find(" wins the match") != std::string::npos) ended = true;
            };
        }}};
        auto& runtime = module.runtime();
        InstallPictureServices(runtime);
        std::string error;
        std::shared_ptr<engine::SdlRenderBackend> offscreen =
            engine::SdlRenderBackend::CreateOffscreen(kWidth, kHeight, error);
        if (!offscreen) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto& render =
            runtime.services().Install<engine::RenderSystem>(std::make_unique<engine::RenderSystem>(&runtime));
        render.SetScreenSize(kWidth, kHeight);
        render.AddBackend(offscreen);
        module.Boot();
        module.SendSessionEvent(server.IssueToken(3, "bench", std::chrono::hours(1)) +
                                "\n127.0.0.1\nFalse\nFalse\nen\n" + std::to_string(server.Port()));

        // Frames of 1/60 s back to back: the server plays in real time, the frames as fast as
        // they are made; each one is timed.
        std::vector<double> frames;
        frames.reserve(20000);
        const auto deadline = Clock::now() + 120s;
        while (!module.IsFinished() && Clock::now() < deadline) {
            const auto started = Clock::now();
            module.Step(1.0 / 60.0);
            frames.push_back(Milliseconds(Clock::now() - started));
        }
        render.RemoveBackend(offscreen.get());
        server.Stop();
        if (!ended) {
            state.SkipWithError("the match did not end within 120 s");
            return;
        }
        const double median = Percentile(frames, 0.5);
        const double p99 = Percentile(frames, 0.99);
        // The same without the first second, whose frames build the boot and game scenes.
        const std::vector<double> playing(frames.begin() + std::min<std::ptrdiff_t>(60, std::ssize(frames)),
                                          frames.end());
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        state.counters["worst_ms"] = Percentile(frames, 1.0);
        state.counters["p99_playing_ms"] = Percentile(playing, 0.99);
        state.SetIterationTime(median / 1000.0);
        std::printf(
            "   match: %zu frames at 1280x720 in software; frame time median %.2f ms, p99 %.2f ms, worst "
            "%.2f ms; after the first second p99 %.2f ms, worst %.2f ms (goal p99 < 16.7 ms)\n",
            frames.size(), median, p99, Percentile(frames, 1.0), Percentile(playing, 0.99), Percentile(playing, 1.0));
    }
}
BENCHMARK(MatchFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void ClearFrame(benchmark::State& state) {
    std::string error;
    auto offscreen = engine::SdlRenderBackend::CreateOffscreen(kWidth, kHeight, error);
    if (!offscreen) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::RenderFrame frame;
    float shade = 0;
    for (auto _ : state) {
        // A new colour each frame, so all of it is drawn again.
        shade = shade > 0.5f ? 0.0f : shade + 0.01f;
        frame.Reset(kWidth, kHeight);
        frame.Clear({0.36f, 0.08f, shade, 1.0f}, std::nullopt, "Board Camera");
        offscreen->Draw(frame);
        benchmark::DoNotOptimize(offscreen.get());
    }
}
BENCHMARK(ClearFrame)->Unit(benchmark::kMillisecond);

void FirstFrame(benchmark::State& state) {
    const std::string picture = "/tmp/yut-play-bench-" + std::to_string(getpid()) + ".png";
    std::vector<double> seconds;
    for (auto _ : state) {
        const double s = bench::Launch({YUT_BINARY, "play", "--players-db", ":memory:", "--headless", "--seed", "1",
                                        "--screenshot", picture.c_str(), "--at", "0", "--max-seconds", "30"},
                                       "saved the frame at");
        if (s < 0) {
            state.SkipWithError("yut play did not report its saved first frame");
            return;
        }
        seconds.push_back(s);
        state.SetIterationTime(s);
    }
    std::remove(picture.c_str());
    std::printf("   yut play, fork to the first frame saved: median %.0f ms (goal < 500 ms)\n",
                Percentile(seconds, 0.5) * 1000);
}
BENCHMARK(FirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void ProcessStart(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(bench::Launch({YUT_BINARY, "--help"}, ""));
}
BENCHMARK(ProcessStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
