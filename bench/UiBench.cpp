// Per-frame cost of the UI for a game screen: four player panels (background, two glows, two unit
// thumbnails, a radial turn timer, five result tiles, name and figure texts), a chat line and a
// full-screen fade, about 70 graphics, next to an empty canvas in the same run (these machines
// are noisy; compare the rows, not absolute figures). The allocs/frame counter must stay at 0.
//   EmptyCanvas     collecting the triangles of a canvas with nothing on it
//   CollectScreen   the game screen's triangles, in drawing order
//   PointerScreen   one frame of pointer processing with a finger resting on a panel
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/SimulatedInput.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/AllocationCounter.hpp"

// Heap allocations are counted with the tests' counter (support/AllocationCounter).

namespace {

using namespace engine;

struct Screen {
    Runtime runtime;
    Object& canvas = MakeCanvas();
    TexturePtr atlas = Texture::Create("atlas", Bitmap(512, 512));
    UiDrawList list;

    Object& MakeCanvas() {
        Object& object = runtime.CreateObject("Canvas", nullptr, TransformKind::Rect);
        object.AddComponent<Canvas>();
        object.AddComponent<CanvasScaler>();
        return object;
    }

    template <class G>
    G* Add(Object& parent, const char* name, Rect r) {
        Object& object = runtime.CreateObject(name, &parent, TransformKind::Rect);
        object.rectTransform()->SetAnchors({0, 0}, {0, 0});
        object.rectTransform()->SetPivot({0, 0});
        object.rectTransform()->SetSizeDelta({r.width, r.height});
        object.rectTransform()->SetAnchoredPosition({r.x, r.y});
        return object.AddComponent<G>();
    }
    Image* Sprite(Object& parent, const char* name, Rect r) {
        auto* image = Add<Image>(parent, name, r);
        image->sprite = Sprite::Create(atlas, {0, 0, 64, 64}, {0.5f, 0.5f}, 100, name);
        return image;
    }

    void Build() {
        for (int p = 0; p < 4; ++p) {
            Image* panel = Sprite(canvas, "ProfilePanel", {20.0f + 320 * p, 560, 300, 140});
            Object& o = panel->gameObject();
            Sprite(o, "InsideGlow", {0, 0, 300, 140})->color.a = 0.5f;
            Sprite(o, "OutsideGlow", {-10, -10, 320, 160});
            Sprite(o, "Character1", {10, 10, 60, 60});
            Sprite(o, "Character2", {80, 10, 60, 60});
            Image* timer = Sprite(o, "TimeBar", {230, 70, 60, 60});
            timer->type = ImageType::Filled;
            timer->fillAmount = 0.37f;
            for (int t = 0; t < 5; ++t) Sprite(o, "DiceTile", {10.0f + 40 * t, -50, 36, 36});
            Add<Text>(o, "Nickname", {150, 90, 140, 30})->SetText("플레이어 Player");
            Add<Text>(o, "RpText", {150, 60, 140, 30})->SetText("1234");
        }
        Sprite(canvas, "ChatInput", {340, 20, 600, 60});
        Add<Text>(canvas, "ChatText", {350, 30, 580, 40})->SetText("안녕하세요 مرحبا こんにちは");
        Add<RawImage>(canvas, "Fade", {0, 0, 1280, 720})->color = {0, 0, 0, 0.2f};
        runtime.Step(1.0 / 60);
    }
};

void Measure(benchmark::State& state, Screen& screen, bool pointer) {
    UiSystem& ui = screen.runtime.services().Get<UiSystem>();
    EventSystem& events = *EventSystem::current();
    ui.CollectDrawItems(screen.list);
    events.Process();
    const support::AllocationCounter counter;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (pointer) {
            events.Process();
        } else {
            ui.CollectDrawItems(screen.list);
        }
        benchmark::DoNotOptimize(screen.list.items().data());
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(counter.Count()) / static_cast<double>(frames) : 0;
    state.counters["items"] = static_cast<double>(screen.list.items().size());
}

void EmptyCanvas(benchmark::State& state) {
    Screen screen;
    Measure(state, screen, false);
}

void CollectScreen(benchmark::State& state) {
    Screen screen;
    screen.Build();
    Measure(state, screen, false);
}

void PointerScreen(benchmark::State& state) {
    Screen screen;
    screen.Build();
    SimulatedInput input(screen.runtime);
    input.TouchBegin(0, {100, 600});
    screen.runtime.Step(1.0 / 60);
    screen.runtime.Step(1.0 / 60);
    Measure(state, screen, true);
}

}  // namespace

BENCHMARK(EmptyCanvas);
BENCHMARK(CollectScreen);
BENCHMARK(PointerScreen);
BENCHMARK_MAIN();
