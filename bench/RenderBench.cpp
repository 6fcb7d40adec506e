// Software rendering of a busy 1280×720 match frame next to one full-frame surface blit of the
// same size, in the same run (these machines are noisy; compare the pairs, not absolute figures):
//   Frame         one whole frame stepped by the runtime and drawn with SDL's software renderer:
//                 a lit table, 30 place sprites, 8 skeleton pieces (the shipped piece skeleton in
//                 its four skins, idling, half of them glowing through the fill recipe), 4 lit
//                 sticks, and the UI: four panels with a line of text in each script and a chat
//                 balloon, laid out on a canvas and drawn through the UI's overlay
//   FrameBuild    building the same frame only (cameras, sorting, projection, shading, the UI)
//   BlitCopy      one 1280×720 SDL_BlitSurface without blending (the cheapest full-frame pass)
//   BlitBlend     the same blit with alpha blending (what composing a full-frame picture costs)
//   FirstFrame    `yut play` from fork to its log line "First frame shown" (headless without a
//                 display, else in a window), next to `yut --help` from fork to exit (the cost of
//                 starting the process and loading its libraries)
// The goals: Frame under 10× the blit (60 frames a second in software alone), FirstFrame under 0.5 s.
// RENDER_BENCH_PICTURE=FILE.png saves the busy frame, to see what is being measured.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProcessLaunch.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SkeletonRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/sdl/SdlImageDecoder.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"
#include "engine/sdl/SdlTextRasterizer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/FontTextRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace {

using namespace engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

TexturePtr Disc(const std::string& name, int size, Bitmap::Rgba inner, Bitmap::Rgba outer) {
    Bitmap pixels(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            if (d > 1) continue;
            Bitmap::Rgba c;
            for (int k = 0; k < 4; ++k) {
                c[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
                    inner[static_cast<std::size_t>(k)] * (1 - d) + outer[static_cast<std::size_t>(k)] * d);
            }
            pixels.SetPixel(x, y, c);
        }
    }
    return Texture::Create(name, std::move(pixels));
}

// The match's busiest moment, as far as the picture goes.
class BusyScene {
public:
    BusyScene() {
        render.SetScreenSize(kWidth, kHeight);
        Object& eye = runtime.CreateObject("Main Camera");
        eye.transform().SetLocalPosition({0, 7, -8});
        eye.transform().SetLocalEulerAngles({42, 0, 0});
        eye.AddComponent<Camera>()->backgroundColor = {0.36f, 0.07f, 0.06f, 1};
        Object& sun = runtime.CreateObject("Light");
        sun.transform().SetLocalEulerAngles({55, -25, 0});
        sun.AddComponent<Light>();
        Object& table = runtime.CreateObject("Table");
        table.transform().SetLocalPosition({0, -0.2f, 0});
        table.AddComponent<MeshRenderer>()->mesh = Mesh::Box({14, 0.4f, 9}, {0.45f, 0.22f, 0.12f, 1});

        const auto place = Sprite::Create(Disc("place", 64, {250, 235, 200, 255}, {190, 140, 80, 255}), {0, 0, 64, 64},
                                          {0.5f, 0.5f}, 100);
        for (int i = 0; i < 30; ++i) {
            Object& o = runtime.CreateObject("Place" + std::to_string(i));
            o.transform().SetLocalPosition(
                {-3.0f + static_cast<float>(i % 6) * 1.2f, 0.01f, -2.4f + static_cast<float>(i / 6) * 1.2f});
            o.transform().SetLocalEulerAngles({90, 0, 0});
            auto* r = o.AddComponent<SpriteRenderer>();
            r->sprite = place;
            r->sortingOrder = 1;
        }
        SdlImageDecoder::Install(runtime.services());
        const auto skeleton = Resources::Load<SkeletonData>("skeletons/piece");
        if (!skeleton) throw std::runtime_error("skeletons/piece did not load");
        const char* skins[] = {"red1", "blue1", "red2", "blue2"};
        for (int i = 0; i < 8; ++i) {
            Object& o = runtime.CreateObject("Piece" + std::to_string(i));
            o.transform().SetLocalPosition(
                {-2.8f + static_cast<float>(i) * 0.8f, 0.0f, -1.0f + static_cast<float>(i % 3) * 0.9f});
            auto* animation = o.AddComponent<SkeletonAnimation>();
            animation->skeletonDataAsset = skeleton;
            animation->initialSkinName = skins[i % 4];
            animation->animationName = "idle";
            animation->loop = true;
            animation->Initialize(true);
            animation->Advance(0.1f * static_cast<float>(i));  // not all in step
            auto* r = o.AddComponent<SkeletonRenderer>();
            r->sortingOrder = 2;
            r->material->SetFloat("_FillPhase", i % 2 == 0 ? 0.3f : 0.0f);
        }
        const auto profile = Mesh::HalfRoundProfile(0.22f, 0.1f, 6);
        const std::vector<glm::vec4> sides{{0.93f, 0.83f, 0.6f, 1}, {0.55f, 0.3f, 0.15f, 1}};
        std::vector<glm::vec4> colors{sides[0]};
        for (std::size_t i = 1; i < profile.size(); ++i) colors.push_back(sides[1]);
        const auto stick = Mesh::Prism(profile, 1.6f, colors, sides[1]);
        for (int i = 0; i < 4; ++i) {
            Object& o = runtime.CreateObject("Yut" + std::to_string(i));
            o.transform().SetLocalPosition({-1.5f + static_cast<float>(i), 1.2f, 1.5f});
            o.transform().SetLocalEulerAngles({static_cast<float>(i) * 40.0f, static_cast<float>(i) * 25.0f, 10});
            auto* r = o.AddComponent<MeshRenderer>();
            r->mesh = stick;
            r->sortingOrder = 3;
        }

        std::string error;
        auto text = std::shared_ptr<TextRasterizer>(SdlTextRasterizer::Create(error));
        if (!text) throw std::runtime_error(error);
        runtime.services().Install<ITextRenderer>(std::make_shared<FontTextRenderer>(text));
        BuildUi();
        runtime.Step(1.0 / 60);  // the UI attaches to the renderer and lays out; texts rasterise
    }

