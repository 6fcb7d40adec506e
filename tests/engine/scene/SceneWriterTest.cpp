/*
 * Checks that a scene written by SceneWriter can be built again and that the result, written once
 * more, gives the same text. RoundTrip does one such pass: parse, build, write, with no problem
 * allowed at any step. Further tests cover what the writer reports when a reference or a component
 * cannot be written, and the field dump of a single component. The last test checks
 * EditorEulerDegrees alone, by turning angles into quaternions and back.
 */
#include "engine/scene/SceneWriter.hpp"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/Runtime.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/scene/SceneTestComponents.hpp"
#include "engine/scene/ValueJson.hpp"
#include "support/TempAssets.hpp"

namespace engine::test {
namespace {

// Holds values that a round trip could easily alter: an integer past 2^53, 0.1, which has no exact
// float, and a half-transparent colour. Object 40 has two components that fit a Gadget field, so
// weakGadget must name SpecialGadget, while "gadget": "Board" needs no type because Board has one
// Gadget.
constexpr const char* kRichScene = R"({ "objects": [
  { "name": "Board", "tag": "Board", "layer": 2,
    "transform": { "position": [1, 2, 3], "rotation": [10, 60, -30], "scale": [0.5, 0.5, 0.5] },
    "components": [
      { "component": "Gadget", "flag": true, "count": 3, "big": 9007199254740993, "speed": 0.1, "label": "말",
        "tint": "#FF000080", "turn": [0, 45, 0], "mood": "Angry", "numbers": [1, 2], "switches": [false, true],
        "note": null, "steps": [{ "name": "s", "count": 1, "weights": [0.3] }], "icon": "dot", "frames": ["dot"] },
      { "component": "Marker", "enabled": false, "id": 7 } ],
    "children": [ { "name": "Places", "children": [
      { "name": "40", "active": false, "components": [ { "component": "Gadget" }, { "component": "SpecialGadget", "extra": 2 } ] } ] } ] },
  { "name": "Canvas", "rect": { "sizeDelta": [1280, 720] }, "children": [
    { "name": "Panel", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120], "z": 2 },
      "components": [ { "component": "Linker", "target": "Board/Places/40", "gadget": "Board",
                        "weakGadget": { "ref": "Board/Places/40", "component": "SpecialGadget" },
                        "any": { "ref": "Board", "component": "Marker" },
                        "where": "Board/Places", "panel": "Canvas/Panel", "chain": ["Board", "Canvas"] } ] } ] } ] })";

class SceneWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTestComponents(ComponentRegistry::Shared());
        // kRichScene names "dot" as its icon, so the file must exist or the build would report a
        // missing asset.
        assets.Write("sprites/dot.pam", PortablePixmapDecoder::EncodePam(Bitmap(1, 1)));
    }

    // Builds the text into a fresh scene of `runtime` and writes the scene back.
    std::string RoundTrip(Runtime& runtime, std::string_view text) {
        std::string error;
        auto document = SceneDocument::Parse(text, "scenes/rich.json", &error);
        EXPECT_TRUE(document) << error;
        SceneProblems problems;
        runtime.RunBuilder([&] { problems = SceneBuilder::Build(*document, runtime.activeScene()); });
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].ToString());
        SceneProblems written;
        const std::string out =
            WriteJson(SceneWriter::Write(runtime.activeScene().rootObjects(), "scenes/rich.json", &written));
        EXPECT_TRUE(written.empty()) << (written.empty() ? "" : written[0].ToString());
        return out;
    }

    support::TempAssets assets;
};

TEST_F(SceneWriterTest, AWrittenSceneLoadsBackToTheSameSceneAndTheSameText) {
    std::string first, second;
    {
        // Each runtime lives in its own block, so the second text is built with nothing of the
        // first scene left.
        Runtime runtime;
        first = RoundTrip(runtime, kRichScene);
    }
    {
        Runtime runtime;
        second = RoundTrip(runtime, first);
        auto* linker = FindObjectByPath(runtime.activeScene(), "Canvas/Panel")->GetComponent<Linker>();
        // The field is a Ref<Gadget>, so the cast shows that the SpecialGadget came back and not
        // the plain Gadget on the same object.
        EXPECT_EQ(dynamic_cast<SpecialGadget*>(linker->weakGadget.get())->extra, 2);
        EXPECT_EQ(linker->any, FindObjectByPath(runtime.activeScene(), "Board")->GetComponent<Marker>());
        EXPECT_EQ(linker->panel, FindObjectByPath(runtime.activeScene(), "Canvas/Panel")->rectTransform());
        auto* gadget = FindObjectByPath(runtime.activeScene(), "Board")->GetComponent<Gadget>();
        EXPECT_EQ(gadget->big, 9007199254740993);
        EXPECT_NEAR(gadget->tint.a, 128 / 255.0f, 1e-6f);
        EXPECT_EQ(gadget->icon->texture()->width(), 1);
    }
    // Compares the two written texts, not kRichScene, whose layout differs from the writer's.
    EXPECT_EQ(first, second);
    // Written as an editor would show it: colours and floats short, references by path, defaults left out.
    EXPECT_NE(first.find("\"speed\": 0.1,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"rotation\": [10, 60, -30]"), std::string::npos) << first;
    // The brace shows the long form with "ref" and "component", where the next line expects a bare
    // path.
    EXPECT_NE(first.find("\"weakGadget\": {\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\"gadget\": \"Board\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"icon\": \"dot\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"enabled\": false"), std::string::npos) << first;
    EXPECT_EQ(first.find("\"tag\": \"Untagged\""), std::string::npos) << first;
}

