/*
 * Checks that one ChannelData instance lives on across scene loads, while its channel lists are
 * static and outlast every instance. Scenes are loaded and stepped in a local runtime, whose
 * destruction also ends the instance.
 */
#include "web/ChannelData.hpp"

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace Kestrane::Network {
namespace {

TEST(ChannelDataTest, SecondSceneKeepsTheFirstInstanceAndDestroysTheNewObject) {
    engine::Runtime runtime;
    engine::Object* second = nullptr;
    runtime.RegisterScene(0, [](engine::Scene& scene) { scene.CreateObject("Channels").AddComponent<ChannelData>(); });
    runtime.RegisterScene(1, [&](engine::Scene& scene) {
        second = &scene.CreateObject("Channels again");
        second->AddComponent<ChannelData>();
    });
    runtime.LoadScene(0);
    runtime.Step(1.0 / 60);
    ChannelData* first = ChannelData::instance.get();
    ASSERT_NE(first, nullptr);
    // A marker value: finding 3 after the second load shows that the component kept its state.
    first->currentChannel = 3;

    runtime.LoadScene(1);
    runtime.Step(1.0 / 60);
    runtime.Step(1.0 / 60);
    EXPECT_EQ(ChannelData::instance.get(), first);
    EXPECT_FALSE(first->IsDestroyed());  // survived the scene load
    EXPECT_EQ(first->currentChannel, 3);
    // The second scene added its own component, so a single live result proves that the duplicate
    // was destroyed.
    auto live = engine::FindObjectsOfType<ChannelData>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], first);
}

TEST(ChannelDataTest, ChannelListsBelongToTheTypeAndOutliveInstances) {
    // Static lists keep what earlier tests in the same process put there, so they are emptied
    // first.
    ChannelData::channelID.clear();
    ChannelData::userCount.clear();
    {
        engine::Runtime runtime;
        runtime.CreateObject("Channels").AddComponent<ChannelData>();
        ChannelData::channelID.push_back(101);
        ChannelData::userCount.push_back(42);
    }
    EXPECT_FALSE(ChannelData::instance);  // its runtime, and with it the instance, is gone
    EXPECT_EQ(ChannelData::channelID, std::vector<std::int32_t>{101});
    EXPECT_EQ(ChannelData::userCount, std::vector<std::int32_t>{42});
    engine::Runtime runtime;
    runtime.CreateObject("Channels").AddComponent<ChannelData>();
    EXPECT_TRUE(ChannelData::instance);
    EXPECT_EQ(ChannelData::channelID.size(), 1u);
}

}  // namespace
}  // namespace Kestrane::Network
