/*
 * Checks the frame loop and the lifetimes around it: scene loading, hooks by phase and priority,
 * the cap on fixed steps, services, reparenting and teardown. Tests build objects directly or
 * through registered scene builders, call Step and compare a journal of callbacks with the exact
 * order expected. Loading a scene and destroying things only take effect in a step, so the order
 * of request, step and check matters. A journal is declared before its runtime, because teardown
 * still writes to it.
 */
#include "engine/core/Runtime.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Probe.hpp"
#include "engine/log/Log.hpp"

namespace engine {
namespace {

using test::Journal;
using test::Probe;
using ::testing::ElementsAre;

struct Marker : Component {};
// Derives from Marker so that a search for the base type has a subclass to find.
struct OtherMarker : Marker {};

TEST(RuntimeTest, SceneLoadCompletesNextFrameInOrderAndSurvivorsStay) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    runtime.RegisterScene(0, [&](Scene& scene) {
        journal.push_back("build 0");
        scene.CreateObject("old").AddComponent<Probe>(journal, "old", false);
        Object& keeper = scene.CreateObject("keeper");
        keeper.AddComponent<Probe>(journal, "keeper", false);
        // Called while the scene is still being built. It spares keeper from the next load, whose
        // journal holds no keeper entries at all.
        runtime.DontDestroyOnLoad(keeper);
    });
    runtime.RegisterScene(1, [&](Scene& scene) {
        journal.push_back("build 1");
        scene.CreateObject("new").AddComponent<Probe>(journal, "new", false);
        journal.push_back("built 1");
    });
    runtime.sceneUnloaded.Add([&](int i) { journal.push_back("unloaded " + std::to_string(i)); });
    runtime.sceneLoaded.Add([&](int i) { journal.push_back("loaded " + std::to_string(i)); });

    runtime.LoadScene(0);
    // LoadScene only queues the load; the builder runs in the next step.
    EXPECT_TRUE(journal.empty());
    runtime.Step(0.02);
    EXPECT_THAT(journal, ElementsAre("build 0", "old:Awake", "old:OnEnable", "keeper:Awake", "keeper:OnEnable",
                                     "loaded 0", "old:Start", "keeper:Start"));
    EXPECT_EQ(runtime.activeSceneBuildIndex(), 0);

    journal.clear();
    runtime.LoadScene(1);
    EXPECT_TRUE(journal.empty());
    runtime.Step(0.02);
    // The old scene is gone before the new builder starts. Objects made by the builder wake only
    // after it returns: "built 1" comes before "new:Awake". Start waits until sceneLoaded has been
    // raised.
    EXPECT_THAT(journal, ElementsAre("old:OnDisable", "old:OnDestroy", "unloaded 0", "build 1", "built 1", "new:Awake",
                                     "new:OnEnable", "loaded 1", "new:Start"));
    EXPECT_EQ(runtime.activeSceneBuildIndex(), 1);
    ASSERT_EQ(FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Probe>()[0]->label, "keeper");
}

TEST(RuntimeTest, LoadingAnUnregisteredSceneIsAnError) {
    Runtime runtime;
    LogCapture capture;
    runtime.LoadScene(9);
    runtime.Step(0.02);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "9"));
    // The index stays at -1, as no scene has been loaded.
    EXPECT_EQ(runtime.activeSceneBuildIndex(), -1);
}

TEST(RuntimeTest, FindObjectsOfTypeSeesActiveObjectsOfBothScenesOnly) {
    Runtime runtime;
    auto* a = runtime.CreateObject("a").AddComponent<Marker>();
    Object& hidden = runtime.CreateObject("hidden");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    Object& parent = runtime.CreateObject("parent");
    Object& child = runtime.CreateObject("child", &parent);
    auto* derived = child.AddComponent<OtherMarker>();
    Object& survivor = runtime.CreateObject("survivor");
    auto* kept = survivor.AddComponent<Marker>();
    runtime.DontDestroyOnLoad(survivor);
    auto* disabled = runtime.CreateObject("disabled").AddComponent<Marker>();
    disabled->SetEnabled(false);

    // A disabled component still counts; what hides one is an inactive object. The survivor keeps
    // its place in creation order, although it was moved to another scene.
    EXPECT_THAT(FindObjectsOfType<Marker>(), ElementsAre(a, derived, kept, disabled));
    EXPECT_THAT(FindObjectsOfType<OtherMarker>(), ElementsAre(derived));
    // With true the marker on the inactive object is included, which makes five.
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 5u);
    // The child's own flag is unchanged, but an inactive parent is enough to hide it.
    parent.SetActive(false);
    EXPECT_THAT(FindObjectsOfType<Marker>(), ElementsAre(a, kept, disabled));

    // Destroys the component and not its object. After the step the search moves on to the next
    // marker, the survivor's.
    Destroy(*a->gameObject().GetComponent<Marker>());
    runtime.Step(0.02);
    EXPECT_EQ(FindObjectOfType<Marker>(), kept);
}