TEST_F(SceneWriterTest, ReferencesLeavingTheWrittenObjectsAndUnregisteredComponentsAreReported) {
    Runtime runtime;
    Object& outside = runtime.CreateObject("Outside");
    Object& root = runtime.CreateObject("Root");
    root.AddComponent<Linker>()->target = &outside;
    root.AddComponent<Unlisted>();
    SceneProblems problems;
    // Only Root is handed over, so Outside exists in the scene but not in the file.
    const Value file = SceneWriter::Write({&root}, "scenes/part.json", &problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].ToString(),
              "scenes/part.json: Root: Linker.target: a reference to Outside leads outside the written objects; "
              "written as null");
    EXPECT_EQ(problems[1].ToString(), "scenes/part.json: Root: component Unlisted is not registered; left out");
    // Unlisted is dropped, which leaves one entry, but target stays as an explicit null.
    const Value& components = *file.Find("objects")->AsList()[0].Find("components");
    ASSERT_EQ(components.AsList().size(), 1u);
    EXPECT_TRUE(components.AsList()[0].Find("target")->IsNull());
}

TEST_F(SceneWriterTest, TheDumpListsEveryRegisteredFieldWithReferencesAsScenePaths) {
    Runtime runtime;
    Object& board = runtime.CreateObject("Board");
    // The inner call creates Places under Board and serves as the parent, giving the path
    // Board/Places/40.
    Object& place = runtime.CreateObject("40", &runtime.CreateObject("Places", &board));
    auto* linker = board.AddComponent<Linker>();
    linker->target = &place;
    linker->chain = {&board, nullptr};
    const Value dump = SceneWriter::DumpFields(*linker);
    ASSERT_TRUE(dump.IsMap());
    std::vector<std::string> names;
    for (const auto& [name, value] : dump.AsMap()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"target", "weakTarget", "gadget", "weakGadget", "any", "where", "panel",
                                               "chain"}));
    EXPECT_EQ(*dump.Find("target"), Value("Board/Places/40"));
    // A field that was never set is listed as null here, whereas a written scene leaves defaults
    // out.
    EXPECT_TRUE(dump.Find("gadget")->IsNull());
    EXPECT_EQ(*dump.Find("chain"), Value(Value::List{Value("Board"), Value()}));
    EXPECT_TRUE(SceneWriter::DumpFields(*board.AddComponent<Unlisted>()).AsMap().empty());
}

TEST(EditorEulerDegreesTest, TurnsRotationsBackIntoTheAnglesThatMadeThemAlsoStraightUp) {
    // A fixed seed repeats the same angles in each run, so a failure can be reproduced.
    std::mt19937 random(20200125);
    std::uniform_real_distribution<float> wide(-179.0f, 179.0f);
    // Stays short of 90 degrees, where x and z turn about the same axis and the angles are no
    // longer unique; the first three fixed triples cover that case.
    std::uniform_real_distribution<float> pitch(-89.0f, 89.0f);
    std::vector<glm::vec3> angles{{0, 90, 0}, {0, -90, 0}, {30, 90, 0}, {180, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 200; ++i) angles.push_back({wide(random), pitch(random), wide(random)});
    for (const glm::vec3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << ", " << a.z);
        const glm::quat q(glm::radians(a));
        const glm::quat back(glm::radians(EditorEulerDegrees(q)));
        // q and -q are the same rotation, hence the absolute value. The dot product is the cosine
        // of half the angle between them, so 1 - 1e-6 allows about 0.16 degrees.
        EXPECT_GT(std::abs(glm::dot(q, back)), 1.0f - 1e-6f) << "the same rotation";
    }
    // At 90 degrees other triples describe the same rotation too; this asks for the original one.
    EXPECT_EQ(EditorEulerDegrees(glm::quat(glm::radians(glm::vec3(0, 90, 0)))), glm::vec3(0, 90, 0));
}

}  // namespace
}  // namespace engine::test
