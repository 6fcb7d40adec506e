// A watched match in the shipped game scene (the scene made watch-only as it is built, as a replay
// does): the recorded seat's move phase plays, but its viewer is never offered a unit, a piece or a
// place, and a tap on the board sends nothing.
#include "game/WatchOnly.hpp"

#include <gtest/gtest.h>

#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "board/UnitUI.hpp"
#include "engine/core/CameraMath.hpp"
#include "engine/input/SimulatedInput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "game/ModuleFixture.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "wire/ByteConverter.hpp"

namespace yut {
namespace {

using Kestrane::Network::Int64ResponseData;
using Status = NewYearGameStatusManager;

constexpr int kRoomEnter = 10001;
constexpr int kState = 30102;
constexpr int kGameStart = 30138;
constexpr int kThrow = 30140;
constexpr int kMoveUnit = 30141;
constexpr int kMoveInfo = 30145;
constexpr int kAction = 310;
constexpr int64_t kUser = 7;
constexpr int kSeat = 1;  // the recorded seat

NewYear2020UnitData Unit(int player, int index) {
    NewYear2020UnitData unit;
    unit.playerIndex = player;
    unit.index = index;
    unit.jobCode = player;
    unit.tier = 1;
    return unit;
}

class WatchOnlyTest : public support::ModuleFixture {
protected:
    WatchOnlyTest() {
        extendGameScene = [](engine::Scene& scene) { MakeWatchOnly(scene); };
    }

    void SetUp() override {
        BootAndLink();
        LogIn(kUser);
        Deliver(kRoomEnter, RoomOfFour(kUser, kSeat));
        std::vector<NewYear2020GameStartData> lineUps(4);
        for (int seat = 0; seat < 4; ++seat) {
            lineUps[static_cast<std::size_t>(seat)].index = seat;
            lineUps[static_cast<std::size_t>(seat)].units = {Unit(seat, 0), Unit(seat, 1)};
        }
        Deliver(kGameStart, lineUps);
        ASSERT_NE(status()->MyMemberData(), nullptr);
    }

    Status* status() const { return Status::Instance(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) pump->Step(0.02);
    }
    void Phase(int state) {
        EventStateData phase;
        phase.state = state;
        phase.duration = 15000;
        phase.turnData.turnIndex = kSeat;
        Deliver(kState, phase);
        Frames(3);
    }
    // The recorded seat throws a geol and may move unit 0 or unit 1 to `place`.
    void MovePhase(int place) {
        Phase(300);
        std::vector<Int64ResponseData> thrown(2);
        thrown[0].value = kSeat;
        thrown[1].value = 3;
        Deliver(kThrow, thrown);
        Phase(301);
        std::vector<NewYear2020MoveInfoData> moves(2);
        for (int unit = 0; unit < 2; ++unit) {
            moves[static_cast<std::size_t>(unit)].playerIndex = kSeat;
            moves[static_cast<std::size_t>(unit)].unitIndex = unit;
            moves[static_cast<std::size_t>(unit)].movePath = {place};
        }
        Deliver(kMoveInfo, moves);
        Frames(3);
    }

    // What of the viewer's choices shows: unit entries glowing or marked, pieces offered, places lit.
    std::vector<std::string> Offered() {
        std::vector<std::string> shown;
        for (const auto& entry : status()->unitUIs) {
            const auto* unit = entry ? entry->GetComponent<UnitUI>() : nullptr;
            if (!unit) continue;
            const std::string name = "unit entry " + std::to_string(unit->unitIndex);
            if (unit->selectUI && unit->selectUI->activeInHierarchy()) shown.push_back(name + " marker");
            if (unit->overlay && unit->overlay->gameObject().activeInHierarchy()) shown.push_back(name + " glow");
        }
        for (const auto& [key, piece] : status()->players) {
            if (piece && piece->selectUI && piece->selectUI->activeInHierarchy()) shown.push_back("piece " + key);
            if (piece && piece->overlayOn) shown.push_back("piece " + key + " pulse");
        }
        for (const auto& [name, place] : status()->placeMap) {
            const auto* spot = place ? place->GetComponent<Place>() : nullptr;
            if (spot && spot->selectable()) shown.push_back("place " + name);
        }
        return shown;
    }

    glm::vec2 OnScreen(const engine::Object& object) {
        const engine::Camera* camera = engine::Camera::main();
        EXPECT_NE(camera, nullptr);
        if (!camera) return {};
        return glm::vec2(camera->WorldToScreenPoint(object.transform().position()));
    }
    void TapAt(glm::vec2 at) {
        input.TouchBegin(0, at);
        Frames(1);
        input.TouchEnd(0);
        Frames(1);
    }

    engine::SimulatedInput input{module->runtime().input()};
};

TEST_F(WatchOnlyTest, TheRecordedSeatsMovePhaseNeverOffersItsViewerAChoiceAndATapOnTheBoardSendsNothing) {
    MovePhase(3);
    EXPECT_TRUE(Offered().empty()) << ::testing::PrintToString(Offered());
    // A tap on a unit entry selects nothing, so no place lights up.
    for (const auto& entry : status()->unitUIs) {
        if (auto* unit = entry ? entry->GetComponent<UnitUI>() : nullptr) unit->OnClickSelectedUnit();
    }
    Frames(2);
    EXPECT_FALSE(status()->selectedUnit.Value().has_value());
    EXPECT_TRUE(Offered().empty()) << ::testing::PrintToString(Offered());

    // The recorded move plays as recorded: unit 0 walks to place 3, and in the next move phase its
    // piece is not offered either.
    NewYear2020MoveData move;
    move.unit = Unit(kSeat, 0);
    move.movePath = {1, 2, 3};
    Deliver(kMoveUnit, move);
    Frames(60);
    const auto* found = status()->players.Find(UnitKey(kSeat, 0));
    ASSERT_TRUE(found && *found);
    CharacterPlayer* piece = found->get();
    const auto* place = status()->placeMap.Find("6");
    ASSERT_TRUE(place && *place);
    MovePhase(6);
    EXPECT_TRUE(Offered().empty()) << ::testing::PrintToString(Offered());

    // A tap on the piece, then on the place its move would reach.
    TapAt(OnScreen(piece->gameObject()));
    TapAt(OnScreen(**place));
    Frames(5);
    EXPECT_FALSE(status()->selectedUnit.Value().has_value());
    EXPECT_EQ(server.FrameCount(kAction), 0u) << "a watched match sends no move";
}

}  // namespace
}  // namespace yut