TEST(RuntimeTest, HooksRunInFrameOrderAndCanBeRemovedWhileRunning) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    struct Tracer : Component {
        Journal* journal;
        explicit Tracer(Journal& j) : journal(&j) {}
        void Start() override { journal->push_back("Start"); }
        void Update() override { journal->push_back("Update"); }
        void FixedUpdate() override { journal->push_back("FixedUpdate"); }
        void LateUpdate() override { journal->push_back("LateUpdate"); }
        void OnDestroy() override { journal->push_back("OnDestroy"); }
    };
    auto* tracer = runtime.CreateObject("t").AddComponent<Tracer>(journal);
    // Gets Start out of the way, so the measured frame holds only the per-frame callbacks.
    runtime.Step(0);
    journal.clear();
    // Listed in the order of the FramePhase values, since the index is cast to the phase below.
    const char* names[] = {"FixedStep", "Physics", "Contacts", "Input", "Network", "Frame", "Layout", "Render"};
    std::vector<HookHandle> hooks;
    for (int p = 7; p >= 0; --p) {  // added backwards: the phase decides the order, not the addition
        // The name is copied into the lambda because p changes with each pass, and the handle is
        // stored because dropping it would remove the hook.
        hooks.push_back(
            runtime.AddHook(static_cast<FramePhase>(p), [&journal, name = names[p]] { journal.push_back(name); }));
    }
    // Within a phase: lower priority first, equal priorities in the order added.
    hooks.push_back(runtime.AddHook(
        FramePhase::Frame, [&] { journal.push_back("tweens"); }, HookPriority::Tweens));
    // Added after the tweens hook but runs before it, so priority outranks the order of adding.
    hooks.push_back(runtime.AddHook(
        FramePhase::Frame, [&] { journal.push_back("timers"); }, HookPriority::Timers));
    // Declared apart from its assignment so that the lambda can refer to the very handle that
    // holds it.
    HookHandle once;
    once = runtime.AddHook(FramePhase::Render, [&] {
        journal.push_back("once");
        // Removes the hook from inside its own call. This must not disturb the running phase, and
        // "once" is missing from the second frame.
        once.Reset();
    });
    // Only marks the component: it still gets its fixed, normal and late updates this frame, and
    // OnDestroy comes after Render.
    Destroy(*tracer);
    // Exactly one fixed step long, so the fixed phases appear once each.
    runtime.Step(0.02);
    EXPECT_THAT(journal,
                ElementsAre("FixedUpdate", "FixedStep", "Physics", "Contacts", "Input", "Network", "Update", "Frame",
                            "timers", "tweens", "LateUpdate", "Layout", "Render", "once", "OnDestroy"));
    journal.clear();
    // The last handle added is the timers one, so "timers" disappears and "tweens" stays.
    hooks.pop_back();  // a dropped handle removes its hook
    // Half a fixed step, so FixedStep, Physics and Contacts do not run.
    runtime.Step(0.01);
    EXPECT_THAT(journal, ElementsAre("Input", "Network", "Frame", "tweens", "Layout", "Render"));
    EXPECT_FALSE(once);
}

// A frame far longer than a fixed step (a paused debugger, a host passing a huge time) runs a
// bounded number of fixed steps and drops the rest, instead of catching up step by step.
TEST(RuntimeTest, ALongFrameRunsAtMostTheCappedFixedStepsAndCountsTheTimeDropped) {
    Runtime runtime;
    int fixedSteps = 0;
    // Has to stay in a named handle; as a temporary it would take the hook away at once.
    const HookHandle hook = runtime.AddHook(FramePhase::FixedStep, [&] { ++fixedSteps; });
    runtime.Step(0.05);  // within the cap: two steps, 0.01 s carried
    EXPECT_EQ(fixedSteps, 2);
    EXPECT_DOUBLE_EQ(runtime.droppedFixedTime(), 0);
    // 10000 s would be 500,000 steps of 0.02 s. Dividing 1e308 by 0.02 overflows a double, so the
    // cap must hold even when the step count cannot be represented.
    for (const double dt : {10000.0, 1e308}) {
        SCOPED_TRACE(dt);
        fixedSteps = 0;
        // The dropped time is a running total, so each pass measures only its own share.
        const double droppedBefore = runtime.droppedFixedTime();
        runtime.Step(dt);
        EXPECT_EQ(fixedSteps, Runtime::kMaxFixedStepsPerFrame);
        EXPECT_GT(runtime.droppedFixedTime() - droppedBefore, dt * 0.99);
    }
    fixedSteps = 0;
    runtime.Step(0.02);  // nothing of the long frames is carried into the next one
    EXPECT_EQ(fixedSteps, 1);
}

