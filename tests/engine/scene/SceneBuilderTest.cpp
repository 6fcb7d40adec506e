/*
 * Feeds small JSON scenes to SceneBuilder and checks the objects, field values and references that
 * come out, and the problems reported when the input is wrong. It also holds the field lists of
 * the components shared by the scene tests, and the macro line that supplies
 * RegisterSceneTestComponents. Some tests go through the fixture's Build, which parses a text and
 * builds it in the runtime's active scene; others write a file into the temporary assets and load
 * it as a template or a scene. Components must be registered before a build, which SetUp does for
 * each test.
 */
#include "engine/scene/SceneBuilder.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/scene/SceneTemplate.hpp"
#include "engine/scene/SceneTestComponents.hpp"
#include "support/TempAssets.hpp"

// Names the members a Step may have in a file; another key, such as "nme", is reported as
// steps[0].nme.
YUT_STRUCT(engine::test::Step, name, count, weights);
// The order given here is the order in which the registry lists the fields, and
// ComponentRegistryTest relies on flag being the first.
YUT_COMPONENT(engine::test::Gadget, flag, count, small, big, speed, precise, label, size, offset, tint, turn, mood,
              numbers, switches, note, pair, steps, live, icon, frames);
// Takes over Gadget's list and puts extra after it, so "count" or "tint" can be set on a
// SpecialGadget without being named again.
YUT_COMPONENT_EXTENDS(engine::test::SpecialGadget, engine::test::Gadget, extra);
YUT_COMPONENT(engine::test::Marker, id);
YUT_COMPONENT(engine::test::Linker, target, weakTarget, gadget, weakGadget, any, where, panel, chain);
// Supplies the function that SceneTestComponents.hpp declares. A new test component has to be
// added to this list as well if the tests that call the function are to find it in the registry.
YUT_COMPONENT_LIBRARY(engine::test::RegisterSceneTestComponents, engine::test::Gadget, engine::test::SpecialGadget,
                      engine::test::Marker, engine::test::Linker);

namespace engine::test {
namespace {

class SceneBuilderTest : public ::testing::Test {
protected:
    // Runs for each test on the shared registry; registering a type again changes nothing, so the
    // repeats have no effect. The two images differ in size, 2 x 1 and 4 x 4, which lets a test
    // tell from a sprite's rect which file it came from.
    void SetUp() override {
        RegisterSceneTestComponents(ComponentRegistry::Shared());
        Bitmap dot(2, 1);
        dot.SetPixel(0, 0, {255, 0, 0, 255});
        dot.SetPixel(1, 0, {0, 0, 255, 128});
        assets.Write("sprites/dot.pam", PortablePixmapDecoder::EncodePam(dot));
        assets.Write("sprites/ui/frame.pam", PortablePixmapDecoder::EncodePam(Bitmap(4, 4)));
    }

    // Parses the text and builds it into the active scene, returning the problems found. The file
    // name is a label for messages, as the text itself is passed in. A text that does not parse
    // has already failed the test by the time the empty list is returned; ASSERT_TRUE cannot be
    // used here because it returns without a value.
    SceneProblems Build(std::string_view text, const std::string& file = "scenes/test.json") {
        std::string error;
        auto document = SceneDocument::Parse(text, file, &error);
        EXPECT_TRUE(document) << error;
        if (!document) return {};
        // Keeps the document until the fixture ends, not just until Build returns, while the test
        // looks at what was built from it.
        documents.push_back(document);
        SceneProblems problems;
        // The lambda fills a local by reference, so this relies on RunBuilder having run it by the
        // time it returns.
        runtime.RunBuilder([&] { problems = SceneBuilder::Build(*document, runtime.activeScene()); });
        return problems;
    }

    // Paths run from a root object down, with the names joined by slashes, as in
    // "Board/Places/40".
    Object* Find(std::string_view path) { return FindObjectByPath(runtime.activeScene(), path); }

    static std::string Describe(const SceneProblems& problems) {
        std::string all;
        for (const auto& p : problems) all += p.ToString() + "\n";
        return all;
    }

