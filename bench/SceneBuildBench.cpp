// Building a game-sized scene from its file against building the same objects in code, in the same
// run: a board of 30 places chained by references, four profile panels of twelve UI widgets each
// (with references to their parts) and a result screen of four rows. Each build replaces the
// scene through LoadScene, as the module does; parsing and writing the file are measured apart.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneWriter.hpp"
#include "engine/scene/ValueJson.hpp"

namespace bench {

// In the scene file `next` is a list of object paths; once built it holds plain pointers to other
// objects of the same scene, which own nothing.
class Place : public engine::Component {
public:
    int number = 0;
    glm::vec3 offset{0.0f};
    std::vector<engine::Object*> next;
};

class Widget : public engine::Component {
public:
    std::string label;
    glm::vec4 colour{1.0f};
    float fill = 1.0f;
    bool glow = false;
};

// `widgets` points at components on the panel's child objects and `frame` at the panel's own
// transform. The file gives both as object paths, so the type of the field decides what is taken
// from the object found.
class Panel : public engine::Component {
public:
    int seat = 0;
    std::vector<Widget*> widgets;
    engine::RectTransform* frame = nullptr;
};

}  // namespace bench

// The field names listed here are the keys that SceneText writes, so renaming one means changing
// the text too.
YUT_COMPONENT(bench::Place, number, offset, next);
YUT_COMPONENT(bench::Widget, label, colour, fill, glow);
YUT_COMPONENT(bench::Panel, seat, widgets, frame);

namespace {

constexpr int kPlaces = 30;
constexpr int kPanels = 4;
constexpr int kWidgets = 12;
constexpr int kRows = 4;

// Writes the scene as JSON, where references are full paths from a root object. The names given to
// objects and the paths that mention them must therefore change together.
std::string SceneText() {
    std::string places;
    for (int i = 0; i < kPlaces; ++i) {
        // Doubled braces are fmt's escape for a single one. Place 29 sits at [5, 0, 4], since 29 %
        // 6 = 5 and 29 / 6 = 4, and its `next` wraps round to places 0 and 4.
        places += fmt::format(
            R"({}{{"name": "{}", "transform": {{"position": [{}, 0, {}]}}, "components": [{{"component": "Place",
            "number": {}, "offset": [0, 0.1, 0], "next": ["Board/Places/{}", "Board/Places/{}"]}}]}})",
            i ? "," : "", i, i % 6, i / 6, i, (i + 1) % kPlaces, (i + 5) % kPlaces);
    }
    std::string panels;
    // One loop writes both kinds of panel: p from 0 to 3 gives Profile0 to Profile3, and p from 4
    // to 7 gives Row0 to Row3 under Result. `name` is the full path used by references, `own` just
    // the object's last part.
    for (int p = 0; p < kPanels + kRows; ++p) {
        const std::string name =
            p < kPanels ? fmt::format("Canvas/Profile{}", p) : fmt::format("Canvas/Result/Row{}", p - kPanels);
        const std::string own = p < kPanels ? fmt::format("Profile{}", p) : fmt::format("Row{}", p - kPanels);
        std::string widgets, refs;
        for (int w = 0; w < kWidgets; ++w) {
            widgets += fmt::format(
                R"({}{{"name": "W{}", "rect": {{"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [{}, -20],
                "sizeDelta": [40, 40]}}, "components": [{{"component": "Widget", "label": "w{}", "colour": "#FF8000FF", "fill": 0.5}}]}})",
                w ? "," : "", w, w * 44, w);
            refs += fmt::format(R"({}"{}/W{}")", w ? ", " : "", name, w);
        }
        const std::string entry =
            fmt::format(R"({{"name": "{}", "rect": {{"anchorMin": [0, 0], "anchorMax": [0.25, 1]}},
            "components": [{{"component": "Panel", "seat": {}, "widgets": [{}], "frame": "{}"}}], "children": [{}]}})",
                        own, p, refs, name, widgets);
        // At p = 4 this opens Result as one more child of the canvas, so Row0 follows its bracket
        // without a comma; later rows take the comma below. Result stays open until the loop is
        // over.
        if (p == kPanels) {
            panels += R"(, {"name": "Result", "rect": {}, "children": [)";
        } else if (p > 0) {
            panels += ",";
        }
        panels += entry;
    }
    panels += "]}";  // the result screen's rows
    // The whole text describes 138 objects: Board, Places and 30 places, then Canvas, Result, 8
    // panels and 96 widgets.
    return fmt::format(R"({{"objects": [
        {{"name": "Board", "children": [{{"name": "Places", "children": [{}]}}]}},
        {{"name": "Canvas", "rect": {{"sizeDelta": [1280, 720]}}, "children": [{}]}}]}})",
                       places, panels);
}

