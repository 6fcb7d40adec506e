// The observer hubs: registration rules, delivery order, and the drop of every registration when a
// scene is unloaded. Decoded frames reach the hub of their payload kind only.
#include "network/DataNotificationManager.hpp"

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "network/wire/GameRecords.hpp"
#include "support/NetworkTest.hpp"
#include "support/RecordingObserver.hpp"
#include "support/WireBody.hpp"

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

// The hub under test is one object for the whole process, so its state has to be reset between
// tests.
class DataNotificationManagerTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    DataNotificationManager<NewYear2020UnitData>& hub = DataNotificationManager<NewYear2020UnitData>::GetInstance();

    // The observers are mostly locals of a test body, gone by now, while the hub lives on. A
    // registration left behind would carry over into the next test.
    void TearDown() override { hub.eventObserverMap.clear(); }
};

TEST_F(DataNotificationManagerTest, OneHubPerPayloadKindFromAnyThread) {
    DataNotificationManager<NewYear2020UnitData>* fromThread = nullptr;
    // The join makes sure the pointer has been written before it is compared.
    std::thread([&] { fromThread = &DataNotificationManager<NewYear2020UnitData>::GetInstance(); }).join();
    EXPECT_EQ(fromThread, &hub);
    // The two hubs are different types, so their addresses can only be compared as void pointers.
    EXPECT_NE(static_cast<void*>(&DataNotificationManager<std::vector<NewYear2020UnitData>>::GetInstance()),
              static_cast<void*>(&hub));
}

TEST_F(DataNotificationManagerTest, ObserversAreCalledInRegistrationOrderEachOnce) {
    Units first, second;
    std::vector<Units*> calls;
    first.onReceive = [&](int) { calls.push_back(&first); };
    second.onReceive = [&](int) { calls.push_back(&second); };
    hub.AddObserver(UpdateUnit, &first);
    hub.AddObserver(UpdateUnit, &second);
    hub.AddObserver(UpdateUnit, &first);  // already registered: no second call
    EXPECT_EQ(hub.eventObserverMap[UpdateUnit].eventCount, 2);

    auto unit = std::make_shared<NewYear2020UnitData>();
    hub.Notify(UpdateUnit, unit);
    EXPECT_EQ(calls, (std::vector<Units*>{&first, &second}));
    // Compares the pointers and not the contents: the payload is shared between observers, so a
    // change made by one would be seen by the next.
    EXPECT_EQ(first.received[0].data, unit) << "every observer gets the same object";

    hub.RemoveObserver(UpdateUnit, &first);  // one removal undoes the double registration
    hub.Notify(UpdateUnit, unit);
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 2u);
}

TEST_F(DataNotificationManagerTest, RemovingAStrangerChangesNothingAndTheLastRemovalDropsTheCode) {
    Units member, stranger;
    // Registers through the enum and notifies through the plain number below; both must lead to
    // the same entry.
    hub.AddObserver(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT, &member);
    hub.RemoveObserver(UpdateUnit, &stranger);
    // Nobody is registered under this code, so the removal has to cope with a missing entry as
    // well as with an unknown observer.
    hub.RemoveObserver(999, &stranger);
    hub.Notify(UpdateUnit, std::make_shared<NewYear2020UnitData>());
    EXPECT_EQ(member.received.size(), 1u);

    hub.RemoveObserver(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT, &member);
    // The entry itself must go, not just its last observer.
    EXPECT_FALSE(hub.eventObserverMap.contains(UpdateUnit));
    hub.Notify(UpdateUnit, std::make_shared<NewYear2020UnitData>());
    EXPECT_EQ(member.received.size(), 1u);
}

TEST_F(DataNotificationManagerTest, ChangesMadeDuringADeliveryApplyFromTheNextOne) {
    Units first, late;
    // The first delivery reaches only first, although it adds late and removes itself on the way.
    // The second reaches only late, so each ends up with one call.
    first.onReceive = [&](int) {
        hub.AddObserver(UpdateUnit, &late);
        hub.RemoveObserver(UpdateUnit, &first);
    };
    hub.AddObserver(UpdateUnit, &first);
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_TRUE(late.received.empty());
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(late.received.size(), 1u);
}

TEST_F(DataNotificationManagerTest, ASceneUnloadDropsEveryRegistrationOfEveryHub) {
    runtime.RegisterScene(0, [](engine::Scene&) {});
    runtime.LoadScene(0);
    // A load is followed by a step that carries it out. This first pair just gives the runtime a
    // scene, which the second load below then unloads.
    runtime.Step(0.02);
    Units units;
    UnitLists lists;
    hub.AddObserver(UpdateUnit, &units);
    // A second hub of another payload kind shows that the unload clears more than the one hub the
    // fixture holds.
    lists.Hub().AddObserver(GroupUnit, &lists);

    runtime.LoadScene(0);
    runtime.Step(0.02);
    hub.Notify(UpdateUnit, nullptr);
    lists.Hub().Notify(GroupUnit, nullptr);
    EXPECT_TRUE(units.received.empty());
    EXPECT_TRUE(lists.received.empty());

    hub.AddObserver(UpdateUnit, &units);  // registering again works as before
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(units.received.size(), 1u);
}