    // Members are destroyed in reverse order, so with assets first the temporary files outlive the
    // runtime that loads from them.
    support::TempAssets assets;
    Runtime runtime;
    LogCapture log;
    std::vector<std::shared_ptr<const SceneDocument>> documents;
};

TEST_F(SceneBuilderTest, BuildsTheTreeWithNamesTagsLayersActiveFlagsAndPlacements) {
    const auto problems = Build(R"({
      "name": "Small", "comment": "two roots",
      "objects": [
        { "name": "Board", "tag": "Board", "layer": 3,
          "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
          "children": [
            { "name": "Places", "children": [ { "name": "40" }, { "name": "41", "active": false } ] } ] },
        { "name": "Canvas", "rect": { "sizeDelta": [1280, 720] },
          "children": [
            { "name": "Panel",
              "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                        "anchoredPosition": [20, -20], "sizeDelta": [300, 120], "z": -1 } } ] } ] })");
    EXPECT_TRUE(problems.empty()) << Describe(problems);

    Object* board = Find("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->tag, "Board");
    EXPECT_EQ(board->layer, 3);
    // The object gave a "transform" and no "rect", so it has a plain transform; the "rect" key is
    // what makes a UI object.
    EXPECT_EQ(board->rectTransform(), nullptr);
    EXPECT_EQ(board->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(EditorEulerDegrees(board->transform().localRotation()).y, 90.0f, 1e-3f);
    EXPECT_EQ(board->transform().localScale(), glm::vec3(2));
    ASSERT_NE(Find("Board/Places/40"), nullptr);
    EXPECT_FALSE(Find("Board/Places/41")->activeSelf());
    // Neither Places nor 41 has a transform, so both sit at local zero and Board's scale and turn
    // do not shift them.
    EXPECT_EQ(Find("Board/Places/41")->transform().position(), board->transform().position());

    RectTransform* panel = Find("Canvas/Panel")->rectTransform();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->anchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(panel->pivot(), glm::vec2(0, 1));
    EXPECT_EQ(panel->size(), glm::vec2(300, 120));
    EXPECT_EQ(panel->anchoredPosition(), glm::vec2(20, -20));
    EXPECT_EQ(panel->localPosition().z, -1.0f);
    // Top-left corner of a 1280 x 720 canvas centred on its origin, moved in by 20.
    EXPECT_EQ(glm::vec2(panel->GetWorldCorners()[1]), glm::vec2(-620, 340));
}

TEST_F(SceneBuilderTest, ReadsEveryKindOfFieldValue) {
    const auto problems = Build(R"({ "objects": [ { "name": "G", "components": [ {
        "component": "Gadget", "flag": true, "count": -7, "small": 255, "big": 9007199254740993, "speed": 0.25,
        "precise": 0.1, "label": "안녕", "size": [3, 4], "offset": [1, 2, 3], "tint": "#FF800040",
        "turn": [0, 0, 90], "mood": "Angry", "numbers": [1, 2, 3], "switches": [true, false, true],
        "note": "kept", "pair": [5, 6], "live": true,
        "steps": [ { "name": "first", "count": 2, "weights": [0.5, 1.5] }, { "name": "second" } ],
        "icon": "dot", "frames": ["dot", "ui/frame", null] },
      { "component": "SpecialGadget", "enabled": false, "count": 1, "extra": 9, "tint": [0.5, 0.25, 0, 1] } ] } ] })");
    EXPECT_TRUE(problems.empty()) << Describe(problems);

    // A SpecialGadget is a Gadget too, so this relies on the plain one coming first in the
    // component list.
    auto* g = Find("G")->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->flag);
    EXPECT_EQ(g->count, -7);
    EXPECT_EQ(g->small, 255);
    // The value is 2^53 + 1, which a double would round to 9007199254740992.
    EXPECT_EQ(g->big, 9007199254740993);  // past 2^53: read as a whole number, not through a double
    EXPECT_EQ(g->speed, 0.25f);
    EXPECT_EQ(g->precise, 0.1);
    EXPECT_EQ(g->label, "안녕");
    EXPECT_EQ(g->size, glm::vec2(3, 4));
    EXPECT_EQ(g->offset, glm::vec3(1, 2, 3));
    // Two hex digits per channel with alpha last: FF is 255, 80 is 128 and 40 is 64, each divided
    // by 255.
    EXPECT_NEAR(g->tint.r, 1.0f, 1e-6f);
    EXPECT_NEAR(g->tint.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(g->tint.a, 64 / 255.0f, 1e-6f);
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(g->turn)).z, 90.0f, 1e-3f);
    EXPECT_EQ(g->mood, Mood::Angry);
    EXPECT_EQ(g->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(g->note, "kept");
    EXPECT_EQ(g->pair, (std::array<int, 2>{5, 6}));
    EXPECT_TRUE(g->live.load());
    ASSERT_EQ(g->steps.size(), 2u);
    EXPECT_EQ(g->steps[0].name, "first");
    EXPECT_EQ(g->steps[0].weights, (std::vector<float>{0.5f, 1.5f}));
    // The second step gives only its name, so its count keeps the struct's default.
    EXPECT_EQ(g->steps[1].count, 0);

    ASSERT_NE(g->icon, nullptr);
    EXPECT_EQ(g->icon->rect().size(), glm::vec2(2, 1));
    EXPECT_EQ(g->icon->texture()->pixels().GetPixel(1, 0), (Bitmap::Rgba{0, 0, 255, 128}));
    ASSERT_EQ(g->frames.size(), 3u);
    EXPECT_EQ(g->frames[0], g->icon) << "one file, one shared sprite";
    EXPECT_EQ(g->frames[1]->rect().size(), glm::vec2(4, 4));
    // A null entry keeps its place in the list as an empty pointer, which is why the size above is
    // 3.
    EXPECT_EQ(g->frames[2], nullptr);

    auto* special = Find("G")->GetComponent<SpecialGadget>();
    ASSERT_NE(special, nullptr);
    EXPECT_FALSE(special->enabled());
    EXPECT_EQ(special->count, 1) << "a base's fields are fields of the extending type";
    EXPECT_EQ(special->extra, 9);
    EXPECT_EQ(special->tint, glm::vec4(0.5f, 0.25f, 0, 1));
}

TEST_F(SceneBuilderTest, ResolvesReferencesByPathOnceTheWholeFileIsBuiltBeforeAnythingAwakes) {
    // Links stands before the objects it names, so its paths can be resolved only after the later
    // objects are built. Object 40 carries a Gadget with count 40 and a SpecialGadget with count
    // 41, both of which fit a Gadget field, so the counts tell which one was chosen.
    const auto problems = Build(R"({ "objects": [
      { "name": "Links", "components": [ { "component": "Linker",
          "target": "Board/Places/40", "weakTarget": "Board", "gadget": "Board/Places/40",
          "weakGadget": { "ref": "Board/Places/40", "component": "SpecialGadget" },
          "any": { "ref": "Board", "component": "Marker" }, "where": "Board/Places",
          "panel": "Canvas", "chain": ["Board", "Board/Places/40", ""] } ] },
      { "name": "Board", "components": [ { "component": "Marker", "id": 1 } ],
        "children": [ { "name": "Places", "children": [
          { "name": "40", "components": [ { "component": "Gadget", "count": 40 }, { "component": "SpecialGadget", "count": 41 } ] } ] } ] },
      { "name": "Canvas", "rect": {} } ] })");
    EXPECT_TRUE(problems.empty()) << Describe(problems);

