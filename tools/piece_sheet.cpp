// Draws every shipped piece side by side with the software render backend and saves the picture:
// one row per skeleton of the job table (assets/tables/job_data.json), one column per seat skin,
// each piece at a chosen moment of an animation. For looking at the art, not a test reference.
//
//   piece_sheet /tmp/pieces.png                      idle at 0.3 s, pieces 190 pixels tall
//   piece_sheet /tmp/pieces.png --scale 0.32         about the size the board shows them
//   piece_sheet /tmp/push.png --animation push --time 0.15
//   piece_sheet /tmp/art.png --pictures sprites/jobs/witch_original.svg sprites/jobs/witch_thumb_0.svg
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/assets/AssetPath.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SkeletonRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/sdl/SdlImageDecoder.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"

namespace {

constexpr const char* kUsage =
    "usage: piece_sheet OUT.png [--animation NAME] [--time SECONDS] [--scale FACTOR]\n"
    "Draws every skeleton of assets/tables/job_data.json in each seat's skin (frogs in their two\n"
    "skins) at a moment of an animation (idle at 0.3 s by default), 1.0 = 100 pixels a unit.\n"
    "       piece_sheet OUT.png --pictures SPRITE...\n"
    "Draws the sprites (asset paths) side by side, as the engine loads them.\n";

// Filled by Parse and only read afterwards. The defaults here are what a bare "piece_sheet
// OUT.png" draws.
struct Options {
    std::string out;
    std::string animation = "idle";
    float time = 0.3f;
    // Multiplies both the cell and the piece inside it. The camera stays at 100 pixels a unit, so
    // a smaller scale gives a smaller picture, not more empty room.
    float scale = 1.0f;
    // Non-empty switches main to DrawPictures. The job table is then not read, and animation, time
    // and scale have no effect.
    std::vector<std::string> pictures;
    bool help = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return false;
        }
        // Takes all remaining arguments as sprite paths, even ones starting with "--", so the
        // output path has to come before it.
        if (a == "--pictures") {
            while (i + 1 < argc) o.pictures.push_back(argv[++i]);
            return !o.out.empty() && !o.pictures.empty();
        }
        // An option that is the last argument has no value to take. It falls through to the error
        // branch below, because its leading "--" also keeps it from being used as the output path.
        if ((a == "--animation" || a == "--time" || a == "--scale") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--animation") o.animation = v;
            if (a == "--time") o.time = std::strtof(v.c_str(), nullptr);
            if (a == "--scale") o.scale = std::strtof(v.c_str(), nullptr);
        } else if (o.out.empty() && a.rfind("--", 0) != 0) {
            o.out = a;
        } else {
            std::fprintf(stderr, "piece_sheet: unexpected argument '%s'\n", a.c_str());
            return false;
        }
    }
    // strtof gives 0 for text that is not a number, so "--scale abc" is turned down here along
    // with zero and negative scales.
    return !o.out.empty() && o.scale > 0;
}