    Runtime runtime;
    RenderSystem& render = runtime.services().Get<RenderSystem>();

private:
    Object& MakeRect(Object& parent, const std::string& name, Rect r) {
        Object& o = runtime.CreateObject(name, &parent, TransformKind::Rect);
        RectTransform& t = *o.rectTransform();
        t.SetAnchors({0, 0}, {0, 0});
        t.SetPivot({0, 0});
        t.SetSizeDelta({r.width, r.height});
        t.SetAnchoredPosition({r.x, r.y});
        return o;
    }

    // Four panels, each with a line in every script, and a chat balloon, on a 1280×720 canvas.
    void BuildUi() {
        Object& canvas = runtime.CreateObject("Canvas", nullptr, TransformKind::Rect);
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        const std::string lines =
            "윷을 던지세요! 모가 나왔습니다\nゆんのり：新年の勝負を始めよう\nThrow the sticks, move a piece\n"
            "\uFE95\uFEEE\uFEF3 \uFE94\uFE92\uFECC\uFEDF \uFEFB \uFE8E\uFEE4\uFEB3";
        for (int i = 0; i < 4; ++i) {
            const float x = i % 2 == 0 ? 20.0f : static_cast<float>(kWidth) - 370;
            const float y = i < 2 ? static_cast<float>(kHeight) - 180 : 20.0f;
            Object& panel = MakeRect(canvas, "Panel" + std::to_string(i), {x, y, 350, 160});
            panel.AddComponent<Image>()->color = {0.12f, 0.08f, 0.16f, 0.8f};
            auto* label = MakeRect(panel, "Text", {10, 10, 330, 140}).AddComponent<Text>();
            label->fontSize = 22;
            label->color = {1.0f, 0.94f, 0.78f, 1};
            label->SetText(lines);
        }
        Object& balloon = MakeRect(canvas, "ChatBalloon", {480, 560, 320, 70});
        balloon.AddComponent<Image>()->color = {1, 1, 1, 0.92f};
        auto* chat = MakeRect(balloon, "Text", {12, 8, 296, 54}).AddComponent<Text>();
        chat->fontSize = 20;
        chat->color = {0.1f, 0.1f, 0.1f, 1};
        chat->alignment = TextAnchor::MiddleCenter;
        chat->SetText("좋아요! いいね! Nice! \uFE8E\uFEA4\uFEAE\uFEE3");
    }
};

std::unique_ptr<SdlRenderBackend> Offscreen() {
    std::string error;
    auto backend = SdlRenderBackend::CreateOffscreen(kWidth, kHeight, error);
    if (!backend) throw std::runtime_error(error);
    return backend;
}

void Frame(benchmark::State& state) {
    BusyScene scene;
    std::shared_ptr<SdlRenderBackend> backend = Offscreen();
    scene.render.AddBackend(backend);
    for (auto _ : state) scene.runtime.Step(1.0 / 60);
    state.counters["commands"] = static_cast<double>(scene.render.lastFrame().commands().size());
    if (const char* picture = std::getenv("RENDER_BENCH_PICTURE")) {
        std::string error;
        if (!backend->SavePng(picture, error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
}
BENCHMARK(Frame)->Unit(benchmark::kMillisecond);

void FrameBuild(benchmark::State& state) {
    BusyScene scene;
    RenderFrame frame;
    for (auto _ : state) {
        scene.render.BuildFrame(frame);
        benchmark::DoNotOptimize(frame.commands().data());
    }
}
BENCHMARK(FrameBuild)->Unit(benchmark::kMillisecond);

void Blit(benchmark::State& state, SDL_BlendMode mode) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(source, nullptr, SDL_MapRGBA(source->format, 200, 120, 40, 180));
    SDL_SetSurfaceBlendMode(source, mode);
    for (auto _ : state) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        benchmark::DoNotOptimize(target->pixels);
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
}
void BlitCopy(benchmark::State& state) { Blit(state, SDL_BLENDMODE_NONE); }
void BlitBlend(benchmark::State& state) { Blit(state, SDL_BLENDMODE_BLEND); }
BENCHMARK(BlitCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BlitBlend)->Unit(benchmark::kMillisecond);

void FirstFrame(benchmark::State& state) {
    std::string seen;
    for (auto _ : state) {
        const double seconds =
            bench::Launch({YUT_BINARY, "play", "--players-db", ":memory:", "--verbose", "--max-seconds", "30"},
                          "First frame shown", &seen);
        if (seconds < 0) {
            state.SkipWithError("yut play did not report its first frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
    std::printf("   %s\n", seen.c_str());
}
BENCHMARK(FirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void ProcessStart(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(bench::Launch({YUT_BINARY, "--help"}, ""));
}
BENCHMARK(ProcessStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
