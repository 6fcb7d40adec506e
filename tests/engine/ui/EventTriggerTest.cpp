/*
 * Checks which events an EventTrigger passes to its entries, in what order and with what data. The
 * fixture's triggers write name and event into a journal and keep a copy of the latest pointer
 * data. Tests move a finger one step at a time and compare the whole journal, so an extra, missing
 * or misplaced event fails them. The cases cover a drag on a single object, a drag taken over by a
 * parent, and two entries for the same event.
 */
#include "engine/ui/EventTrigger.hpp"

#include "PointerJournal.hpp"
#include "UiFixture.hpp"
#include "engine/ui/Image.hpp"

namespace engine::test {
namespace {

using Journal = std::vector<std::string>;

class EventTriggerTest : public UiFixture {
protected:
    EventTrigger* MakeTrigger(Object& parent, const std::string& name, Rect r) {
        Object& object = MakeRect(parent, name, r);
        object.AddComponent<Image>();
        auto* trigger = object.AddComponent<EventTrigger>();
        const std::pair<EventTriggerType, const char*> kinds[] = {
            {EventTriggerType::PointerEnter, "Enter"}, {EventTriggerType::PointerExit, "Exit"},
            {EventTriggerType::PointerDown, "Down"},   {EventTriggerType::PointerUp, "Up"},
            {EventTriggerType::PointerClick, "Click"}, {EventTriggerType::BeginDrag, "BeginDrag"},
            {EventTriggerType::Drag, "Drag"},          {EventTriggerType::EndDrag, "EndDrag"},
            {EventTriggerType::Drop, "Drop"},
        };
        for (const auto& [type, label] : kinds) {
            EventTrigger::Entry entry{type, {}};
            // The callback outlives this function and the loop, so it owns copies of the name and
            // label; the fixture is held by pointer and must outlive the trigger's use.
            entry.callback.Add([this, name, label = std::string(label)](BaseEventData& data) {
                // Valid because the types listed above are pointer events. A type that delivers
                // other event data must not be added to this list.
                auto& pointer = static_cast<PointerEventData&>(data);
                journal.push_back(name + ":" + label);
                // Copied, so tests can inspect the data after the dispatch has ended.
                last = pointer;
            });
            trigger->triggers.push_back(std::move(entry));
        }
        return trigger;
    }

    Journal journal;
    PointerEventData last;
};

TEST_F(EventTriggerTest, ADragRunsEnterDownBeginDragDragUpClickDropEndDragExitWithEventData) {
    Object& canvas = MakeCanvas();
    MakeTrigger(canvas, "Knob", {0, 0, 400, 400});

    input.TouchBegin(2, {100, 100});
    Step();
    // Nothing but Enter and Down may come from the press itself; BeginDrag waits for movement.
    EXPECT_EQ(journal, (Journal{"Knob:Enter", "Knob:Down"}));
    EXPECT_EQ(last.pointerId, 2);
    EXPECT_EQ(last.button, PointerButton::Left);
    EXPECT_EQ(last.pressPosition, glm::vec2(100, 100));

    input.TouchMove(2, {105, 100});  // under the 10-pixel threshold: no drag yet
    Step();
    EXPECT_EQ(journal.size(), 2u);

    // Now 30 pixels from the press, past the threshold: this one frame yields both BeginDrag and
    // the first Drag.
    input.TouchMove(2, {130, 100});
    Step();
    input.TouchMove(2, {150, 110});
    Step();
    // Delta is measured from the previous position, (130, 100), not from the press.
    EXPECT_EQ(last.delta, glm::vec2(20, 10));
    EXPECT_EQ(last.position, glm::vec2(150, 110));
    EXPECT_EQ(last.pressPosition, glm::vec2(100, 100));
    EXPECT_TRUE(last.dragging);

    input.TouchEnd(2);
    Step();
    // The object that was pressed also took the drag, so it still gets its Click. It lies under
    // the finger at release too, which makes it the target of its own Drop.
    EXPECT_EQ(journal, (Journal{"Knob:Enter", "Knob:Down", "Knob:BeginDrag", "Knob:Drag", "Knob:Drag", "Knob:Up",
                                "Knob:Click", "Knob:Drop", "Knob:EndDrag", "Knob:Exit"}));
}

TEST_F(EventTriggerTest, ADragTakenByAnAncestorEndsThePressOfTheChildWithoutAClick) {
    Object& canvas = MakeCanvas();
    EventTrigger* list = MakeTrigger(canvas, "List", {0, 0, 600, 600});
    // Only the list drags; the row takes presses and clicks.
    std::erase_if(list->triggers, [](const EventTrigger::Entry& e) {
        return e.eventID != EventTriggerType::BeginDrag && e.eventID != EventTriggerType::Drag &&
               e.eventID != EventTriggerType::EndDrag;
    });
    Object& row = MakeRect(list->gameObject(), "Row", {0, 0, 600, 100});
    row.AddComponent<Image>();
    row.AddComponent<PointerJournal>(journal);

    input.TouchBegin(0, {50, 50});
    Step();
    // A move of 40 pixels starts the drag while the finger is still inside the row, which is 100
    // high. The row therefore loses its press to the list's drag, not by being left.
    input.TouchMove(0, {50, 90});
    Step();
    input.TouchEnd(0);
    Step();
    // Row:Up comes right after BeginDrag instead of at the release, and no Row:Click follows.
    EXPECT_EQ(journal,
              (Journal{"Row:Enter", "Row:Down", "List:BeginDrag", "Row:Up", "List:Drag", "List:EndDrag", "Row:Exit"}));
}

TEST_F(EventTriggerTest, EntriesForOneTypeEachRunInListOrder) {
    Object& canvas = MakeCanvas();
    auto* trigger = MakeRect(canvas, "Tile", {0, 0, 100, 100}).AddComponent<EventTrigger>();
    // The trigger draws nothing itself; the image gives the pointer something to hit.
    trigger->gameObject().AddComponent<Image>();
    for (const char* label : {"first", "second"}) {
        EventTrigger::Entry entry{EventTriggerType::PointerClick, {}};
        entry.callback.Add([this, label](BaseEventData&) { journal.emplace_back(label); });
        trigger->triggers.push_back(std::move(entry));
    }
    Tap({50, 50});
    EXPECT_EQ(journal, (Journal{"first", "second"}));
}

}  // namespace
}  // namespace engine::test
