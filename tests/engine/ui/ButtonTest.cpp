/*
 * Drives a Button with simulated touches and a mouse, and checks when it reports a click and how
 * its state colours the picture. The fixture builds a canvas, a panel and a button whose onClick
 * raises a counter. Tests feed input, step frames, then read the counter, the selection state or
 * the drawn vertices. Checks come after a step because the input is worked through frame by frame,
 * and tint checks need several frames for the fade to end.
 */
#include "engine/ui/Button.hpp"

#include "UiFixture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"

namespace engine::test {
namespace {

class ButtonTest : public UiFixture {
protected:
    ButtonTest() {
        Object& canvas = MakeCanvas();
        // Fills the whole canvas and is the button's parent, so a CanvasGroup added to it covers
        // the button.
        panel = &MakeRect(canvas, "Panel", {0, 0, 1280, 720});
        Object& object = MakeRect(*panel, "Confirm", {100, 100, 200, 80});
        image = object.AddComponent<Image>();
        button = object.AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
    }

    // Down at one point, moved through another to a third, released there; one frame each.
    void Press(glm::vec2 down, glm::vec2 via, glm::vec2 up) {
        input.TouchBegin(0, down);
        Step();
        input.TouchMove(0, via);
        Step();
        input.TouchMove(0, up);
        Step();
        input.TouchEnd(0);
        Step();
    }

    Object* panel = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenPressAndReleaseLandOnItWhileInteractable) {
    // The button spans x 100..300 and y 100..180, so the first two points hit it and (600, 500)
    // misses.
    const glm::vec2 on{150, 120};
    const glm::vec2 alsoOn{290, 170};
    const glm::vec2 off{600, 500};
    struct Case {
        const char* name;
        glm::vec2 down, via, up;
        bool interactable;
        bool groupInteractable;
        int clicks;
    };
    const Case cases[] = {
        {"down and up on it", on, alsoOn, alsoOn, true, true, 1},
        {"released elsewhere", on, off, off, true, true, 0},
        {"pressed elsewhere", off, off, on, true, true, 0},
        {"dragged off and back", on, off, on, true, true, 1},
        {"not interactable", on, on, on, false, true, 0},
        {"inside a group that is not interactable", on, on, on, true, false, 0},
    };
    // The group stays on the panel through all cases, so every case has to set both flags afresh.
    auto* group = panel->AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button->interactable = c.interactable;
        group->interactable = c.groupInteractable;
        Press(c.down, c.via, c.up);
        EXPECT_EQ(clicks, c.clicks);
    }

    // The mouse clicks too.
    button->interactable = true;
    // The last case left the group not interactable, which would swallow this click.
    group->interactable = true;
    clicks = 0;
    input.Click(on);
    Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, StatesTintTheTargetGraphicAfterTheFade) {
    image->color = {1, 0, 0, 1};
    button->colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
    button->colors.pressedColor = {0.25f, 0.25f, 0.25f, 1};
    const auto settle = [&] { Step(10); };  // well past the 0.1 s fade

    input.MouseMove({150, 120});
    settle();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(image->stateTint(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(image->GetColor(), glm::vec4(1, 0, 0, 1));  // the colour itself is left alone

    input.MouseDown({150, 120});
    Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    EXPECT_NE(image->stateTint(), glm::vec4(0.25f, 0.25f, 0.25f, 1));  // still fading
    settle();
    EXPECT_EQ(image->stateTint(), glm::vec4(0.25f, 0.25f, 0.25f, 1));

    // The drawn colour is colour × tint.
    const auto& item = Collect().items()[0];
    // Red gives 1 × 0.25, green and blue give 0 × 0.25, and alpha stays 1 × 1.
    EXPECT_EQ(drawn.VerticesOf(item)[0].color, glm::vec4(0.25f, 0, 0, 1));

    // The mouse is still held down over the button, so Disabled has to win over Pressed and
    // Highlighted.
    button->interactable = false;
    settle();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image->stateTint(), button->colors.disabledColor);
}

}  // namespace
}  // namespace engine::test
