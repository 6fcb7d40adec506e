#include "engine/ui/EventSystem.hpp"

#include "PointerJournal.hpp"
#include "UiFixture.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"

namespace engine::test {
namespace {

using Journal = std::vector<std::string>;

class EventSystemTest : public UiFixture {
protected:
    Object& Target(Object& parent, const std::string& name, Rect r) {
        Object& object = MakeRect(parent, name, r);
        object.AddComponent<Image>();
        object.AddComponent<PointerJournal>(journal);
        return object;
    }
    Journal journal;
};

TEST_F(EventSystemTest, TheTopGraphicUnderThePointerTakesIt) {
    // Drawn bottom to top: Back, then Front over it (a later sibling), then Child on Back drawn
    // after Back but under Front; a second canvas with a higher sorting order, made first, over all.
    Object& top = MakeCanvas("Top", 5);
    Target(top, "Overlay", {900, 0, 100, 100});
    Object& canvas = MakeCanvas("Canvas", 0);
    Object& back = Target(canvas, "Back", {0, 0, 1000, 500});
    Target(back, "Child", {50, 50, 300, 300});
    Target(canvas, "Front", {200, 200, 300, 300});

    struct Case {
        glm::vec2 at;
        Journal expected;
    };
    const Case cases[] = {
        {{10, 10}, {"Back:Enter", "Back:Down", "Back:Up", "Back:Click", "Back:Exit"}},
        // Enter and exit reach every object from the target up; Child handles the rest itself.
        {{100, 100}, {"Child:Enter", "Back:Enter", "Child:Down", "Child:Up", "Child:Click", "Child:Exit", "Back:Exit"}},
        {{250, 250}, {"Front:Enter", "Front:Down", "Front:Up", "Front:Click", "Front:Exit"}},
        {{950, 50}, {"Overlay:Enter", "Overlay:Down", "Overlay:Up", "Overlay:Click", "Overlay:Exit"}},
        {{1200, 700}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.empty() ? "nothing" : c.expected.front());
        journal.clear();
        Tap(c.at);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(EventSystemTest, GraphicsThatLetThePointerThroughAreSkipped) {
    Object& canvas = MakeCanvas();
    Target(canvas, "Below", {0, 0, 400, 400});
    Object& glass = Target(canvas, "Glass", {0, 0, 400, 400});
    Object& hidden = Target(canvas, "Faded", {0, 0, 400, 400});
    auto* group = hidden.AddComponent<CanvasGroup>();

    // A group at alpha 0 still takes the pointer; with blocksRaycasts off it lets it through.
    group->alpha = 0;
    Tap({100, 100});
    EXPECT_EQ(journal.front(), "Faded:Enter");

    journal.clear();
    group->blocksRaycasts = false;
    glass.GetComponent<Image>()->raycastTarget = false;
    Tap({100, 100});
    EXPECT_EQ(journal.front(), "Below:Enter");

    // Hidden objects and disabled graphics are not under the pointer at all.
    journal.clear();
    group->blocksRaycasts = true;
    hidden.SetActive(false);
    glass.GetComponent<Image>()->raycastTarget = true;
    glass.GetComponent<Image>()->SetEnabled(false);
    Tap({100, 100});
    EXPECT_EQ(journal.front(), "Below:Enter");
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestAncestorWithAHandler) {
    Object& canvas = MakeCanvas();
    Object& row = MakeRect(canvas, "Row", {0, 0, 400, 100});
    row.AddComponent<PointerJournal>(journal);
    Object& icon = MakeRect(row, "Icon", {10, 10, 50, 50});
    icon.AddComponent<Image>();  // takes the pointer, handles nothing

    Tap({20, 20});
    // Enter and exit go to every object from the target up; the rest bubble to Row.
    EXPECT_EQ(journal, (Journal{"Row:Enter", "Row:Down", "Row:Up", "Row:Click", "Row:Exit"}));
}

TEST_F(EventSystemTest, TheMouseHoversThroughTheHierarchyAndExitsOnlyWhatItLeaves) {
    Object& canvas = MakeCanvas();
    Object& panel = Target(canvas, "Panel", {0, 0, 600, 600});
    Target(panel, "A", {0, 0, 100, 100});
    Target(panel, "B", {200, 0, 100, 100});

    input.MouseMove({50, 50});
    Step();
    EXPECT_EQ(journal, (Journal{"A:Enter", "Panel:Enter"}));
    journal.clear();
    input.MouseMove({250, 50});
    Step();
    EXPECT_EQ(journal, (Journal{"A:Exit", "B:Enter"}));
    journal.clear();
    input.MouseMove({1000, 700});
    Step();
    EXPECT_EQ(journal, (Journal{"B:Exit", "Panel:Exit"}));
    EXPECT_EQ(canvas.GetComponentInChildren<PointerJournal>()->lastPointerId, -1);
}

TEST_F(EventSystemTest, AFingerLeavesNoHoveringMouseBehind) {
    Object& canvas = MakeCanvas();
    Target(canvas, "Button", {0, 0, 200, 200});
    Tap({100, 100});
    journal.clear();
    Step(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(events().IsPointerOverGameObject(-1), true);  // the mouse still sits on it
}

// A stand-in for the board's tap handling: picks the world only where the UI did not take the pointer.
class WorldPicker : public Component {
public:
    void Update() override {
        if (!Input::GetMouseButtonDown(0)) return;
        if (EventSystem::current()->IsPointerOverGameObject()) {
            ++hidden;
        } else {
            ++picks;
        }
    }
    int picks = 0;
    int hidden = 0;
};

TEST_F(EventSystemTest, UiThatTakesThePointerHidesItFromWorldPicks) {
    Object& canvas = MakeCanvas();
    Object& panel = Target(canvas, "Panel", {0, 0, 300, 300});
    auto* picker = runtime.CreateObject("Board").AddComponent<WorldPicker>();

    Tap({100, 100});
    EXPECT_EQ(picker->picks, 0);
    EXPECT_EQ(picker->hidden, 1);

    Tap({800, 400});
    EXPECT_EQ(picker->picks, 1);

    panel.AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({100, 100});
    EXPECT_EQ(picker->picks, 2);

    // By finger: the lifted finger is still answered for in the frame it lifts.
    panel.GetComponent<CanvasGroup>()->blocksRaycasts = true;
    input.TouchBegin(3, {100, 100});
    Step();
    EXPECT_TRUE(events().IsPointerOverGameObject(3));
    input.TouchEnd(3);
    Step();
    EXPECT_TRUE(events().IsPointerOverGameObject(3));
    Step();
    EXPECT_FALSE(events().IsPointerOverGameObject(3));
}

TEST_F(EventSystemTest, PressingElsewhereMovesTheSelectionAway) {
    struct Selectee : Component, ISelectHandler, IDeselectHandler {
        void OnSelect(BaseEventData&) override { ++selects; }
        void OnDeselect(BaseEventData&) override { ++deselects; }
        int selects = 0;
        int deselects = 0;
    };
    Object& canvas = MakeCanvas();
    Object& field = Target(canvas, "Field", {0, 0, 100, 100});
    auto* selectee = field.AddComponent<Selectee>();
    events().SetSelectedGameObject(&field);
    EXPECT_EQ(selectee->selects, 1);

    Tap({50, 50});  // on the selected object: it stays selected
    EXPECT_EQ(events().currentSelectedGameObject(), &field);
    Tap({600, 600});  // on nothing
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
    EXPECT_EQ(selectee->deselects, 1);
}

}  // namespace
}  // namespace engine::test
