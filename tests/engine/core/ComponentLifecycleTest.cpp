/*
 * The tests pin down when a Runtime calls a component's callbacks and in which order. Probes write
 * "name:Callback" to a shared journal, the test steps the runtime, and the journal is compared in
 * full, so an extra call fails as well as a missing one. Activation acts at once, while Start
 * waits for a step and destruction for the end of one. Small local components cover what a probe
 * cannot do, such as destroying or creating objects from inside a callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Probe.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

using test::Journal;
using test::Probe;
using ::testing::ElementsAre;

TEST(ComponentLifecycleTest, ActiveObjectRunsAwakeEnableAtOnceThenStartBeforeFirstUpdate) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    Object& obj = runtime.CreateObject("a");
    obj.AddComponent<Probe>(journal, "a");
    // Both calls have happened by the time AddComponent returns, before any step.
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));
    journal.clear();

    runtime.Step(0.02);
    EXPECT_THAT(journal, ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    journal.clear();

    runtime.Step(0.02);
    EXPECT_THAT(journal, ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST(ComponentLifecycleTest, InactiveObjectAwakesOnlyWhenFirstActiveAndStartsThatFrame) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    Object& obj = runtime.CreateObject("a");
    // The object is switched off before the probe is added, since adding to an active object would
    // wake it immediately. The false passed to the probe keeps the per-frame update calls out of
    // the journal.
    obj.SetActive(false);
    obj.AddComponent<Probe>(journal, "a", false);
    runtime.Step(0.02);
    runtime.Step(0.02);
    EXPECT_TRUE(journal.empty());

    obj.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));
    runtime.Step(0.02);
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start"));

    // Deactivating and reactivating: no second Awake or Start.
    journal.clear();
    obj.SetActive(false);
    obj.SetActive(true);
    runtime.Step(0.02);
    // The step adds nothing, which shows that Start is not repeated.
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnEnable"));
}

TEST(ComponentLifecycleTest, ChildOfInactiveParentWakesWithTheParentParentFirst) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    Object& parent = runtime.CreateObject("p");
    Object& child = runtime.CreateObject("c", &parent);
    parent.SetActive(false);
    // The child's probe is added before the parent's, so the order expected below can only come
    // from the hierarchy.
    child.AddComponent<Probe>(journal, "c", false);
    parent.AddComponent<Probe>(journal, "p", false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays set; it is inactive only through its parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"));
    journal.clear();
    parent.SetActive(false);
    EXPECT_THAT(journal, ElementsAre("p:OnDisable", "c:OnDisable"));
}

TEST(ComponentLifecycleTest, DisabledComponentAwakesButNeitherEnablesNorStartsUntilEnabled) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    Object& obj = runtime.CreateObject("a");
    obj.SetActive(false);
    auto* probe = obj.AddComponent<Probe>(journal, "a", false);
    probe->SetEnabled(false);
    obj.SetActive(true);
    runtime.Step(0.02);
    // Awake depends on the object being active, not on the component being enabled. OnEnable and
    // Start need both.
    EXPECT_THAT(journal, ElementsAre("a:Awake"));
    EXPECT_FALSE(probe->isActiveAndEnabled());

    probe->SetEnabled(true);
    runtime.Step(0.02);
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start"));
}

TEST(ComponentLifecycleTest, DestroyIsDeferredToTheEndOfTheFrameDisableThenDestroy) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    Object& parent = runtime.CreateObject("p");
    Object& child = runtime.CreateObject("c", &parent);
    parent.AddComponent<Probe>(journal, "p", false);
    child.AddComponent<Probe>(journal, "c", false);
    // These references turn false once their objects are gone, so they can be tested where a plain
    // pointer would dangle.
    Ref<Object> parentRef(&parent), childRef(&child);
    runtime.Step(0.02);
    journal.clear();

    // It asks for the destruction from inside Update and clears its target so that it asks once.
    // The "late" entry proves that the frame carries on before anything is torn down.
    struct Killer : Component {
        Object* target = nullptr;
        Journal* journal = nullptr;
        void Update() override {
            if (target) {
                Destroy(*target);
                journal->push_back("destroy requested");
                target = nullptr;
            }
        }
        void LateUpdate() override { journal->push_back("late"); }
    };
    auto* killer = runtime.CreateObject("k").AddComponent<Killer>();
    killer->journal = &journal;
    // This step gets the killer's Start and its own "late" entry out of the way before the journal
    // is cleared.
    runtime.Step(0.02);  // killer starts
    journal.clear();
    killer->target = &parent;
    runtime.Step(0.02);
    // The whole subtree is disabled first and only then destroyed, parent before child in both
    // passes.
    EXPECT_THAT(journal,
                ElementsAre("destroy requested", "late", "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Only the killer's object is left; the child went with its parent.
    EXPECT_EQ(runtime.activeScene().objects().size(), 1u);
}

TEST(ComponentLifecycleTest, DestroyWithDelayWaitsForFrameTime) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    Object& obj = runtime.CreateObject("a");
    obj.AddComponent<Probe>(journal, "a", false);
    Ref<Object> ref(&obj);
    // The delay counts stepped time. 0.5 + 0.25 leaves the object alive at 0.75, and since these
    // fractions are exact in binary, the last step lands on 1.0 precisely.
    Destroy(obj, 1.0);
    runtime.Step(0.5);
    runtime.Step(0.25);
    EXPECT_TRUE(ref);
    runtime.Step(0.25);  // time 1.0: due at the end of this frame
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:OnDestroy"), 1);
}

TEST(ComponentLifecycleTest, DestroyingAComponentLeavesItsObject) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    Object& obj = runtime.CreateObject("a");
    auto* probe = obj.AddComponent<Probe>(journal, "a", false);
    runtime.Step(0.02);
    Destroy(*probe);
    EXPECT_EQ(obj.GetComponent<Probe>(), probe);  // still there until the end of the frame
    runtime.Step(0.02);
    EXPECT_EQ(obj.GetComponent<Probe>(), nullptr);
    EXPECT_FALSE(obj.IsDestroyed());
    // OnDisable comes before OnDestroy for a single component too, although its object stays
    // active.
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:OnDisable", "a:OnDestroy"));
}

TEST(ComponentLifecycleTest, ObjectNeverActiveGetsNoOnDestroy) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    Object& obj = runtime.CreateObject("a");
    obj.SetActive(false);
    obj.AddComponent<Probe>(journal, "a", false);
    Destroy(obj);
    runtime.Step(0.02);
    // The probe was never awake, so the journal holds neither OnDisable nor OnDestroy.
    EXPECT_TRUE(journal.empty());
}

TEST(ComponentLifecycleTest, OnDestroyMayDestroyAndCreateMoreWithinTheSameFrame) {
    Journal journal;
    Runtime runtime;
    // Destroying a asks for b from within a's OnDestroy, and b's asks for c, so one end of frame
    // has to work through requests that arrive while it is running.
    struct Chain : Component {
        Object* next = nullptr;
        Journal* journal = nullptr;
        void OnDestroy() override {
            journal->push_back(gameObject().name + " gone");
            // The next object was not marked when this frame's destruction began, yet it must be
            // gone before the step returns.
            if (next) Destroy(*next);
            Destroy(gameObject());  // again: harmless
            // A child made under a dying object goes with it.
            runtime().CreateObject("orphan", &gameObject()).AddComponent<Probe>(*journal, "orphan", false);
        }
    };
    Object& a = runtime.CreateObject("a");
    Object& b = runtime.CreateObject("b");
    Object& c = runtime.CreateObject("c");
    auto* ca = a.AddComponent<Chain>();
    auto* cb = b.AddComponent<Chain>();
    c.AddComponent<Probe>(journal, "c", false);
    ca->next = &b;
    // The journal pointers can be set after AddComponent because Chain uses them only in
    // OnDestroy.
    ca->journal = cb->journal = &journal;
    cb->next = &c;
    runtime.Step(0.02);
    journal.clear();
    Destroy(a);
    // The second request must not lead to a second "a gone".
    Destroy(a);
    runtime.Step(0.02);
    // There are no entries from the orphans: they are removed without having been awake.
    EXPECT_THAT(journal, ElementsAre("a gone", "b gone", "c:OnDisable", "c:OnDestroy"));
    EXPECT_TRUE(runtime.activeScene().objects().empty());
    EXPECT_TRUE(runtime.allComponents().empty());
}

TEST(ComponentLifecycleTest, FixedUpdateRunsOncePerFixedStepFromTheAccumulator) {
    Runtime runtime;
    struct Counter : Component {
        int fixed = 0;
        double seenDt = 0;
        // Within a fixed step deltaTime reads as the fixed 0.02, whatever the length of the frame.
        void FixedUpdate() override {
            ++fixed;
            seenDt = Time::deltaTime();
        }
    };
    auto* c = runtime.CreateObject("c").AddComponent<Counter>();
    // A step of no length starts the component without adding to the accumulator, so the sums
    // below begin at 0.
    runtime.Step(0);  // Start
    runtime.Step(0.01);
    EXPECT_EQ(c->fixed, 0);
    // 0.01 + 0.01 fills one fixed step of 0.02.
    runtime.Step(0.01);
    EXPECT_EQ(c->fixed, 1);
    runtime.Step(0.05);  // 2 steps, 0.01 carried
    EXPECT_EQ(c->fixed, 3);
    // The 0.01 carried over and this 0.01 make up the fourth step.
    runtime.Step(0.01);
    EXPECT_EQ(c->fixed, 4);
    EXPECT_DOUBLE_EQ(c->seenDt, 0.02);
    // 1/60 is about 0.0167, short of a fixed step. Outside FixedUpdate deltaTime is the frame's
    // own length again.
    runtime.Step(1.0 / 60);
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 1.0 / 60);
    // The step of length 0 counts as a frame too.
    EXPECT_EQ(Time::frameCount(), 6);
    EXPECT_NEAR(Time::time(), 0.08 + 1.0 / 60, 1e-12);
}

TEST(ComponentLifecycleTest, ObjectsCreatedDuringUpdateJoinNextFrameAndDeactivatedOnesAreSkipped) {
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    // It is created before the victim and so updates first, which lets it switch the victim off
    // before the victim's turn in the same frame.
    struct Spawner : Component {
        Journal* journal = nullptr;
        Object* victim = nullptr;
        bool spawned = false;
        void Update() override {
            journal->push_back("spawner:Update");
            if (!spawned) {
                spawned = true;
                runtime().CreateObject("n").AddComponent<Probe>(*journal, "n", false);
                victim->SetActive(false);
            }
        }
    };
    auto* spawner = runtime.CreateObject("s").AddComponent<Spawner>();
    spawner->journal = &journal;
    Object& victim = runtime.CreateObject("v");
    victim.AddComponent<Probe>(journal, "v");
    spawner->victim = &victim;
    journal.clear();

    runtime.Step(0.01);
    // The victim's Start comes before the first Update, but its own Update is missing because it
    // was deactivated in between. The new object wakes at once inside the spawner's Update, and
    // its Start waits for the next frame.
    EXPECT_THAT(journal, ElementsAre("v:Start", "spawner:Update", "n:Awake", "n:OnEnable", "v:OnDisable"));
    journal.clear();
    runtime.Step(0.005);
    EXPECT_THAT(journal, ElementsAre("n:Start", "spawner:Update"));
}

TEST(ComponentLifecycleTest, TemplateFieldsAreSetBeforeAwake) {
    Runtime runtime;
    // The -1 differs from both the default speed of 0 and the 7 set by the template, so the test
    // can tell an Awake that never ran from one that ran too early.
    struct Piece : Component {
        int speed = 0;
        int speedAtAwake = -1;
        bool awakeSawChild = false;
        void Awake() override {
            speedAtAwake = speed;
            awakeSawChild = gameObject().FindChild("Body") != nullptr;
        }
    };
    // The template sets the speed after AddComponent and adds the child last. Awake must therefore
    // wait until the template has returned, unlike on a plain active object, where AddComponent
    // calls it at once.
    Template piece = [](Object& root) {
        root.name = "Piece";
        root.AddComponent<Piece>()->speed = 7;
        root.runtime().CreateObject("Body", &root);
    };
    Object& made = Instantiate(piece, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    auto* p = made.GetComponent<Piece>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->speedAtAwake, 7);
    EXPECT_TRUE(p->awakeSawChild);
    EXPECT_EQ(made.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(made.name, "Piece");
}

}  // namespace
}  // namespace engine
