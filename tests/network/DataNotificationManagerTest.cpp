// The observer hubs: registration rules, delivery order, and the drop of every registration when a
// scene is unloaded. Decoded frames reach the hub of their payload kind only.
#include "network/DataNotificationManager.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "support/NetworkTest.hpp"
#include "support/RecordingObserver.hpp"
#include "support/WireBody.hpp"
#include "wire/GameRecords.hpp"

namespace Kestrane::Network {
namespace {

using support::FakeGameServer;
using support::NetworkTest;
using support::RecordingObserver;
using yut::NewYear2020UnitData;
using Units = RecordingObserver<NewYear2020UnitData>;
using UnitLists = RecordingObserver<std::vector<NewYear2020UnitData>>;

constexpr int UpdateUnit = 30146;  // one NewYear2020UnitData
constexpr int GroupUnit = 30142;   // a list of them

class DataNotificationManagerTest : public ::testing::Test {
protected:
    // Must stay declared before hub: GetInstance looks up the hub of the runtime current on this
    // thread, and members are initialised in declaration order.
    engine::Runtime runtime;
    DataNotificationManager<NewYear2020UnitData>& hub = DataNotificationManager<NewYear2020UnitData>::GetInstance();

    // By now a test's local observers are destroyed, so an entry left in the map could point at a
    // dead one. Clearing drops such leftovers before the runtime itself goes.
    void TearDown() override { hub.eventObserverMap.clear(); }
};

TEST_F(DataNotificationManagerTest, OneHubPerPayloadKindAndRuntimeOnEveryThreadOfItsModule) {
    DataNotificationManager<NewYear2020UnitData>* fromThread = nullptr;
    std::thread([&] {
        // A new thread has no current runtime, so the scope names the fixture's one, and the
        // lookup then yields the same hub. The join comes before fromThread is read, so a plain
        // pointer is enough.
        const engine::Runtime::Scope module(&runtime);
        fromThread = &DataNotificationManager<NewYear2020UnitData>::GetInstance();
    }).join();
    EXPECT_EQ(fromThread, &hub);
    // The two hubs are unrelated template instances whose pointers do not compare directly, hence
    // the casts to void*.
    EXPECT_NE(static_cast<void*>(&DataNotificationManager<std::vector<NewYear2020UnitData>>::GetInstance()),
              static_cast<void*>(&hub));

    bool threw = false;
    std::thread([&] {
        // The exception has to be caught inside the thread, since one that escapes a thread's
        // function terminates the process. Only the flag crosses back, read after the join.
        try {
            (void)DataNotificationManager<NewYear2020UnitData>::GetInstance();
        } catch (const std::logic_error& e) {
            threw = std::string(e.what()).find("DataNotificationManager") != std::string::npos;
        }
    }).join();
    EXPECT_TRUE(threw) << "a thread with no module current has no hub";

    Units first;
    auto kept = Observe(hub, UpdateUnit, &first);
    {
        engine::Runtime other;  // current on this thread while it lives
        auto& otherHub = DataNotificationManager<NewYear2020UnitData>::GetInstance();
        EXPECT_NE(&otherHub, &hub);
        otherHub.Notify(UpdateUnit, nullptr);
        EXPECT_TRUE(first.received.empty()) << "another module's hub has its own observers";
    }
    // The inner runtime was current until the block closed, so the fixture's runtime is made
    // current explicitly before the hub is looked up again.
    const engine::Runtime::Scope back(&runtime);
    EXPECT_EQ(&DataNotificationManager<NewYear2020UnitData>::GetInstance(), &hub);
}

TEST_F(DataNotificationManagerTest, ObserversAreCalledByPriorityThenRegistrationOrderEachOnce) {
    Units first, second, early, late;
    std::vector<Units*> calls;
    // The loop variable is captured by copy because it changes on each pass; a reference would
    // dangle once the loop ends.
    for (Units* u : {&first, &second, &early, &late}) u->onReceive = [&calls, u](int) { calls.push_back(u); };
    auto a = Observe(hub, UpdateUnit, &first);
    auto b = Observe(hub, UpdateUnit, &second);
    auto again = Observe(hub, UpdateUnit, &first);  // already registered: no second call
    EXPECT_FALSE(again.Owns());
    auto c = Observe(hub, UpdateUnit, &late, 10);
    auto d = Observe(hub, UpdateUnit, &early, -1);
    // Five Observe calls leave four registrations, because the repeat for first added none.
    EXPECT_EQ(hub.eventObserverMap[UpdateUnit].eventCount, 4);

    auto unit = std::make_shared<NewYear2020UnitData>();
    hub.Notify(UpdateUnit, unit);
    // The default priority lies between -1 and 10, so early comes first although it registered
    // last. First and second share the default and keep their registration order.
    EXPECT_EQ(calls, (std::vector<Units*>{&early, &first, &second, &late}));
    EXPECT_EQ(first.received[0].data, unit) << "every observer gets the same object";

    a.Dispose();
    calls.clear();
    hub.Notify(UpdateUnit, unit);
    EXPECT_EQ(calls, (std::vector<Units*>{&early, &second, &late}));
    // Assigning an empty handle ends the registration the old one owned. The handle named again is
    // still alive here, but it owns nothing and so does not keep the code in the map.
    b = {};
    c = {};
    d = {};
    EXPECT_FALSE(hub.eventObserverMap.contains(UpdateUnit)) << "the last registration's end drops the code";
}

TEST_F(DataNotificationManagerTest, ChangesMadeDuringADeliveryApplyFromTheNextOne) {
    Units first, late;
    // The handles live outside the callback: a handle local to it would end late's registration on
    // return. They are also declared after the observers, so they are destroyed first.
    ObserverHandle firstHandle, lateHandle;
    first.onReceive = [&](int) {
        lateHandle = Observe(hub, UpdateUnit, &late);
        firstHandle.Dispose();
    };
    firstHandle = Observe(hub, UpdateUnit, &first);
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_TRUE(late.received.empty());
    hub.Notify(UpdateUnit, nullptr);
    // The first delivery calls first alone, which adds late and removes itself. The second calls
    // late alone, so each ends with one message.
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(late.received.size(), 1u);
}

TEST_F(DataNotificationManagerTest, ASceneUnloadDropsEveryRegistrationOfEveryHub) {
    runtime.RegisterScene(0, [](engine::Scene&) {});
    runtime.LoadScene(0);
    // The scene is loaded and stepped before anything registers, so that the second load has a
    // scene to unload.
    runtime.Step(0.02);
    Units units;
    UnitLists lists;
    // Both handles stay alive across the reload, so the registrations can only have been ended by
    // the unload and not by a handle.
    auto unitHandle = Observe(hub, UpdateUnit, &units);
    auto listHandle = Observe(lists.Hub(), GroupUnit, &lists);

    runtime.LoadScene(0);
    runtime.Step(0.02);
    hub.Notify(UpdateUnit, nullptr);
    lists.Hub().Notify(GroupUnit, nullptr);
    EXPECT_TRUE(units.received.empty());
    EXPECT_TRUE(lists.received.empty());

    auto again = Observe(hub, UpdateUnit, &units);  // registering again works as before
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(units.received.size(), 1u);
}

// A scene component that observes units; it registers in Start, with its handle tied to its life
// or kept elsewhere (outliving it).
class UnitView : public engine::Component, public IDataObserver<NewYear2020UnitData> {
public:
    // An untied view writes its handle through kept, so kept must not be null when tied is false.
    UnitView(bool tied, int* calls, ObserverHandle* kept = nullptr) : tied_(tied), calls_(calls), kept_(kept) {}
    void Start() override {
        auto& hub = DataNotificationManager<NewYear2020UnitData>::GetInstance();
        if (tied_) {
            Observe(hub, UpdateUnit, this).AddTo(*this);
        } else {
            *kept_ = Observe(hub, UpdateUnit, this);
        }
    }
    void OnMessageReceieved(int, std::shared_ptr<NewYear2020UnitData>) override { ++*calls_; }

private:
    bool tied_;
    int* calls_;
    ObserverHandle* kept_;
};

TEST_F(DataNotificationManagerTest, AHandleOwnsItsRegistrationUntilItIsDropped) {
    Units first, second;
    auto handle = Observe(hub, QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT, &first);
    EXPECT_TRUE(handle.Owns());
    // The temporary handle dies at the end of this statement. If it owned the registration, first
    // would get nothing from the delivery below.
    EXPECT_FALSE(Observe(hub, UpdateUnit, &first).Owns()) << "registered once; the second handle owns nothing";
    auto secondHandle = Observe(hub, UpdateUnit, &second);
    // The move carries ownership along, so from here it is moved, not handle, that ends the
    // registration. Of the two deliveries, first sees only the one before Dispose, while second
    // sees both.
    ObserverHandle moved = std::move(handle);
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(first.received.size(), 1u) << "the dropped second handle did not end the registration";

    moved.Dispose();
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 2u);
    secondHandle.Dispose();
    EXPECT_FALSE(hub.eventObserverMap.contains(UpdateUnit));
}

TEST_F(DataNotificationManagerTest, ARegistrationEndsWithTheComponentItWasAddedTo) {
    int calls = 0;
    auto& object = runtime.CreateObject("View");
    object.AddComponent<UnitView>(true, &calls);
    // Start registers the view, and it runs within this step; a notification sent earlier would
    // find no observer.
    runtime.Step(0.02);
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(calls, 1);

    engine::Destroy(object);
    runtime.Step(0.02);
    EXPECT_FALSE(hub.eventObserverMap.contains(UpdateUnit)) << "the component's destruction removed it";
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(calls, 1);
}

// A component whose handle is kept elsewhere and outlives it is freed with its object; the hub must
// neither call it nor keep it.
TEST_F(DataNotificationManagerTest, TheHubSkipsAndDropsAComponentThatDiedRegistered) {
    int deadCalls = 0;
    int liveCalls = 0;
    // These handles belong to the test and outlive the destroyed component, so its destruction
    // does not dispose its registration. The hub has to notice the death by itself.
    ObserverHandle deadHandle, liveHandle;
    auto& dying = runtime.CreateObject("Dying");
    dying.AddComponent<UnitView>(false, &deadCalls, &deadHandle);
    runtime.CreateObject("Staying").AddComponent<UnitView>(false, &liveCalls, &liveHandle);
    runtime.Step(0.02);
    engine::Destroy(dying);
    runtime.Step(0.02);  // destroyed and freed

    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(deadCalls, 0);
    EXPECT_EQ(liveCalls, 1);
    // Two views registered; the count is read after a delivery, by which time the dead one's entry
    // must be gone.
    EXPECT_EQ(hub.eventObserverMap[UpdateUnit].eventCount, 1);
}

TEST_F(DataNotificationManagerTest, AHandleThatOutlivesASceneUnloadLeavesANewRegistrationAlone) {
    runtime.RegisterScene(0, [](engine::Scene&) {});
    runtime.LoadScene(0);
    runtime.Step(0.02);
    Units units;
    auto before = Observe(hub, UpdateUnit, &units);
    runtime.LoadScene(0);
    runtime.Step(0.02);
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_TRUE(units.received.empty()) << "the unload dropped the registration";

    auto after = Observe(hub, UpdateUnit, &units);
    // The stale handle names the same code and the same observer as the new one. Matching on those
    // two alone would end the new registration, so disposing it must affect only the registration
    // it was given for.
    before.Dispose();
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(units.received.size(), 1u);
}

TEST_F(DataNotificationManagerTest, AHandleThatOutlivesItsRuntimeOwnsNothing) {
    Units units;
    ObserverHandle outlived;
    {
        engine::Runtime other;
        // The inner runtime is current here, so this registers with its hub and not with the
        // fixture's. The handle is declared outside the block to survive that hub.
        outlived = Observe(DataNotificationManager<NewYear2020UnitData>::GetInstance(), UpdateUnit, &units);
        EXPECT_TRUE(outlived.Owns());
    }
    EXPECT_FALSE(outlived.Owns());
    outlived.Dispose();  // the hub is gone: nothing to do
}

// A decoded frame goes to the hub of its payload kind: one record and a list of the same record are
// two kinds.
using DataNotificationDeliveryTest = NetworkTest;

TEST_F(DataNotificationDeliveryTest, ObjectAndListBindingsOfOneRecordReachDifferentHubs) {
    // Both observers are given both codes, so only the payload kind can decide which of them a
    // frame reaches.
    Units units({UpdateUnit, GroupUnit});
    UnitLists lists({UpdateUnit, GroupUnit});
    ConnectSocket();
    // The four ints differ, so the jobCode check below also shows that the fourth one landed in
    // that field.
    const auto unit = support::WireBody().Int(1).Int(2).Int(3).Int(4).Bool(false).Count(0).Count(0).Bytes();
    server.SendFrame(UpdateUnit, 0, unit);
    std::vector<uint8_t> three;
    for (int i = 0; i < 3; ++i) three.insert(three.end(), unit.begin(), unit.end());
    server.SendFrame(GroupUnit, 3, three);
    // A count of zero with no body still delivers a list, an empty one and not null, which makes
    // the second message the wait below expects.
    server.SendFrame(GroupUnit, 0, {});
    ASSERT_TRUE(pump.Until([&] { return lists.received.size() == 2; }));
    ASSERT_EQ(units.received.size(), 1u);
    EXPECT_EQ(units.received[0].code, UpdateUnit);
    EXPECT_EQ(units.received[0].data->jobCode, 4);
    EXPECT_EQ(lists.received[0].code, GroupUnit);
    EXPECT_EQ(lists.received[0].data->size(), 3u);
    EXPECT_TRUE(lists.received[1].data->empty());
    EXPECT_TRUE(log.Contains("ResponseType: NewYear2020UnitData\n{"));
    EXPECT_TRUE(log.Contains("ResponseType: List<NewYear2020UnitData>\n["));
}

TEST_F(DataNotificationDeliveryTest, AFailingObserverEndsItsDeliveryOnly) {
    Units failing({UpdateUnit}), after({UpdateUnit});
    failing.onReceive = [](int) { throw std::runtime_error("observer broke"); };
    ConnectSocket();
    const auto unit = support::WireBody().Int(1).Int(2).Int(3).Int(4).Bool(false).Count(0).Count(0).Bytes();
    server.SendFrame(UpdateUnit, 0, unit);
    server.SendFrame(UpdateUnit, 0, unit);
    ASSERT_TRUE(pump.Until([&] { return failing.received.size() == 2; }));
    // The failing observer was registered first, so its exception cuts off the rest of each
    // delivery and this one is never reached. The second frame still being delivered shows that
    // the damage ends there.
    EXPECT_TRUE(after.received.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "observer broke"));
    EXPECT_EQ(socket->GetLinkState(), LinkState::Open);
}

}  // namespace
}  // namespace Kestrane::Network