// The sprites in one row on a grey ground, each at its own size (100 pixels a unit).
int DrawPictures(const Options& options) {
    engine::Runtime runtime;
    engine::SdlImageDecoder::Install(runtime.services());
    std::vector<engine::SpritePtr> sprites;
    float width = 0, height = 0;
    for (const std::string& path : options.pictures) {
        auto sprite = engine::Resources::Load<engine::Sprite>(path);
        if (!sprite) return 1;
        // The extra 0.1 unit is a margin of 0.05 on both sides of the sprite, so neighbours stand
        // 0.1 apart and the outer ones keep 0.05 from the picture's edge.
        width += sprite->size().x + 0.1f;
        height = std::max(height, sprite->size().y + 0.1f);
        sprites.push_back(sprite);
    }
    const int w = static_cast<int>(width * 100), h = static_cast<int>(height * 100);
    std::string error;
    std::shared_ptr<engine::SdlRenderBackend> offscreen = engine::SdlRenderBackend::CreateOffscreen(w, h, error);
    if (!offscreen) {
        std::fprintf(stderr, "piece_sheet: %s\n", error.c_str());
        return 1;
    }
    auto& render = runtime.services().Get<engine::RenderSystem>();
    render.SetScreenSize(w, h);
    render.AddBackend(offscreen);
    engine::Object& eye = runtime.CreateObject("Camera");
    eye.transform().SetLocalPosition({0, 0, -10});
    auto* camera = eye.AddComponent<engine::Camera>();
    camera->orthographic = true;
    // The orthographic size is half the visible height. With h at 100 pixels for each unit of
    // height, this shows the sprites at 100 pixels a unit.
    camera->orthographicSize = height / 2;
    camera->backgroundColor = {0.55f, 0.55f, 0.6f, 1};
    // x is the left edge of the next sprite, in a row centred on the origin. Sprites 1 and 2 units
    // wide give a width of 3.2, so x starts at -1.55. Their centres land at -1.05 and 0.55, and
    // the last right edge at 1.55 leaves 0.05 before the border at 1.6.
    float x = -width / 2 + 0.05f;
    for (const auto& sprite : sprites) {
        engine::Object& o = runtime.CreateObject(sprite->name());
        o.transform().SetLocalPosition({x + sprite->size().x / 2, 0, 0});
        o.AddComponent<engine::SpriteRenderer>()->sprite = sprite;
        x += sprite->size().x + 0.1f;
    }
    // One step renders the frame that SavePng then writes, so everything has to be in the scene
    // before it.
    runtime.Step(0.02);
    if (!offscreen->SavePng(options.out, error)) {
        std::fprintf(stderr, "piece_sheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs(kUsage, options.help ? stdout : stderr);
        // Exit codes: 0 for help, 2 for bad arguments, 1 for a failure to load, draw or save.
        return options.help ? 0 : 2;
    }
    if (!options.pictures.empty()) return DrawPictures(options);
    std::ifstream in(base::AssetPath("tables/job_data.json"));
    // With exceptions turned off, a missing or malformed file gives a discarded value. That is not
    // an object, so the check below catches it too.
    const auto table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object() || !table.contains("datas")) {
        std::fprintf(stderr, "piece_sheet: %s is not a job table\n", base::AssetPath("tables/job_data.json").c_str());
        return 1;
    }
    const float cell = 2.6f * options.scale;  // world units a piece is given, at the scale
    // Cut down to whole pixels: scale 1 gives 260, scale 0.32 gives 0.832 units and so 83 pixels.
    const int pixels = static_cast<int>(cell * 100);
    const int columns = 4;
    const int rows = static_cast<int>(table["datas"].size());
    const int width = columns * pixels, height = rows * pixels;

    engine::Runtime runtime;
    engine::SdlImageDecoder::Install(runtime.services());
    std::string error;
    std::shared_ptr<engine::SdlRenderBackend> offscreen =
        engine::SdlRenderBackend::CreateOffscreen(width, height, error);
    if (!offscreen) {
        std::fprintf(stderr, "piece_sheet: %s\n", error.c_str());
        return 1;
    }
    auto& render = runtime.services().Get<engine::RenderSystem>();
    render.SetScreenSize(width, height);
    render.AddBackend(offscreen);
    engine::Object& eye = runtime.CreateObject("Camera");
    eye.transform().SetLocalPosition({0, 0, -10});
    auto* camera = eye.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = static_cast<float>(height) / 200.0f;  // 100 pixels a unit
    camera->backgroundColor = {0.93f, 0.86f, 0.72f, 1};              // the board's paper

    int row = 0;
    for (const auto& job : table["datas"]) {
        const std::string file = job.value("skeletonData", "");
        std::string path = file;
        // The table names the file with its extension, while Load is given the path without it:
        // "a/b.json" becomes "a/b". The size test also keeps the subtraction from wrapping around
        // on short names.
        if (path.size() > 5 && path.substr(path.size() - 5) == ".json") path.resize(path.size() - 5);
        const auto data = engine::Resources::Load<engine::SkeletonData>(path);
        if (!data) {
            std::fprintf(stderr, "piece_sheet: %s did not load\n", file.c_str());
            return 1;
        }
        // A skeleton without a "blue1" skin is taken to be a frog. Its two skins are repeated so
        // that the row still fills all four columns.
        const bool frog = data->FindSkin("blue1") == nullptr;
        const std::vector<std::string> skins = frog ? std::vector<std::string>{"blue", "red", "blue", "red"}
                                                    : std::vector<std::string>{"blue1", "red1", "blue2", "red2"};
        for (int column = 0; column < columns; ++column) {
            engine::Object& piece = runtime.CreateObject(job.value("name", "job") + "_" + skins[column]);
            // The middle of the column, counted from the picture's left edge. At scale 1 the
            // picture is 1040 pixels wide, so column 0 is at 1.3 - 5.2 = -3.9.
            const float x = (static_cast<float>(column) + 0.5f) * cell - static_cast<float>(width) / 200.0f;
            // Rows run downwards from the top edge. The piece's origin sits 95% of the way down
            // its cell, which at scale 1 is 0.13 units above the cell's bottom and leaves the room
            // above for the body.
            const float y = static_cast<float>(height) / 200.0f - (static_cast<float>(row) + 0.95f) * cell;
            piece.transform().SetLocalPosition({x, y, 0});
            piece.transform().SetLocalScale(glm::vec3(options.scale));
            auto* animation = piece.AddComponent<engine::SkeletonAnimation>();
            animation->skeletonDataAsset = data;
            animation->initialSkinName = skins[column];
            // The asset and the skin name are set before this call, and the animation state is
            // used only after it.
            animation->Initialize(true);
            // A skeleton that lacks the requested animation is shown in "idle", so its row is not
            // left out of the sheet.
            if (data->FindAnimation(options.animation)) {
                animation->state().SetAnimation(0, options.animation, false);
            } else {
                animation->state().SetAnimation(0, "idle", false);
            }
            // Moves the pose to the chosen moment, then stops the clock. Otherwise the 0.02 s step
            // that renders the sheet would carry it on, for example from 0.3 to 0.32.
            animation->Advance(options.time);
            animation->timeScale = 0;
            piece.AddComponent<engine::SkeletonRenderer>();
        }
        ++row;
    }
    runtime.Step(0.02);
    if (!offscreen->SavePng(options.out, error)) {
        std::fprintf(stderr, "piece_sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d x %d, %d skeletons\n", options.out.c_str(), width, height, rows);
    return 0;
}
