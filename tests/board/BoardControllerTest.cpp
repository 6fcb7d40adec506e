/*
 * Checks which places of the board light up as destinations once the user picks a unit. Move
 * information reaches the match state through the observer hub, then the selected unit is set on
 * that state, and the lit places are read back from the board. The order matters: a selection made
 * before move information has come, or after the user has left the room, lights nothing. The track
 * walk behind FindSelectable is called directly, without messages.
 */
#include "board/BoardController.hpp"

#include <gtest/gtest.h>

#include <set>

#include "BoardFixture.hpp"

namespace support {
namespace {

class BoardControllerTest : public BoardFixture {
protected:
    std::set<int> Lit() const {
        // A set, so a path that lists place 4 twice still compares equal to {3, 4}.
        std::set<int> lit;
        for (yut::Place* place : board->places) {
            if (place->selectable()) lit.insert(place->position);
        }
        return lit;
    }
    static yut::NewYear2020MoveInfoData Entry(int player, int unit, std::vector<int32_t> path) {
        return {player, unit, std::move(path)};
    }
};

TEST_F(BoardControllerTest, TheSelectedUnitLightsTheDestinationsOfItsFirstMoveOfTheUsersSeat) {
    struct Case {
        const char* name;
        std::vector<yut::NewYear2020MoveInfoData> moves;
        std::set<int> lit;
    };
    const Case cases[] = {
        {"each listed place once, numbers with no place ignored", {Entry(0, 1, {3, 4, 4, 99})}, {3, 4}},
        {"only the first entry for the unit", {Entry(0, 1, {5}), Entry(0, 1, {6})}, {5}},
        {"a teammate's entry for the same unit index is not the user's", {Entry(2, 1, {7}), Entry(0, 0, {8})}, {}},
        {"the exit marker", {Entry(0, 1, {40, 42})}, {40, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deliver(kMoveInfo, MoveInfoOf(c.moves));
        status->state().selectedUnit.SetValue(1);
        EXPECT_EQ(Lit(), c.lit);
        for (yut::Place* place : board->places) {
            // The exit marker shows or hides as a whole object, while the other places stay
            // visible and switch just their highlight child.
            if (place->isExist) {
                EXPECT_EQ(place->gameObject().activeSelf(), place->selectable()) << "the exit marker shows whole";
            } else {
                EXPECT_EQ(place->effect->activeSelf(), place->selectable()) << place->position;
            }
        }
        status->state().selectedUnit.SetValue(std::nullopt);
        EXPECT_TRUE(Lit().empty()) << "clearing the selection unlights every place";
        EXPECT_FALSE(PlaceAt(yut::EXIT_POSITION)->gameObject().activeSelf());
    }
}

TEST_F(BoardControllerTest, WithoutMoveInformationOrARoomNothingIsLit) {
    status->state().selectedUnit.SetValue(1);
    EXPECT_TRUE(Lit().empty()) << "no move information yet";
    status->state().selectedUnit.SetValue(std::nullopt);
    Deliver(kMoveInfo, MoveInfoOf({Entry(0, 1, {3})}));
    // Leaving the room takes the user's seat away, so the stored entry for seat 0 has no one to
    // match.
    status->LeaveRoom();
    status->state().selectedUnit.SetValue(1);
    EXPECT_TRUE(Lit().empty()) << "no seat of the user";
}

TEST_F(BoardControllerTest, APlaceInactiveWhenTheBoardStartsIsNeverLit) {
    engine::Object& slot = runtime.CreateObject("SecondBoard");
    yut::BoardController* second = yut::BoardLayout::BuildShipped(slot);
    yut::Place* three = nullptr;
    for (auto* place : slot.GetComponentsInChildren<yut::Place>()) {
        if (place->position == 3) three = place;
    }
    ASSERT_TRUE(three);
    // Switched off before the second board's first frame, which is when it collects its places.
    // Switching it on again after that frame does not add it.
    three->gameObject().SetActive(false);
    Step();
    three->gameObject().SetActive(true);
    Deliver(kMoveInfo, MoveInfoOf({Entry(0, 1, {2, 3})}));
    status->state().selectedUnit.SetValue(1);
    EXPECT_FALSE(three->selectable());
    EXPECT_EQ(second->places.size(), board->places.size() - 1);
}

TEST_F(BoardControllerTest, FindSelectableWalksTheTrackAndLightsThePlaceReached) {
    // Three steps from 18 go to 19, 40 and 1, because 19 links on to 40 and 40 to 1. The log
    // counts down from 3 at place 18 to 0 at place 1.
    board->FindSelectable(PlaceAt(18), 3, 0);
    EXPECT_EQ(Lit(), (std::set<int>{1}));
    EXPECT_TRUE(log.Contains("FindSelect:3/18"));
    EXPECT_TRUE(log.Contains("FindSelect:0/1"));
    board->FindSelectable(PlaceAt(18), -1, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "FindSelect:-1"));
}

}  // namespace
}  // namespace support
