#pragma once
// The board's test scene: the shipped board laid out under "Board", a main camera looking at it
// from in front (z = −40, looking along +z), the match state with the user in seat 0 and three
// units a player, the user's unit buttons, and the three pooled effects. Messages reach the state
// and the pieces through the observer hubs as the socket client delivers them; the board plays
// them; taps go through simulated touches and the main camera's ray.
//
//   TEST_F(BoardFixture, Something) {
//       Deliver(kMove, MoveOf(0, 0, {1, 2}));
//       Advance(0.6);
//       EXPECT_EQ(Piece(0, 0)->currentPlace, PlaceAt(2));
//   }
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardController.hpp"
#include "board/BoardLayout.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/SimulatedInput.hpp"
#include "engine/log/Log.hpp"
#include "engine/pool/EffectPool.hpp"
#include "engine/render/Camera.hpp"
#include "network/DataNotificationManager.hpp"
#include "support/BoardMatch.hpp"

namespace support {

using Kestrane::Network::QuillmoorResponseCode;

inline constexpr int kState = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE);
inline constexpr int kMove = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT);
inline constexpr int kGrouping = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT);
inline constexpr int kCatch = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT);
inline constexpr int kMoveInfo = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO);
inline constexpr int kUpdateUnit = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT);
inline constexpr int kTeleport = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT);

// ---- the server's messages
inline std::shared_ptr<yut::NewYear2020MoveData> MoveOf(int player, int unit, std::vector<int32_t> path) {
    auto move = std::make_shared<yut::NewYear2020MoveData>();
    move->unit.playerIndex = player;
    move->unit.index = unit;
    move->movePath = std::move(path);
    return move;
}
inline yut::NewYear2020UnitData UnitOf(int player, int unit, std::vector<int32_t> skills = {}) {
    yut::NewYear2020UnitData record;
    record.playerIndex = player;
    record.index = unit;
    record.skills = std::move(skills);
    return record;
}
// [first, second]: carrier and carried (30142), catcher and caught (30143).
inline std::shared_ptr<UnitVector> PairOf(int p0, int u0, int p1, int u1) {
    return std::make_shared<UnitVector>(UnitVector{UnitOf(p0, u0), UnitOf(p1, u1)});
}
inline std::shared_ptr<Int64List> ValuesOf(std::initializer_list<int64_t> values) {
    auto list = std::make_shared<Int64List>();
    for (int64_t v : values) list->emplace_back().value = v;
    return list;
}
inline std::shared_ptr<yut::EventStateData> StateOf(int state, int turn) {
    auto data = std::make_shared<yut::EventStateData>();
    data->state = state;
    data->turnData.turnIndex = turn;
    return data;
}
inline std::shared_ptr<MoveInfoVector> MoveInfoOf(std::vector<yut::NewYear2020MoveInfoData> moves) {
    return std::make_shared<MoveInfoVector>(std::move(moves));
}

class BoardFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 0.02;
    static constexpr int kMySeat = 0;

    BoardFixture() {
        camera = &runtime.CreateObject("Main Camera");
        camera->tag = "MainCamera";
        mainCamera = camera->AddComponent<engine::Camera>();
        camera->transform().SetPosition({0.0f, 0.0f, -40.0f});

        engine::Object& slot = runtime.CreateObject("Board");
        board = yut::BoardLayout::BuildShipped(slot);

        engine::Object& statusObject = runtime.CreateObject("GameStatus");
        runtime.RunBuilder([&] {
            status = statusObject.AddComponent<BoardMatch>();
            status->board = board;
            for (int i = 0; i < 3; ++i) {
                engine::Object& button = runtime.CreateObject("Unit" + std::to_string(i), &statusObject);
                status->buttons.push_back(&button);
            }
        });
        status->SeatUser(kMySeat);
        // Jobs by seat and unit: every job in every seat.
        status->SetLineUps({{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}});

        auto& effects = engine::EffectPool::Current();
        for (const char* name : {"witch", "teleport", "finished"})
            effects.Register(
                name, [](engine::Object&) {}, 1.0);

        runtime.Step(0.0);  // the scene's first frame: the board collects its places
    }

    // ---- frames
    void Step(double dt = kDt) { runtime.Step(dt); }
    void Advance(double seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5);
        for (int i = 0; i < frames; ++i) Step();
    }
    // Steps until the condition holds, for at most `seconds`; true when it held.
    template <class F>
    bool AdvanceUntil(F&& condition, double seconds) {
        for (double t = 0; t <= seconds; t += kDt) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    // ---- messages, as the socket client hands them to the observers in a frame's network phase;
    // the rest of that frame (of no length) lets the board play what the state took in.
    template <class T>
    void Deliver(int code, std::shared_ptr<T> payload) {
        Kestrane::Network::DataNotificationManager<T>::GetInstance().Notify(code, std::move(payload));
        Step(0.0);
    }

    // ---- taps
    glm::vec2 ScreenPointOf(glm::vec3 world) const {
        const glm::vec3 screen = mainCamera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // A finger down on the world point for one frame, then lifted.
    void Tap(glm::vec3 world) {
        input.TouchBegin(0, ScreenPointOf(world));
        Step();
        input.TouchEnd(0);
        Step();
    }
    // The middle of a piece's tap target.
    static glm::vec3 Middle(yut::CharacterPlayer& piece) {
        return piece.transform().position() + glm::vec3(0, 0.95f, 0);
    }

    // ---- lookups
    yut::Place* PlaceAt(int number) const {
        for (yut::Place* place : board->gameObject().GetComponentsInChildren<yut::Place>(true)) {
            if (place->position == number) return place;
        }
        return nullptr;
    }
    glm::vec3 PlacePosition(int number) const { return PlaceAt(number)->transform().position(); }
    yut::CharacterPlayer* Piece(int player, int unit) { return status->Piece(player, unit); }

    engine::LogCapture log;
    engine::Runtime runtime;
    engine::SimulatedInput input{runtime};
    engine::Object* camera = nullptr;
    engine::Camera* mainCamera = nullptr;
    yut::BoardController* board = nullptr;
    BoardMatch* status = nullptr;
};

}  // namespace support
