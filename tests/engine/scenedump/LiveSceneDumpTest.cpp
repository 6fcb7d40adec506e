#include "engine/scenedump/LiveSceneDump.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "../ui/UiFixture.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RecordingRenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A headless match-like scene: a camera over a board with a piece, a canvas with a panel holding a
// unit button and its label, an inactive object and one that survives scene loads.
class LiveSceneDumpTest : public test::UiFixture {
protected:
    LiveSceneDumpTest() {
        dir = fs::temp_directory_path() / ("yut-scenedump-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        file = (dir / "scene.json").string();

        auto& render = runtime.services().Get<RenderSystem>();
        render.SetScreenSize(1280, 720);
        render.AddBackend(recording);
        Object& eye = runtime.CreateObject("Main Camera");
        eye.transform().SetLocalPosition({0, 0, -10});
        auto* camera = eye.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 3.6f;  // 100 pixels a unit
        Object& board = runtime.CreateObject("Board");
        Object& piece = runtime.CreateObject("Piece", &board);
        piece.transform().SetLocalPosition({1, 0, 0});
        piece.AddComponent<SpriteRenderer>()->sprite =
            Sprite::Create(Texture::Create("piece", Bitmap(100, 50)), {0, 0, 100, 50}, {0.5f, 0.5f}, 100);

        Object& canvas = MakeCanvas();
        Object& panel = MakeRect(canvas, "Panel", {100, 100, 400, 200});
        unit = Make<Image>(panel, "Unit0", {10, 20, 120, 60});
        unit->gameObject().AddComponent<Button>()->interactable = false;
        Make<Text>(unit->gameObject(), "Label", {0, 0, 120, 60})->SetText("모");
        runtime.CreateObject("Hidden", &panel).SetActive(false);
        Object& network = runtime.CreateObject("Network");
        runtime.DontDestroyOnLoad(network);
    }
    ~LiveSceneDumpTest() override { fs::remove_all(dir); }

    json Read() const {
        std::ifstream in(file);
        return json::parse(in);
    }
    static const json* Find(const json& scene, const std::string& path) {
        for (const json& object : scene["objects"]) {
            if (object["path"] == path) return &object;
        }
        return nullptr;
    }

    fs::path dir;
    std::string file;
    std::shared_ptr<RecordingRenderBackend> recording = std::make_shared<RecordingRenderBackend>();
    Image* unit = nullptr;
};

TEST_F(LiveSceneDumpTest, WritesTheSceneFourTimesASecondOfFrameTimeReplacingTheFileWhole) {
    LiveSceneDump sceneDump(runtime, file);
    Step();
    EXPECT_EQ(sceneDump.writes(), 1);  // the first frame is written at once
    Step(58);                          // up to 59/60 s: also at 0.25, 0.5 and 0.75
    EXPECT_EQ(sceneDump.writes(), 4);
    const json scene = Read();
    EXPECT_EQ(scene["frame"], runtime.frameCount() - 14);  // written at 0.75 s, 45 frames in
    EXPECT_NEAR(scene["time"].get<double>(), 0.75, 1.0 / 60);
    EXPECT_EQ(scene["screen"], (json{{"w", 1280}, {"h", 720}}));
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    // A frame of several seconds is one write, not a burst that catches up.
    runtime.Step(3.0);
    runtime.Step(0.01);
    EXPECT_EQ(sceneDump.writes(), 5);
}

TEST_F(LiveSceneDumpTest, ListsEveryObjectWithItsPathFlagsScreenRectAndComponents) {
    LiveSceneDump sceneDump(runtime, file);
    Step();
    const json scene = Read();
    std::vector<std::string> paths;
    for (const json& object : scene["objects"]) paths.push_back(object["path"]);
    // Depth first in sibling order, the survivors after the active scene.
    EXPECT_EQ(paths, (std::vector<std::string>{"Main Camera", "Board", "Board/Piece", "Canvas", "Canvas/Panel",
                                               "Canvas/Panel/Unit0", "Canvas/Panel/Unit0/Label", "Canvas/Panel/Hidden",
                                               "Network"}));

    const json& unit0 = *Find(scene, "Canvas/Panel/Unit0");
    EXPECT_EQ(unit0["name"], "Unit0");
    EXPECT_EQ(unit0["active"], true);
    EXPECT_EQ(unit0["activeInHierarchy"], true);
    // The panel's bottom-left corner is 100 up from the screen's bottom; the unit 20 above it, 60 tall.
    EXPECT_EQ(unit0["rect"], (json{110, 720 - 100 - 20 - 60, 120, 60}));
    ASSERT_EQ(unit0["components"].size(), 2u);
    EXPECT_EQ(unit0["components"][0]["type"], "Image");
    EXPECT_EQ(unit0["components"][1]["type"], "Button");
    // The registered editor fields, references by object path, then the debugging state.
    const json& button = unit0["components"][1]["fields"];
    EXPECT_EQ(button["interactable"], false);
    EXPECT_EQ(button["targetGraphic"], "Canvas/Panel/Unit0");
    EXPECT_EQ(button["isInteractable"], false);
    EXPECT_EQ(button["state"], "Disabled");
    EXPECT_EQ((*Find(scene, "Canvas/Panel/Unit0/Label"))["components"][0]["fields"]["text"], "모");

    // A world object: its sprite's projection, where the frame drew it.
    const PixelRect drawn = recording->DrawnBy("Piece").at(0).bounds;
    EXPECT_EQ((*Find(scene, "Board/Piece"))["rect"], (json{drawn.x, drawn.y, drawn.width, drawn.height}));
    EXPECT_EQ((*Find(scene, "Board/Piece"))["rect"], (json{690, 335, 100, 50}));

    // Nothing to show: no renderer, no rectangle under a canvas, or not active.
    EXPECT_TRUE((*Find(scene, "Board"))["rect"].is_null());
    const json& hidden = *Find(scene, "Canvas/Panel/Hidden");
    EXPECT_EQ(hidden["active"], false);
    EXPECT_TRUE(hidden["rect"].is_null());
    const json& sprite = (*Find(scene, "Board/Piece"))["components"][0];
    EXPECT_EQ(sprite["type"], "SpriteRenderer");
    EXPECT_EQ(sprite["fields"]["sortingOrder"], 0);
    EXPECT_TRUE(sprite["fields"]["sprite"].is_null()) << "made in code, not an asset";
}

TEST_F(LiveSceneDumpTest, AWindowMapsScreenPixelsPastTheBarsAndBackFromDrawablePixels) {
    LiveSceneDump sceneDump(runtime, file);
    // A window of 1000 × 360 coordinates on a display of two drawable pixels each: the 1280 × 720
    // game area sits 180 coordinates in.
    sceneDump.SetWindowMapping({180, 0}, {0.5f, 0.5f}, {1000, 360});
    Step();
    const json scene = Read();
    EXPECT_EQ(scene["screen"], (json{{"w", 1000}, {"h", 360}}));
    EXPECT_EQ((*Find(scene, "Canvas/Panel/Unit0"))["rect"], (json{180 + 55, 270, 60, 30}));
}

TEST_F(LiveSceneDumpTest, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    LogCapture log;
    const std::string missing = (dir / "no such folder" / "scene.json").string();
    LiveSceneDump sceneDump(runtime, missing);
    std::string error;
    EXPECT_FALSE(sceneDump.WriteNow(error));
    EXPECT_NE(error.find(missing + ".tmp"), std::string::npos) << error;
    Step(40);
    EXPECT_EQ(sceneDump.writes(), 0);
    EXPECT_EQ(log.Count("LiveSceneDump: cannot write"), 1u);
}

}  // namespace
}  // namespace engine
