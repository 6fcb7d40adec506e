/*
 * Checks what pieces do to each other: carrying, catching, leaving the board together and being
 * tapped. Each test first brings pieces in with move messages, then sends grouping or catch
 * messages, whose pairs name the carrier or catcher first, and reads the result from the pieces,
 * the state's player map, the sounds and the unit buttons. A piece's key leaves the player map
 * well before its object is destroyed, so tests that follow a piece to its end hold an
 * engine::Ref, which turns false once the object is gone. Groupings are sent after the moves have
 * settled, as they act on pieces that already exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "BoardFixture.hpp"
#include "board/PieceTemplate.hpp"
#include "board/StackBadge.hpp"
#include "engine/anim/AnimationState.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextRasterizer.hpp"

namespace support {
namespace {

using yut::CharacterPlayer;

class CharacterPlayerGroupsTest : public BoardFixture {
protected:
    // Puts a unit's piece on the board with one step and lets it settle.
    CharacterPlayer* Enter(int player, int unit, int place = 1) {
        Deliver(kMove, MoveOf(player, unit, {place}));
        // A step takes 0.2 s, so 0.3 s leaves the piece standing on its place.
        Advance(0.3);
        return Piece(player, unit);
    }
    void Carry(int p0, int u0, int p1, int u1) {
        // The first pair of numbers is the carrier, the second the piece it takes on. Delivering
        // plays the message in a frame of no length, and the Step after it gives the pull towards
        // the slot its first 0.02 s.
        Deliver(kGrouping, PairOf(p0, u0, p1, u1));
        Step();
    }
    static engine::Object* SlotOf(CharacterPlayer& carrier, std::size_t slot) { return carrier.groupingSlots[slot]; }
    static std::vector<CharacterPlayer*> Carried(const CharacterPlayer& carrier) {
        std::vector<CharacterPlayer*> list;
        for (const auto& p : carrier.groupedPlayers) list.push_back(p.get());
        return list;
    }
    // The user's unit button `unit`, hidden and shrunk as the status manager leaves it.
    engine::Object& HiddenButton(int unit) {
        // The buttons belong to the user's own units, so the index is the unit's and no seat is
        // needed.
        engine::Object& button = *status->buttons[static_cast<std::size_t>(unit)];
        button.transform().SetLocalScale(glm::vec3(0.0f));
        button.SetActive(false);
        return button;
    }
};

TEST_F(CharacterPlayerGroupsTest, ACarrierTakesOverThePassengersOfThePieceItCarriesAndItsNextCarryUsesSlotNPlus3) {
    CharacterPlayer* x = Enter(0, 0);
    CharacterPlayer* a = Enter(0, 1);
    CharacterPlayer* b = Enter(2, 0);
    // x has no passengers at first, so a goes to slot 0 and b, finding one passenger there, to
    // slot 1.
    Carry(0, 0, 0, 1);
    Carry(0, 0, 2, 0);
    ASSERT_EQ(Carried(*x), (std::vector<CharacterPlayer*>{a, b}));
    EXPECT_EQ(a->gameObject().parent(), SlotOf(*x, 0));
    EXPECT_EQ(b->gameObject().parent(), SlotOf(*x, 1));

    CharacterPlayer* y = Enter(2, 1);
    // y carries nobody yet, so x takes slot 0. The passengers a and b move over to y's list but
    // keep riding in x's slots, so y's list holds three pieces while just one hangs directly from
    // y.
    Carry(2, 1, 0, 0);
    EXPECT_EQ(Carried(*y), (std::vector<CharacterPlayer*>{x, a, b})) << "grown by three, in carry order";
    EXPECT_TRUE(x->groupedPlayers.empty());
    EXPECT_EQ(x->gameObject().parent(), SlotOf(*y, 0)) << "slot n, n = the carrier's count before";
    EXPECT_EQ(a->gameObject().parent(), SlotOf(*x, 0)) << "passengers stay where they ride";
    EXPECT_EQ(b->gameObject().parent(), SlotOf(*x, 1));
    EXPECT_TRUE(x->grouped);
    EXPECT_FALSE(x->collider->enabled()) << "a carried piece is never a tap target";

    CharacterPlayer* z = Enter(2, 2);
    // The slot is chosen by the length of the list, not by the slots in use: y lists three pieces,
    // so z goes to slot 3 and slots 1 and 2 stay empty.
    Carry(2, 1, 2, 2);
    EXPECT_EQ(z->gameObject().parent(), SlotOf(*y, 3)) << "the next carry uses slot n + 3";
    const auto sounds = status->Sounds();
    // One sound for each of the four Carry calls; taking over a and b along with x makes no sound
    // of its own.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "piece_carry"), 4);

    // A fresh 0.3 s tween each frame closes in on the slot by about an eighth of the gap a frame.
    Advance(1.5);
    // 1.5 s is 75 frames, and closing an eighth of the gap in each leaves (7/8)^75, about 0.00004
    // of it, well inside the tolerance.
    EXPECT_LT(glm::length(x->transform().localPosition()), 1e-3f) << "drawn onto its slot";
    EXPECT_LT(glm::length(x->transform().localScale() - glm::vec3(1.0f)), 1e-3f);
    EXPECT_LT(glm::length(z->transform().position() - SlotOf(*y, 3)->transform().position()), 1e-3f);
}

TEST_F(CharacterPlayerGroupsTest,
       ACaughtCarrierDiesWithItsPassengersGivesTheUsersButtonsBackAndIsGoneThreeSecondsLater) {
    Enter(0, 0);
    Enter(0, 1);
    CharacterPlayer* carrier = Enter(2, 0);
    // The partner's piece ends up carrying both of the user's units: unit 0 directly, and unit 1
    // as the passenger unit 0 brought along.
    Carry(0, 0, 0, 1);
    Carry(2, 0, 0, 0);
    engine::Object& first = HiddenButton(0);
    engine::Object& second = HiddenButton(1);
    engine::Object& third = HiddenButton(2);
    // Refs rather than plain pointers, because the objects are destroyed before the last checks
    // look at them.
    const engine::Ref<CharacterPlayer> pieces[] = {carrier, Piece(0, 0), Piece(0, 1)};

    Deliver(kMove, MoveOf(1, 0, {1}));
    // Sent while the catcher is still on its way. The catch waits for that step to end, so the
    // deaths are awaited here and not expected at once.
    Deliver(kCatch, PairOf(1, 0, 2, 0));
    ASSERT_TRUE(AdvanceUntil([&] { return carrier->CurrentAnimation() == "dead"; }, 1.0));
    const double died = runtime.time();
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece->CurrentAnimation(), "dead") << piece->gameObject().name;
        // An idle queued behind the death animation would bring the dead piece back to its feet.
        EXPECT_EQ(piece->skeletonAnimation->state().QueuedCount(0), 0u) << "no idle after dead";
    }
    EXPECT_EQ(Piece(1, 0)->CurrentAnimation(), "push");
    EXPECT_EQ(status->Sounds().back(), "piece_kill");
    EXPECT_TRUE(PlaceAt(1)->players.end() ==
                std::find(PlaceAt(1)->players.begin(), PlaceAt(1)->players.end(), carrier));

    // Sixteen frames, enough for the buttons to grow back from nothing to full size.
    Advance(0.32);
    for (engine::Object* button : {&first, &second}) {
        EXPECT_TRUE(button->activeSelf()) << button->name << " is shown again";
        EXPECT_LT(glm::length(button->transform().localScale() - glm::vec3(1.0f)), 1e-4f);
    }
    EXPECT_FALSE(third.activeSelf()) << "a unit that was not caught keeps its button hidden";

    // Subtracts the time already spent since the deaths, so this stops about 2.9 s after them. The
    // 0.2 s that follow carry the clock past the 3 s mark.
    Advance(2.9 - (runtime.time() - died));
    for (const auto& piece : pieces) EXPECT_TRUE(piece) << "dead pieces stay for 3 s";
    EXPECT_EQ(status->objects().players.size(), 1u) << "but their units are off the board at once";
    Advance(0.2);
    for (const auto& piece : pieces) EXPECT_FALSE(piece);
    EXPECT_EQ(status->objects().players.size(), 1u) << "only the catcher is left";
}

// The server decides who is caught: a piece that has just teleported dies like any other, and a
// move of its unit after the catch brings a new piece.
// A stack shows how many units it is, on its carrier, the same way round whichever way it faces.
TEST_F(CharacterPlayerGroupsTest, AStackShowsItsCountOnItsCarrier) {
    // Put in place before there is a stack, so that the count has something to draw its digits
    // with.
    runtime.services().Install<engine::TextRasterizer>(std::make_shared<engine::PlaceholderTextRasterizer>());
    CharacterPlayer* x = Enter(0, 0);
    Enter(0, 1);
    Enter(2, 0);
    Step();
    EXPECT_EQ(x->gameObject().FindChild("StackCount"), nullptr) << "a lone piece shows no count";
    Carry(0, 0, 0, 1);
    engine::Object* badge = x->gameObject().FindChild("StackCount");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->activeSelf());
    const auto* picture = badge->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(picture && picture->sprite);
    EXPECT_EQ(picture->sprite, engine::Service<yut::StackBadge>().Picture(2));
    Carry(0, 0, 2, 0);
    // The renderer found after the first carry is looked at again: the same badge object stays and
    // changes its sprite from the picture for 2 to the one for 3.
    EXPECT_EQ(picture->sprite, engine::Service<yut::StackBadge>().Picture(3));
    EXPECT_NE(engine::Service<yut::StackBadge>().Picture(2), engine::Service<yut::StackBadge>().Picture(3));

    glm::vec3 facing = x->transform().localScale();
    // Minus the absolute value turns the piece to the mirrored side whichever way it faced before.
    facing.x = -std::abs(facing.x);
    x->transform().SetLocalScale(facing);
    Step();
    // The badge is a child of the piece, so its own negative x scale multiplies with the parent's
    // negative one and the digits come out the right way round.
    EXPECT_LT(badge->transform().localScale().x, 0.0f) << "turned back, so that it never shows mirrored";
}

TEST_F(CharacterPlayerGroupsTest, ATeleportedPieceThatTheServerCatchesDies) {
    // The three values are player, unit and place. The piece does not exist yet, so the teleport
    // creates it, and it has never taken a step when it is caught.
    Deliver(kTeleport, ValuesOf({1, 0, 22}));
    CharacterPlayer* jumper = Piece(1, 0);
    ASSERT_NE(jumper, nullptr);
    Deliver(kState, StateOf(303, 1));
    Deliver(kMove, MoveOf(0, 0, {22}));
    Deliver(kCatch, PairOf(0, 0, 1, 0));
    Advance(0.5);
    EXPECT_EQ(Piece(0, 0)->CurrentAnimation(), "push");
    EXPECT_EQ(status->Sounds().back(), "piece_kill");
    // The unit has already left the player map, but the object stays for 3 s, so the plain pointer
    // can still be read here.
    EXPECT_TRUE(jumper->isDead);
    EXPECT_EQ(Piece(1, 0), nullptr);
    Deliver(kMove, MoveOf(1, 0, {1}));
    Advance(0.5);
    ASSERT_NE(Piece(1, 0), nullptr);
    // The old object is about 1 s dead and still exists, so a different address does mean a new
    // piece.
    EXPECT_NE(Piece(1, 0), jumper);
    EXPECT_EQ(Piece(1, 0)->position, 1);
}

TEST_F(CharacterPlayerGroupsTest, ACarrierThatLeavesTakesEveryPassengerAlong) {
    CharacterPlayer* carrier = Enter(1, 0);
    Enter(1, 1);
    Carry(1, 0, 1, 1);
    // Looked up now, because the passenger's key leaves the map together with the carrier's, and
    // after that Piece finds nothing.
    const engine::Ref<CharacterPlayer> passenger = Piece(1, 1);
    Deliver(kMove, MoveOf(1, 0, {2, 42}));
    // The key goes when the last step begins, while the object lives on through its hops and the
    // fade. That is why the carrier pointer is still used below.
    ASSERT_TRUE(AdvanceUntil([&] { return !Piece(1, 0); }, 2.0));
    EXPECT_FALSE(Piece(1, 1)) << "the passenger's key goes too";
    ASSERT_TRUE(AdvanceUntil([&] { return carrier->fadeWithDestroy; }, 2.0)) << "after its two hops";
    EXPECT_TRUE(passenger->fadeWithDestroy);
    EXPECT_TRUE(carrier->fadeWithDestroy);
    // The fade takes 2 s; the extra 0.1 s covers the frame that destroys the objects.
    Advance(2.1);
    EXPECT_FALSE(passenger);
    EXPECT_TRUE(status->objects().players.empty());
}

TEST_F(CharacterPlayerGroupsTest, TapsSelectTheUsersUnitsOnTheUsersTurn) {
    CharacterPlayer* mine = Enter(0, 0, 3);
    CharacterPlayer* carrier = Enter(2, 0, 10);
    Enter(0, 1, 10);
    // Seats 0 and 2 play together, so the partner's piece may carry the user's unit 1 and becomes
    // the tap target for it.
    Carry(2, 0, 0, 1);
    CharacterPlayer* opponent = Enter(1, 0, 15);
    // Unit 0 may go to 4 and 5, unit 1 to 11 and 12, so the lit places tell which of the two was
    // selected.
    Deliver(kMoveInfo, MoveInfoOf({{0, 0, {4, 5}}, {0, 1, {11, 12}}}));
    Deliver(kState, StateOf(300, kMySeat));
    Advance(0.5);
    EXPECT_TRUE(carrier->collider->enabled()) << "the partner's piece carries one of the user's";
    EXPECT_FALSE(opponent->collider->enabled());

    auto& selected = status->state().selectedUnit;
    Tap(Middle(*carrier));
    // The value is the index of the user's unit, 1, and not the carrier's own index, which is 0.
    EXPECT_EQ(selected.Value(), 1) << "the user's passenger is selected";
    EXPECT_EQ(status->state().currentPosition.Value(), 0);
    EXPECT_TRUE(PlaceAt(11)->selectable() && PlaceAt(12)->selectable()) << "the board shows its move";
    EXPECT_FALSE(PlaceAt(4)->selectable());

    Tap(Middle(*mine));
    EXPECT_EQ(selected.Value(), 0);
    Tap(Middle(*mine));
    EXPECT_EQ(selected.Value(), std::nullopt) << "tapping the selected unit deselects it";
    EXPECT_EQ(status->state().currentPosition.Value(), std::nullopt);
    EXPECT_FALSE(PlaceAt(4)->selectable());
    Tap(Middle(*mine));
    EXPECT_EQ(selected.Value(), 0) << "and again selects it";

    selected.SetValue(std::nullopt);
    // Called directly, as the disabled colliders would stop a tap before it got here. The handler
    // has to turn these pieces away by itself.
    opponent->OnClick();
    Piece(0, 1)->OnClick();
    EXPECT_EQ(selected.Value(), std::nullopt) << "an opponent's piece or a carried one does nothing";

    Deliver(kState, StateOf(300, 1));
    EXPECT_FALSE(mine->collider->enabled()) << "not the user's turn";
    Tap(Middle(*mine));
    mine->OnClick();
    EXPECT_EQ(selected.Value(), std::nullopt);
}

TEST_F(CharacterPlayerGroupsTest, GroupingsAndCatchesThatCannotBePlayedAreLoggedAndSkipped) {
    // A template with one carry slot.
    status->objects().playerTemplate = [](engine::Object& piece) {
        // Builds the normal piece first and then cuts its slots to one. The template has to be set
        // before the pieces enter, since it applies to pieces made from then on.
        yut::PieceTemplate::Build(piece);
        piece.GetComponent<CharacterPlayer>()->groupingSlots.resize(1);
    };
    CharacterPlayer* carrier = Enter(1, 0);
    Enter(1, 1);
    Enter(1, 2);
    // Fills the single slot, so the later carry of unit 2 asks for slot 1, which is beyond the
    // end.
    Carry(1, 0, 1, 1);

    struct Case {
        const char* name;
        int code;
        std::shared_ptr<UnitVector> list;
        const char* logged;
    };
    const Case cases[] = {
        {"a grouping of one unit", kGrouping, std::make_shared<UnitVector>(UnitVector{UnitOf(1, 0)}),
         "code 30142 skipped: a grouping names the carrier and the carried unit"},
        {"a grouping of a unit with no piece", kGrouping, PairOf(1, 0, 3, 2),
         "code 30142: the carried unit 3_2 has no piece"},
        {"a carry beyond the slots", kGrouping, PairOf(1, 0, 1, 2),
         "code 30142: carry slot 1 is beyond the piece's 1 slots"},
        {"a catch of one unit", kCatch, std::make_shared<UnitVector>(UnitVector{UnitOf(1, 0)}),
         "code 30143 skipped: a catch names the catcher and the caught unit"},
        {"a catch of a unit with no piece", kCatch, PairOf(1, 0, 0, 2), "code 30143: the caught unit 0_2 has no piece"},
    };
    // The logged texts all differ, so a line left by an earlier case cannot satisfy a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deliver(c.code, c.list);
        Advance(0.1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    }
    // The refused messages changed nothing: the carrier still has its one passenger, and unit 2
    // rides nowhere.
    EXPECT_EQ(carrier->groupedPlayers.size(), 1u);
    EXPECT_FALSE(Piece(1, 2)->grouped);
    Deliver(kMove, MoveOf(1, 0, {2}));
    Advance(0.3);
    EXPECT_EQ(carrier->currentPlace, PlaceAt(2)) << "the board keeps playing";
}

}  // namespace
}  // namespace support
