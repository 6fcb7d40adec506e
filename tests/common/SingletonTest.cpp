/*
 * Checks two kinds of shared instance reached through a static Instance(): an object made on
 * demand for each runtime, and a component looked for among the objects of the current runtime.
 * Which one a call gives depends on the runtime current on the calling thread, so the tests nest
 * runtimes and scopes to switch it. The component tests compare the pointer they get with the log
 * captured meanwhile, and some destroy the remembered object and step the runtime to see it
 * forgotten. Captures start after the setup, so that only the lookups and steps under test are
 * counted.
 */
#include "common/Singleton.hpp"
#include "common/SingletonComponent.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Compared as a whole with the logged text, so the two spaces before the dash matter.
constexpr const char* kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might "
    "fix it.";

// Counts its constructions and destructions. The counters are atomic because instances may be made
// on several threads, and static, so the test sets them to zero first.
struct Hub : Kestrane::Common::Singleton<Hub> {
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> gone{0};
    explicit Hub(engine::Runtime& owner) : owner(&owner) { ++made; }
    ~Hub() { ++gone; }
    engine::Runtime* owner;
};

struct SoundManager : Kestrane::Common::SingletonComponent<SoundManager> {};

// The override calls the base step first and then sets its flag, so a set flag shows that both
// parts ran.
struct SocketManager : Kestrane::Common::SingletonComponent<SocketManager> {
    int id = 0;
    bool ownStepRan = false;
    void OnDestroy() override {
        SingletonComponent<SocketManager>::OnDestroy();
        ownStepRan = true;
    }
};

TEST(SingletonTest, OneInstancePerRuntimeSharedByTheThreadsOfItsModuleAndGoneWithIt) {
    Hub::made = 0;
    Hub::gone = 0;
    {
        engine::Runtime first;
        engine::Runtime second;  // current on this thread now
        std::vector<std::thread> threads;
        // Each thread writes only its own element, and the elements are read after the joins, so
        // no lock is needed.
        std::vector<Hub*> seen(8);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            threads.emplace_back([&, i] {
                // Makes the first runtime current for this thread, although the second is current
                // on the thread that started it.
                const engine::Runtime::Scope module(&first);
                seen[i] = &Hub::Instance();
            });
        }
        for (auto& t : threads) t.join();
        EXPECT_EQ(std::set<Hub*>(seen.begin(), seen.end()).size(), 1u);
        EXPECT_EQ(seen[0]->owner, &first) << "made with its owner";
        EXPECT_NE(&Hub::Instance(), seen[0]) << "the second module has its own";
        EXPECT_EQ(Hub::Instance().owner, &second);
        // Eight threads share one instance and the call outside any scope made the other, hence
        // two.
        EXPECT_EQ(Hub::made, 2);
    }
    EXPECT_EQ(Hub::gone, 2) << "an instance goes with its runtime";
    try {
        (void)Hub::Instance();
        ADD_FAILURE() << "no runtime is current: there is no instance";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Hub"), std::string::npos) << e.what();
    }
}

TEST(SingletonComponentTest, EachRuntimeFindsItsOwnSceneObject) {
    engine::Runtime first;
    auto* mine = first.CreateObject("sound").AddComponent<SoundManager>();
    {
        engine::Runtime second;
        auto* theirs = second.CreateObject("sound").AddComponent<SoundManager>();
        EXPECT_EQ(SoundManager::Instance(), theirs);
        // Declared after the second runtime, so it is undone before that runtime is destroyed.
        const engine::Runtime::Scope back(&first);
        EXPECT_EQ(SoundManager::Instance(), mine);
    }
    EXPECT_EQ(SoundManager::Instance(), mine) << "the first runtime is current again";
}

TEST(SingletonComponentTest, NoneInTheSceneWarnsWithTheClassNameOnEveryCall) {
    engine::Runtime runtime;
    LogCapture capture;
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    // A failed search is not remembered: two calls give two warnings.
    EXPECT_EQ(capture.Count("[Singleton] SoundManager is null"), 2u);
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].text, "[Singleton] SoundManager is null");
}

TEST(SingletonComponentTest, InactiveObjectDoesNotCount) {
    engine::Runtime runtime;
    engine::Object& obj = runtime.CreateObject("sound");
    obj.AddComponent<SoundManager>();
    obj.SetActive(false);
    LogCapture capture;
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Singleton] SoundManager is null"));
}

TEST(SingletonComponentTest, TwoInTheSceneIsAnErrorAndOneOfThemIsReturnedAndKept) {
    engine::Runtime runtime;
    auto* a = runtime.CreateObject("a").AddComponent<SocketManager>();
    auto* b = runtime.CreateObject("b").AddComponent<SocketManager>();
    LogCapture capture;
    SocketManager* found = SocketManager::Instance();
    // Either component is accepted, so the test does not depend on the search order.
    EXPECT_TRUE(found == a || found == b);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.Entries()[0].text, kTooMany);
    capture.Clear();
    EXPECT_EQ(SocketManager::Instance(), found);  // remembered: no second search
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(SingletonComponentTest, AfterTheRememberedObjectIsDestroyedTheNextSceneObjectIsFound) {
    engine::Runtime runtime;
    // The ids tell the two scenes' components apart, which a pointer could not do surely if memory
    // were used again.
    runtime.RegisterScene(
        0, [](engine::Scene& scene) { scene.CreateObject("socket").AddComponent<SocketManager>()->id = 1; });
    runtime.RegisterScene(
        1, [](engine::Scene& scene) { scene.CreateObject("socket").AddComponent<SocketManager>()->id = 2; });
    runtime.LoadScene(0);
    runtime.Step(0.02);
    SocketManager* first = SocketManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);

    LogCapture capture;
    runtime.LoadScene(1);
    runtime.Step(0.02);
    SocketManager* second = SocketManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, 2);
    // Neither the null warning nor the error about two instances appears, so the old object no
    // longer counts when the new one is searched for.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(SingletonComponentTest, CacheClearsWhenItsObjectDiesAndDerivedDestructionStepStillRuns) {
    engine::Runtime runtime;
    engine::Object& obj = runtime.CreateObject("socket");
    auto* socket = obj.AddComponent<SocketManager>();
    // This call is needed so that there is a remembered instance to clear.
    ASSERT_EQ(SocketManager::Instance(), socket);
    bool ranOwnStep = false;
    // Added to the same object after the socket, it copies the socket's flag in its own OnDestroy.
    // The flag reads true only if the socket's step ran before this one.
    struct Watch : engine::Component {
        bool* flag;
        SocketManager* target;
        Watch(bool* f, SocketManager* t) : flag(f), target(t) {}
        void OnDestroy() override { *flag = target->ownStepRan; }
    };
    obj.AddComponent<Watch>(&ranOwnStep, socket);
    engine::Destroy(obj);
    runtime.Step(0.02);
    EXPECT_TRUE(ranOwnStep);
    LogCapture capture;
    EXPECT_EQ(SocketManager::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Singleton] SocketManager is null"));
}

}  // namespace