// The same objects, made by hand.
void BuildByHand(engine::Scene& scene) {
    auto& board = scene.CreateObject("Board");
    auto& placesRoot = scene.CreateObject("Places", &board);
    std::vector<engine::Object*> places;
    std::vector<bench::Place*> components;
    for (int i = 0; i < kPlaces; ++i) {
        auto& place = scene.CreateObject(std::to_string(i), &placesRoot);
        place.transform().SetLocalPosition({i % 6, 0, i / 6});
        auto* c = place.AddComponent<bench::Place>();
        c->number = i;
        c->offset = {0, 0.1f, 0};
        places.push_back(&place);
        components.push_back(c);
    }
    // A second pass, because a place refers to ones made after it: place 0 needs places 1 and 5.
    for (int i = 0; i < kPlaces; ++i) components[i]->next = {places[(i + 1) % kPlaces], places[(i + 5) % kPlaces]};
    auto& canvas = scene.CreateObject("Canvas", nullptr, engine::TransformKind::Rect);
    canvas.rectTransform()->SetSizeDelta({1280, 720});
    engine::Object* result = nullptr;
    for (int p = 0; p < kPanels + kRows; ++p) {
        // Made just before the first row, which needs it as parent; this also keeps it after the
        // four profiles, as in the text.
        if (p == kPanels) result = &scene.CreateObject("Result", &canvas, engine::TransformKind::Rect);
        auto& panel = scene.CreateObject(p < kPanels ? fmt::format("Profile{}", p) : fmt::format("Row{}", p - kPanels),
                                         p < kPanels ? &canvas : result, engine::TransformKind::Rect);
        panel.rectTransform()->SetAnchors({0, 0}, {0.25f, 1});
        auto* c = panel.AddComponent<bench::Panel>();
        c->seat = p;
        c->frame = panel.rectTransform();
        for (int w = 0; w < kWidgets; ++w) {
            auto& widget = scene.CreateObject(fmt::format("W{}", w), &panel, engine::TransformKind::Rect);
            auto* rect = widget.rectTransform();
            rect->SetAnchors({0, 1}, {0, 1});
            rect->SetSizeDelta({40, 40});
            rect->SetAnchoredPosition({w * 44.0f, -20});
            auto* wc = widget.AddComponent<bench::Widget>();
            wc->label = fmt::format("w{}", w);
            // Equals the text's #FF8000FF, where hex 80 is 128.
            wc->colour = {1, 128 / 255.0f, 0, 1};
            wc->fill = 0.5f;
            c->widgets.push_back(wc);
        }
    }
}

// Holds what the benchmarks share: the text, its parsed document and a runtime with two scenes, 0
// built from the document and 1 built by hand. The component types are registered before anything
// is built from the document. Parsing happens once here, so loading scene 0 does not include it.
struct Fixture {
    Fixture() {
        engine::Log::SetConsoleEnabled(false);
        auto& registry = engine::ComponentRegistry::Shared();
        registry.Register<bench::Place>();
        registry.Register<bench::Widget>();
        registry.Register<bench::Panel>();
        text = SceneText();
        std::string error;
        document = engine::SceneDocument::Parse(text, "scenes/bench.json", &error);
        if (!document) throw std::runtime_error(error);
        runtime.RegisterScene(0, [this](engine::Scene& scene) {
            // Any reported problem stops the run, so an incomplete scene is never timed as if it
            // were whole.
            const auto problems = engine::SceneBuilder::Build(*document, scene);
            if (!problems.empty()) throw std::runtime_error(problems[0].ToString());
        });
        runtime.RegisterScene(1, BuildByHand);
    }
    std::string text;
    std::shared_ptr<const engine::SceneDocument> document;
    // Declared last and so destroyed first: the callback for scene 0 reads `document` through
    // `this`, which must outlive the runtime.
    engine::Runtime runtime;
};

// Built on the first call and then reused by each benchmark. Callers fetch it before their timing
// loop, which keeps its construction out of the figures.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Times one replacement of the scene plus a step of zero seconds. Both rows share this path, so
// they differ in the registered callback alone, and the "objects" counter shows whether the two
// builds still make the same number of objects.
void Load(benchmark::State& state, int index) {
    auto& f = Shared();
    for (auto _ : state) {
        f.runtime.LoadScene(index);
        f.runtime.Step(0);
    }
    state.counters["objects"] = static_cast<double>(f.runtime.activeScene().objects().size());
}

void BM_LoadSceneFromItsDocument(benchmark::State& state) { Load(state, 0); }
void BM_LoadSceneBuiltInCode(benchmark::State& state) { Load(state, 1); }

void BM_ParseSceneFile(benchmark::State& state) {
    auto& f = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(engine::SceneDocument::Parse(f.text, "scenes/bench.json"));
    // Total bytes are the iterations times the length of the text, which gives the row a parsing
    // rate in bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}

// Loads scene 0 itself before timing, so the result does not depend on which benchmark ran
// earlier. Each iteration covers both steps: turning the objects into a JSON value and writing
// that value out as text.
void BM_WriteSceneBack(benchmark::State& state) {
    auto& f = Shared();
    f.runtime.LoadScene(0);
    f.runtime.Step(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::WriteJson(engine::SceneWriter::Write(f.runtime.activeScene().rootObjects())));
    }
}

BENCHMARK(BM_LoadSceneBuiltInCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSceneFromItsDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSceneFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteSceneBack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