TEST(RuntimeTest, ServicesAreMadeOnFirstUseAndGoWithTheirRuntimeNewestFirst) {
    // Outlives the runtime in the block below, whose teardown makes the services write here.
    std::vector<std::string> gone;
    struct Base {
        virtual ~Base() = default;
    };
    struct Lower : Base {
        // Stays null until the test sets it, because the runtime creates the service itself.
        std::vector<std::string>* gone = nullptr;
        ~Lower() override {
            if (gone) gone->push_back("lower");
        }
    };
    struct Upper : Base {
        std::vector<std::string>* gone = nullptr;
        ~Upper() override {
            if (gone) gone->push_back("upper");
        }
    };
    HookHandle outlived;
    {
        Runtime runtime;
        // Find does not create the service; the Get on the next line does.
        EXPECT_EQ(runtime.services().Find<Lower>(), nullptr);
        runtime.services().Get<Lower>().gone = &gone;
        EXPECT_EQ(&Service<Lower>(), runtime.services().Find<Lower>()) << "the facade reads the current runtime";
        runtime.services().Get<Upper>().gone = &gone;
        outlived = runtime.AddHook(FramePhase::Frame, [] {});
        EXPECT_TRUE(outlived);
    }
    // Upper was made second and goes first, so a service can still rely on an older one while it
    // is being destroyed.
    EXPECT_EQ(gone, (std::vector<std::string>{"upper", "lower"}));
    EXPECT_FALSE(outlived) << "a handle that outlives its runtime is inert";
    outlived.Reset();
}

TEST(RuntimeTest, HierarchyReparentingKeepsWorldPlacementAndRejectsCycles) {
    Runtime runtime;
    Object& a = runtime.CreateObject("a");
    Object& b = runtime.CreateObject("b");
    a.transform().SetLocalPosition({10, 0, 0});
    a.transform().SetLocalScale({2, 2, 2});
    b.transform().SetLocalPosition({12, 4, 0});
    b.SetParent(&a);
    // World (12, 4) less the parent's (10, 0) is (2, 4); divided by the parent's scale of 2 that
    // gives (1, 2).
    EXPECT_EQ(b.transform().localPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(b.transform().position(), glm::vec3(12, 4, 0));
    EXPECT_EQ(a.FindChild("b"), &b);
    Object& c = runtime.CreateObject("c", &b);
    EXPECT_EQ(a.FindChild("b/c"), &c);
    EXPECT_EQ(&c.root(), &a);

    LogCapture capture;
    // c is a grandchild of a, so this would close a loop. It is logged and a stays a root.
    a.SetParent(&c);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "descendant"));
    EXPECT_EQ(a.parent(), nullptr);

    // With false the local values are kept instead, so b's world position jumps from (12, 4, 0) to
    // (1, 2, 0).
    b.SetParent(nullptr, false);
    EXPECT_EQ(b.transform().position(), glm::vec3(1, 2, 0));
    EXPECT_TRUE(a.children().empty());
}

TEST(RuntimeTest, ReparentingUnderAnInactiveObjectDisablesAndMovingToASurvivorKeepsIt) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    // An empty scene is enough: loading it clears out the objects that do not survive.
    runtime.RegisterScene(1, [](Scene&) {});
    Object& hidden = runtime.CreateObject("hidden");
    hidden.SetActive(false);
    Object& keeper = runtime.CreateObject("keeper");
    runtime.DontDestroyOnLoad(keeper);
    Object& obj = runtime.CreateObject("obj");
    obj.AddComponent<Probe>(journal, "obj", false);
    // obj stays active itself, but its new parent is inactive, so its component is disabled.
    obj.SetParent(&hidden);
    EXPECT_THAT(journal, ElementsAre("obj:Awake", "obj:OnEnable", "obj:OnDisable"));
    // Going under a survivor moves obj into the survivor's scene, and so it outlives the load
    // below.
    obj.SetParent(&keeper);
    Ref<Object> ref(&obj);
    runtime.LoadScene(1);
    runtime.Step(0.02);
    EXPECT_TRUE(ref);
    EXPECT_EQ(&obj.scene(), &keeper.scene());
}

TEST(RuntimeTest, TeardownRunsOnDestroyForEverything) {
    Journal journal;
    {
        Runtime runtime;
        runtime.CreateObject("a").AddComponent<Probe>(journal, "a", false);
        Object& k = runtime.CreateObject("k");
        k.AddComponent<Probe>(journal, "k", false);
        runtime.DontDestroyOnLoad(k);
        // Drops the Awake and OnEnable entries, so only the runtime's destructor is recorded.
        journal.clear();
    }
    // The ordinary scene goes before the survivors, and each component is disabled before it is
    // destroyed.
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnDestroy", "k:OnDisable", "k:OnDestroy"));
    EXPECT_EQ(Runtime::Current(), nullptr);
}

}  // namespace
}  // namespace engine
