/*
 * Checks that AddEventTriggerListener appends to an EventTrigger without disturbing what is there,
 * and that a simulated tap reaches the added callbacks with their event data. Each callback writes
 * to one shared list, which gives both the calls and their order.
 */
#include "screens/EventSystemExtension.hpp"

#include "ScreenFixture.hpp"
#include "engine/ui/Image.hpp"

namespace yut::test {
namespace {

using Kestrane::Common::Extensions::EventSystemExtension;

class EventSystemExtensionTest : public ScreenFixture {};

TEST_F(EventSystemExtensionTest, EachCallAppendsAnEntryThatHandsOnTheEventData) {
    auto* target = Make<engine::Image>(*canvas, "Target", {100, 100, 200, 100});
    auto* trigger = target->gameObject().AddComponent<engine::EventTrigger>();
    // Stands for an entry set up beforehand; it has no callback and must keep its place at index
    // 0.
    engine::EventTrigger::Entry authored;
    authored.eventID = engine::EventTriggerType::PointerDown;
    trigger->triggers.push_back(std::move(authored));

    std::vector<std::string> calls;
    EventSystemExtension::AddEventTriggerListener(
        *trigger, engine::EventTriggerType::PointerClick, [&](engine::BaseEventData& data) {
            // The callback receives the base type, so the cast shows that the pointer data arrives
            // intact, position included.
            auto* pointer = dynamic_cast<engine::PointerEventData*>(&data);
            calls.push_back(pointer != nullptr ? "click at " + std::to_string(static_cast<int>(pointer->position.x))
                                               : "click");
        });
    EventSystemExtension::AddEventTriggerListener(*trigger, engine::EventTriggerType::PointerClick,
                                                  [&](engine::BaseEventData&) { calls.push_back("second"); });
    EventSystemExtension::AddEventTriggerListener(*trigger, engine::EventTriggerType::PointerDown,
                                                  [&](engine::BaseEventData&) { calls.push_back("down"); });
    // One authored entry plus three calls: a repeated event type gets an entry of its own, holding
    // one callback, and isn't merged.
    ASSERT_EQ(trigger->triggers.size(), 4u);
    EXPECT_EQ(trigger->triggers[0].eventID, engine::EventTriggerType::PointerDown);
    EXPECT_EQ(trigger->triggers[1].callback.Count(), 1u);

    Step();
    Tap({150, 150});
    // The press comes before the click, so "down" leads although it was added last. The two click
    // listeners run in the order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "click at 150", "second"}));
}

}  // namespace
}  // namespace yut::test
