// Names and chat lines of any length from a server, through the UI's text path as a window draws
// them: a 1 MB name and a 1 MB chat line cut for display and laid out and rasterised by the font
// renderer (SDL_ttf over the packaged fonts), and a 1 MB line without a space wrapped by the
// headless renderer. The baselines in the same run are an ordinary name and chat line. Peak memory
// of the whole run is printed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/text/ShownText.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/sdl/SdlTextRasterizer.hpp"
#include "engine/ui/FontTextRenderer.hpp"
#include "engine/ui/RecordingTextRenderer.hpp"

namespace {

using namespace engine;

std::string Megabyte(const std::string& piece) {
    std::string text;
    while (text.size() < (1u << 20)) text += piece;
    return text;
}

Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

FontTextRenderer& Fonts() {
    static std::shared_ptr<FontTextRenderer> renderer = [] {
        std::string error;
        auto text = std::shared_ptr<TextRasterizer>(SdlTextRasterizer::Create(error));
        if (!text) throw std::runtime_error(error);
        return std::make_shared<FontTextRenderer>(text);
    }();
    return *renderer;
}

// A nametag: one line, no wrapping.
TextSettings NameSettings() {
    TextSettings settings;
    settings.pixelSize = 24;
    return settings;
}
// A chat balloon.
TextSettings ChatSettings() {
    TextSettings settings;
    settings.pixelSize = 22;
    settings.wrapWidth = 320;
    return settings;
}

void Render(benchmark::State& state, const std::string& received, bool isName) {
    const Runtime::Scope scope(&TheRuntime());
    FontTextRenderer& fonts = Fonts();
    for (auto _ : state) {
        const std::string shown = isName ? base::ShownText::Name(received) : base::ShownText::Chat(received);
        TextBlock block = fonts.Render(shown, isName ? NameSettings() : ChatSettings());
        benchmark::DoNotOptimize(block);
    }
}

void BM_OrdinaryName(benchmark::State& state) { Render(state, "Mina 민아", true); }
void BM_MegabyteName(benchmark::State& state) { Render(state, Megabyte("민아Mina"), true); }
void BM_OrdinaryChatLine(benchmark::State& state) { Render(state, "잘 부탁해요, good luck everyone :)", false); }
void BM_MegabyteChatLine(benchmark::State& state) { Render(state, Megabyte("안녕하세요 hello "), false); }

// The headless renderer wraps whatever it is given; a line without a space is cut at every full line.
void BM_HeadlessWrapOfAMegabyteWithoutASpace(benchmark::State& state) {
    const std::string line = Megabyte("x");
    for (auto _ : state) benchmark::DoNotOptimize(RecordingTextRenderer::Lines(line, ChatSettings()));
}

BENCHMARK(BM_OrdinaryName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MegabyteName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrdinaryChatLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MegabyteChatLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessWrapOfAMegabyteWithoutASpace)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the run: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