// A scene component that observes units; it registers in Start, by handle or without one.
class UnitView : public engine::Component, public IDataObserver<NewYear2020UnitData> {
public:
    // The counter belongs to the test and outlives the component, so it can still be read after
    // the component is destroyed.
    explicit UnitView(bool withHandle, int* calls) : withHandle_(withHandle), calls_(calls) {}
    // Start runs with the frames, so a test has to step the runtime once before the component is
    // registered.
    void Start() override {
        auto& hub = DataNotificationManager<NewYear2020UnitData>::GetInstance();
        if (withHandle_) {
            // Ties the handle to this component, so the registration ends when the component is
            // destroyed.
            Observe(hub, UpdateUnit, this).AddTo(*this);
        } else {
            hub.AddObserver(UpdateUnit, this);  // and never removed
        }
    }
    void OnMessageReceieved(int, std::shared_ptr<NewYear2020UnitData>) override { ++*calls_; }

private:
    bool withHandle_;
    int* calls_;
};

TEST_F(DataNotificationManagerTest, AHandleOwnsItsRegistrationUntilItIsDropped) {
    Units first, second;
    auto handle = Observe(hub, QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT, &first);
    EXPECT_TRUE(handle.Owns());
    // This handle is a temporary and is dropped at once. As it owns nothing, that must not remove
    // the registration the first handle made.
    EXPECT_FALSE(Observe(hub, UpdateUnit, &first).Owns()) << "registered once; the second handle owns nothing";
    hub.AddObserver(UpdateUnit, &second);
    // Ownership moves along with the handle, so disposing of the new one is what ends the
    // registration.
    ObserverHandle moved = std::move(handle);
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(first.received.size(), 1u) << "the dropped second handle did not end the registration";

    moved.Dispose();
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 2u);
    // This observer was added without a handle and has to be removed by hand; with it the last one
    // goes, and so does the entry.
    hub.RemoveObserver(UpdateUnit, &second);
    EXPECT_FALSE(hub.eventObserverMap.contains(UpdateUnit));
}

TEST_F(DataNotificationManagerTest, ARegistrationEndsWithTheComponentItWasAddedTo) {
    int calls = 0;
    auto& object = runtime.CreateObject("View");
    object.AddComponent<UnitView>(true, &calls);
    runtime.Step(0.02);
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(calls, 1);

    engine::Destroy(object);
    runtime.Step(0.02);
    EXPECT_FALSE(hub.eventObserverMap.contains(UpdateUnit)) << "the component's destruction removed it";
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(calls, 1);
}

// A component that registered without a handle and never unregistered is freed with its object;
// the hub must neither call it nor keep it.
TEST_F(DataNotificationManagerTest, TheHubSkipsAndDropsAComponentThatDiedRegistered) {
    int deadCalls = 0;
    int liveCalls = 0;
    auto& dying = runtime.CreateObject("Dying");
    dying.AddComponent<UnitView>(false, &deadCalls);
    runtime.CreateObject("Staying").AddComponent<UnitView>(false, &liveCalls);
    runtime.Step(0.02);
    engine::Destroy(dying);
    runtime.Step(0.02);  // destroyed and freed

    // The dead component is still registered or already dropped at this point; either way the call
    // must pass over it and reach the live one, leaving a count of 1.
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(deadCalls, 0);
    EXPECT_EQ(liveCalls, 1);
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
    // The old handle names the same hub, code and observer as the new one, but its own
    // registration ended with the unload. Removing by code and observer alone would take away the
    // new registration.
    before.Dispose();
    hub.Notify(UpdateUnit, nullptr);
    EXPECT_EQ(units.received.size(), 1u);
}

// A decoded frame goes to the hub of its payload kind: one record and a list of the same record are
// two kinds.
using DataNotificationDeliveryTest = NetworkTest;

TEST_F(DataNotificationDeliveryTest, ObjectAndListBindingsOfOneRecordReachDifferentHubs) {
    // Both observers listen to both codes, so what each receives depends only on the payload kind
    // a code is bound to.
    Units units({UpdateUnit, GroupUnit});
    UnitLists lists({UpdateUnit, GroupUnit});
    ConnectSocket();
    // Four numbers, a flag and two empty lists make up one record; the fourth number is the
    // jobCode checked below.
    const auto unit = support::WireBody().Int(1).Int(2).Int(3).Int(4).Bool(false).Count(0).Count(0).Bytes();
    server.SendFrame(UpdateUnit, 0, unit);
    std::vector<uint8_t> three;
    // A list is its records back to back, with their number given in the frame header.
    for (int i = 0; i < 3; ++i) three.insert(three.end(), unit.begin(), unit.end());
    server.SendFrame(GroupUnit, 3, three);
    // A count of zero must arrive as an empty list and not as a null payload.
    server.SendFrame(GroupUnit, 0, {});
    // Frames are handled in the order sent, so once the second list is in, the single record sent
    // first has been delivered too.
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
    // Registration order decides the outcome: failing comes first, so its exception keeps each
    // delivery from reaching after.
    Units failing({UpdateUnit}), after({UpdateUnit});
    failing.onReceive = [](int) { throw std::runtime_error("observer broke"); };
    ConnectSocket();
    const auto unit = support::WireBody().Int(1).Int(2).Int(3).Int(4).Bool(false).Count(0).Count(0).Bytes();
    server.SendFrame(UpdateUnit, 0, unit);
    server.SendFrame(UpdateUnit, 0, unit);
    // The second frame proves that the exception stopped neither the pump nor the registration.
    ASSERT_TRUE(pump.Until([&] { return failing.received.size() == 2; }));
    EXPECT_TRUE(after.received.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "observer broke"));
    EXPECT_EQ(socket->GetLinkState(), LinkState::Open);
}

}  // namespace
}  // namespace Kestrane::Network