    auto* links = Find("Links")->GetComponent<Linker>();
    Object* place = Find("Board/Places/40");
    EXPECT_EQ(links->target, place);
    EXPECT_EQ(links->weakTarget.get(), Find("Board"));
    EXPECT_EQ(links->gadget->count, 40) << "a plain path takes the first component that fits";
    EXPECT_EQ(links->weakGadget->count, 41) << "a named component type picks that one";
    EXPECT_EQ(links->any, Find("Board")->GetComponent<Marker>());
    EXPECT_EQ(links->where, &Find("Board/Places")->transform());
    EXPECT_EQ(links->panel, Find("Canvas")->rectTransform());
    // An empty path means no object: it gives a null entry and no problem.
    EXPECT_EQ(links->chain, (std::vector<Object*>{Find("Board"), place, nullptr}));
    EXPECT_TRUE(links->sawTargetAtAwake) << "the object named later in the file was resolved before Awake";
}

TEST_F(SceneBuilderTest, TemplateCopiesResolveTheirReferencesWithinThemselves) {
    // Paths in a template begin at its own root, "Piece". Both copies keep that name, so a path
    // lookup over the whole scene could not tell them apart; each must find its own Marker, which
    // is found although it is inactive.
    assets.Write("templates/piece.json", R"({ "objects": [ { "name": "Piece",
        "transform": { "position": [9, 9, 9] },
        "components": [ { "component": "Linker", "target": "Piece/Marker", "gadget": "Piece" }, { "component": "Gadget", "count": 3 } ],
        "children": [ { "name": "Marker", "active": false } ] } ] })");
    assets.Write("templates/label.json",
                 R"({ "objects": [ { "name": "Label", "rect": { "sizeDelta": [50, 20] } } ] })");
    auto piece = Resources::Load<SceneTemplate>("templates/piece");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Resources::Load<SceneTemplate>("piece"), piece) << "templates are also found in their folder";

    Object& first = Instantiate(*piece, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
    Object& second = Instantiate(*piece, glm::vec3(2, 0, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(first.name, "Piece");
    EXPECT_EQ(first.transform().position(), glm::vec3(1, 0, 0)) << "the placement given wins over the template's";
    auto* a = first.GetComponent<Linker>();
    auto* b = second.GetComponent<Linker>();
    EXPECT_EQ(a->target, first.FindChild("Marker"));
    EXPECT_EQ(b->target, second.FindChild("Marker"));
    EXPECT_EQ(b->gadget, second.GetComponent<Gadget>());
    EXPECT_TRUE(a->sawTargetAtAwake);
    EXPECT_FALSE(first.FindChild("Marker")->activeSelf());

    Object& parent = runtime.CreateObject("Canvas", nullptr, TransformKind::Rect);
    Object& label = Instantiate(*Resources::Load<SceneTemplate>("templates/label"), &parent);
    ASSERT_NE(label.rectTransform(), nullptr) << "a template with a UI root makes UI copies";
    EXPECT_EQ(label.rectTransform()->size(), glm::vec2(50, 20));
    EXPECT_EQ(label.parent(), &parent);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "templates/"));
}

