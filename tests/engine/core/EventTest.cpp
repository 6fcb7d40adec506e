/*
 * Drives an event type that keeps a list of handlers and calls them on Invoke, checking it through
 * recorded call strings. Handlers are added either as an object and member function pair or as a
 * callable, whose returned id is the key for removing it. The last test steps a runtime, because
 * Destroy takes effect during a step and not at the call.
 */
#include "engine/core/Event.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Listener {
    std::vector<std::string>* seen;
    std::string name;
    void On(int v) { seen->push_back(name + std::to_string(v)); }
    void Other(int v) { seen->push_back(name + "other" + std::to_string(v)); }
    void Const(int v) const { seen->push_back(name + "const" + std::to_string(v)); }
};

TEST(EventTest, HandlersRunInOrderAddedAndRemoveByPairOnlyThatPair) {
    std::vector<std::string> seen;
    Listener a{&seen, "a"}, b{&seen, "b"};
    Event<int> e;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::Other);
    e.Add(&a, &Listener::Const);
    auto id = e.Add([&](int v) { seen.push_back("fn" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_THAT(seen, ElementsAre("a1", "b1", "aother1", "aconst1", "fn1"));

    seen.clear();
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    EXPECT_FALSE(e.Remove(&a, &Listener::On));
    EXPECT_TRUE(e.Remove(id));
    e.Invoke(2);
    EXPECT_THAT(seen, ElementsAre("b2", "aother2", "aconst2"));

    seen.clear();
    e.Add(&a, &Listener::On);  // again after removal
    e.Invoke(3);
    EXPECT_THAT(seen, ElementsAre("b3", "aother3", "aconst3", "a3"));
}

TEST(EventTest, HandlersAddedOrRemovedDuringInvokeTakeEffectSafely) {
    std::vector<std::string> seen;
    Event<> e;
    Event<>::Id second = 0;
    // Both changes hit the list while it is being walked: second is dropped before its turn, and
    // the new handler waits for the next Invoke. That next call gives first, added, and leaves out
    // the handler added during its own pass.
    e.Add([&] {
        seen.push_back("first");
        e.Remove(second);
        e.Add([&] { seen.push_back("added"); });
    });
    second = e.Add([&] { seen.push_back("second"); });
    e.Invoke();
    EXPECT_THAT(seen, ElementsAre("first"));
    seen.clear();
    e.Invoke();
    EXPECT_THAT(seen, ElementsAre("first", "added"));
}

TEST(EventTest, MemberHandlerOfDestroyedComponentIsSkipped) {
    Runtime runtime;
    struct Receiver : Component {
        int calls = 0;
        void On(int) { ++calls; }
    };
    Event<int> e;
    Object& obj = runtime.CreateObject("r");
    auto* r = obj.AddComponent<Receiver>();
    e.Add(r, &Receiver::On);
    e.Invoke(1);
    EXPECT_EQ(r->calls, 1);
    Destroy(obj);
    runtime.Step(0.01);
    e.Invoke(2);  // would touch freed memory if called
    // The dead receiver's handler is skipped, but its entry still counts.
    EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
}  // namespace engine
