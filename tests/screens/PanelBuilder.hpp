/*
 * Creates the object tree of a profile panel and sets by hand the component references the panel
 * needs. Panel calls the smaller builders, which other fixtures also use on their own to fill
 * result rows. A built panel has its look but no player: a test calls InitProfile on it for that.
 * The builder keeps nothing but a reference to the runtime, so a temporary one can build a panel
 * and be dropped.
 */
#pragma once
// A profile panel built as the game scene lays one out: glows, two unit thumbnails with tiers,
// badge, frame, name tag with nickname, RP text, timer, throw tiles, background and a balloon,
// with named team sprites.
#include "ScreenFixture.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "screens/CharacterUI.hpp"
#include "screens/ChatBalloon.hpp"
#include "screens/CollectionUI.hpp"
#include "screens/DiceResult.hpp"
#include "screens/FrameUI.hpp"
#include "screens/NametagUI.hpp"
#include "screens/ProfileInfo.hpp"
#include "screens/TimeBar.hpp"

namespace yut::test {

class PanelBuilder {
public:
    explicit PanelBuilder(engine::Runtime& runtime) : runtime_(runtime) {}

    // Puts the component on a new child object of its own. It takes any component type, so a test
    // can also add a LocalizeImage this way.
    template <class G>
    G* Graphic(engine::Object& parent, const std::string& name) {
        return Rect(parent, name).AddComponent<G>();
    }
    engine::Object& Rect(engine::Object& parent, const std::string& name) {
        engine::Object& object = runtime_.CreateObject(name, &parent, engine::TransformKind::Rect);
        // A default size, so that no part starts with an empty rectangle; Panel replaces it for
        // its own object.
        object.rectTransform()->SetSizeDelta({40, 40});
        return object;
    }
    // The thumbnail and the tier icon are children of the character's object, which carries no
    // picture itself.
    CharacterUI* Character(engine::Object& parent, const std::string& name) {
        engine::Object& object = Rect(parent, name);
        auto* character = object.AddComponent<CharacterUI>();
        character->characterImage = Graphic<engine::Image>(object, "Thumb");
        character->tierImage = Graphic<engine::Image>(object, "Tier");
        return character;
    }
    CollectionUI* Collection(engine::Object& parent) {
        auto* badge = Rect(parent, "Badge").AddComponent<CollectionUI>();
        // The picture sits on the badge's own object, not on a child; Frame does the same.
        badge->image = badge->gameObject().AddComponent<engine::Image>();
        return badge;
    }
    FrameUI* Frame(engine::Object& parent) {
        auto* frame = Rect(parent, "Frame").AddComponent<FrameUI>();
        frame->image = frame->gameObject().AddComponent<engine::Image>();
        return frame;
    }
    NametagUI* Nametag(engine::Object& parent) {
        engine::Object& object = Rect(parent, "Nametag");
        auto* tag = object.AddComponent<NametagUI>();
        tag->image = object.AddComponent<engine::Image>();
        // The nickname needs its own child object, because the tag's object already holds the
        // picture.
        tag->nicknameText = Graphic<engine::Text>(object, "Nickname");
        return tag;
    }

    // A panel in `parent`, slid off to anchored x `offX` until the intro brings it in.
    ProfileInfo* Panel(engine::Object& parent, const std::string& name, float offX = 0) {
        engine::Object& object = Rect(parent, name);
        object.rectTransform()->SetSizeDelta({300, 120});
        object.rectTransform()->SetAnchoredPosition({offX, 0});
        auto* panel = object.AddComponent<ProfileInfo>();
        panel->backgroundImage = Graphic<engine::Image>(object, "Background");
        panel->insideGlow = Graphic<engine::Image>(object, "InsideGlow");
        panel->outsideGlow = Graphic<engine::Image>(object, "OutsideGlow");
        // Both glows start hidden, and the panel shows them when its player's throw phase begins.
        panel->insideGlow->gameObject().SetActive(false);
        panel->outsideGlow->gameObject().SetActive(false);
        panel->character1 = Character(object, "Unit0");
        panel->character2 = Character(object, "Unit1");
        panel->collectionUI = Collection(object);
        panel->frameUI = Frame(object);
        panel->nametagUI = Nametag(object);
        panel->rpText = Graphic<engine::Text>(object, "RP");

        engine::Object& timer = Rect(object, "Timer");
        auto* bar = timer.AddComponent<TimeBar>();
        // The group sits on the timer's own object, above the bar image in the tree, so its alpha
        // applies to the bar as well.
        bar->canvasGroup = timer.AddComponent<engine::CanvasGroup>();
        bar->bar = Graphic<engine::Image>(timer, "Bar");
        panel->timeBar = bar;

        engine::Object& tiles = Rect(object, "Dice");
        // The group starts fully transparent and each tile below starts inactive, so no throw
        // shows on a new panel.
        tiles.AddComponent<engine::CanvasGroup>()->alpha = 0;
        auto* dice = tiles.AddComponent<DiceResult>();
        for (int i = 0; i < 3; ++i) {
            auto* slot = Graphic<engine::Image>(tiles, "Tile" + std::to_string(i));
            slot->gameObject().SetActive(false);
            dice->slots.push_back(slot);
        }
        panel->diceResult = dice;

        engine::Object& balloonObject = Rect(object, "Balloon");
        // Switched off before its components are added, so the balloon stays hidden until a chat
        // line arrives.
        balloonObject.SetActive(false);
        balloonObject.AddComponent<engine::Image>();
        // Unlike the other parts, neither this text nor the image above is assigned to a field of
        // the ChatBalloon here.
        Graphic<engine::Text>(balloonObject, "Line");
        panel->chatBalloon = balloonObject.AddComponent<ChatBalloon>();

        for (const char* team : {"rat", "cow"}) {
            const std::string t = team;
            // These are references to the panel's own fields, so the assignments below write into
            // the panel. The names come out as "rat_background" or "cow_inside_glow", which is
            // what tests compare. The right-to-left backgrounds stay unset, and a test that needs
            // them assigns its own.
            auto& background = t == "rat" ? panel->ratBackground : panel->cowBackground;
            auto& inside = t == "rat" ? panel->ratInsideGlow : panel->cowInsideGlow;
            auto& outside = t == "rat" ? panel->ratOutsideGlow : panel->cowOutsideGlow;
            background = NamedSprite(t + "_background");
            inside = NamedSprite(t + "_inside_glow");
            outside = NamedSprite(t + "_outside_glow");
        }
        return panel;
    }

private:
    // Not owned: the runtime has to outlive the builder.
    engine::Runtime& runtime_;
};

}  // namespace yut::test