// One faulty scene and the single problem it must cause. An empty object means the faulty object
// has no name to report; an empty field means the problem concerns the component as a whole, such
// as an unknown type.
struct ProblemCase {
    const char* name;
    const char* objects;  // the "objects" list of the file
    const char* object;   // where the problem is
    const char* field;
    const char* message;  // a part of the message
};

TEST_F(SceneBuilderTest, ReportsEveryProblemWithFileObjectAndField) {
    const ProblemCase cases[] = {
        {"unknown component type", R"([{"name": "A", "components": [{"component": "Gizmo"}]}])", "A", "",
         "unknown component type \"Gizmo\""},
        {"unknown field", R"([{"name": "A", "components": [{"component": "Marker", "idd": 1}]}])", "A", "Marker.idd",
         "unknown field (a Marker has id)"},
        {"wrong type", R"([{"name": "A", "components": [{"component": "Gadget", "flag": "yes"}]}])", "A", "Gadget.flag",
         "expected true/false, got \"yes\""},
        {"out of range", R"([{"name": "A", "components": [{"component": "Gadget", "small": 256}]}])", "A",
         "Gadget.small", "256 is out of range (0 to 255)"},
        {"not a whole number", R"([{"name": "A", "components": [{"component": "Gadget", "count": 1.5}]}])", "A",
         "Gadget.count", "expected whole number, got 1.5"},
        {"bad colour", R"([{"name": "A", "components": [{"component": "Gadget", "tint": "#12"}]}])", "A", "Gadget.tint",
         "expected a colour"},
        {"enum name", R"([{"name": "A", "components": [{"component": "Gadget", "mood": "Happy"}]}])", "A",
         "Gadget.mood", "expected one of Calm, Angry"},
        {"list item", R"([{"name": "A", "components": [{"component": "Gadget", "numbers": [1, "x"]}]}])", "A",
         "Gadget.numbers[1]", "expected whole number"},
        {"struct member", R"([{"name": "A", "components": [{"component": "Gadget", "steps": [{"nme": "x"}]}]}])", "A",
         "Gadget.steps[0].nme", "Step has no field \"nme\""},
        {"missing asset", R"([{"name": "A", "components": [{"component": "Gadget", "icon": "nowhere/none"}]}])", "A",
         "Gadget.icon", "no sprite \"nowhere/none\""},
        {"reference naming nothing",
         R"([{"name": "A", "components": [{"component": "Linker", "target": "B/C"}]}, {"name": "B"}])", "A",
         "Linker.target", "reference \"B/C\" names no object in this file; the field stays empty"},
        {"reference to an object without the component",
         R"([{"name": "A", "components": [{"component": "Linker", "gadget": "B"}]}, {"name": "B"}])", "A",
         "Linker.gadget", "the object has no component of the field's type"},
        {"reference naming an unknown type",
         R"([{"name": "A", "components": [{"component": "Linker", "any": {"ref": "A", "component": "Nope"}}]}])", "A",
         "Linker.any", "unknown component type \"Nope\""},
        {"reference to a plain object's rectangle",
         R"([{"name": "A", "components": [{"component": "Linker", "panel": "A"}]}])", "A", "Linker.panel",
         "not a UI object"},
        {"malformed reference", R"([{"name": "A", "components": [{"component": "Linker", "target": {"path": "A"}}]}])",
         "A", "Linker.target", "an object path, or {\"ref\": path"},
        {"unknown object key", R"([{"name": "A", "colour": 1}])", "A", "colour", "unknown key"},
        {"unknown transform key", R"([{"name": "A", "transform": {"pos": [0, 0, 0]}}])", "A", "transform.pos",
         "unknown key"},
        {"transform of a UI object", R"([{"name": "A", "rect": {}, "transform": {}}])", "A", "transform",
         "in \"rect\" only"},
        {"bad vector", R"([{"name": "A", "transform": {"position": [0, 0]}}])", "A", "transform.position",
         "expected a list of 3 numbers"},
        {"object without a name", R"([{"tag": "x"}])", "", "objects[0]", "the object has no name"},
        {"component without a type", R"([{"name": "A", "components": [{"id": 1}]}])", "A", "components[0]",
         "names its type in \"component\""},
        {"abstract type", R"([{"name": "A", "components": [{"component": "Component"}]}])", "A", "",
         "unknown component type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name is part of each logged problem, so a line logged for an earlier case
        // cannot satisfy the log check of a later one. Case names must therefore stay distinct.
        const std::string file = std::string("scenes/") + c.name + ".json";
        const auto problems = Build(std::string(R"({"objects": )") + c.objects + "}", file);
        // Stops the test unless there is exactly one problem, since problems[0] is read next;
        // later cases then do not run.
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        EXPECT_EQ(problems[0].file, file);
        EXPECT_EQ(problems[0].object, c.object);
        EXPECT_EQ(problems[0].field, c.field);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
        EXPECT_TRUE(log.Contains(LogLevel::Error, problems[0].ToString())) << "every problem is logged";
    }
}

TEST_F(SceneBuilderTest, AWrongValueLeavesTheDefaultAndTheRestIsBuilt) {
    const auto problems = Build(R"({"objects": [
      {"name": "A", "components": [{"component": "Gadget", "count": "many", "label": "kept"}, {"component": "Gizmo"}, {"component": "Marker", "id": 2}],
       "children": [{"name": "Child"}]}]})");
    // One problem is the text given for count, the other the unknown Gizmo; the Marker after it
    // and the child are still built.
    EXPECT_EQ(problems.size(), 2u) << Describe(problems);
    auto* g = Find("A")->GetComponent<Gadget>();
    EXPECT_EQ(g->count, 0);
    EXPECT_EQ(g->label, "kept");
    EXPECT_EQ(Find("A")->GetComponent<Marker>()->id, 2);
    EXPECT_NE(Find("A/Child"), nullptr);
}

TEST_F(SceneBuilderTest, ABrokenReferenceIsLoggedOnceHoweverOftenTheSceneIsLoaded) {
    assets.Write("scenes/broken.json",
                 R"({"objects": [{"name": "A", "components": [{"component": "Linker", "target": "Gone"}]}]})");
    RegisterSceneFile(runtime, 3, "scenes/broken");
    // Each pass builds the scene afresh with an empty target, yet the message may appear in the
    // log only once for all three.
    for (int i = 0; i < 3; ++i) {
        runtime.LoadScene(3);
        runtime.Step(0.02);
        auto* linker = Find("A")->GetComponent<Linker>();
        ASSERT_NE(linker, nullptr);
        EXPECT_EQ(linker->target, nullptr);
    }
    EXPECT_EQ(log.Count("reference \"Gone\" names no object"), 1u);
}

TEST_F(SceneBuilderTest, AFileThatIsNotJsonSaysWhereAndBuildsNothing) {
    // The stray comma stands on the third line of the text, which is the line the message has to
    // name.
    assets.Write("scenes/bad.json", "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}\n");
    SceneProblems problems;
    runtime.RunBuilder([&] { problems = BuildSceneFile(runtime.activeScene(), "scenes/bad"); });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("scenes/bad.json"), std::string::npos) << problems[0].message;
    EXPECT_NE(problems[0].message.find("line 3"), std::string::npos) << problems[0].message;
    EXPECT_TRUE(runtime.activeScene().rootObjects().empty());
}

}  // namespace
}  // namespace engine::test
