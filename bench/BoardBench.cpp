// Cost of a frame of the board and its pieces, headless, next to an empty frame of a runtime in
// the same run (these machines are noisy: compare the rows, not absolute figures). Frames are
// Step(1/60) on the shipped board laid out from board.json.
//   EmptyFrame              a runtime with nothing in it
//   FullBoard               eight pieces walking the outer ring without a stop (a new move is handed
//                           to a piece as its last step begins), one of them carrying another that
//                           follows its slot every frame, the user's three pieces glowing on the
//                           user's turn, the preview of the selected unit lit
//   FullBoardThroughHubs    the same with the moves delivered through the observer hubs, as the
//                           socket client delivers them (the status stand-in hears them too)
//   CatchAndCarry           the frame in which a piece catches one opponent and picks up a partner
//                           piece, after its last step (the board is set up again outside the timing)
// Each reports the heap allocations of its measured frames ("allocs/frame", goal 0 for a steady
// frame of the board).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardController.hpp"
#include "board/BoardLayout.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/pool/EffectPool.hpp"
#include "engine/render/Camera.hpp"
#include "network/DataNotificationManager.hpp"
#include "support/AllocationCounter.hpp"
#include "support/BoardMatch.hpp"

namespace {

using yut::CharacterPlayer;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMove = 30141;
constexpr int kGrouping = 30142;
constexpr int kState = 30102;
constexpr int kMoveInfo = 30145;
constexpr int kSeat = 0;

// The outer ring, as a piece walks it.
const std::vector<int> kRing = {40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

template <class T>
void Notify(int code, std::shared_ptr<T> payload) {
    Kestrane::Network::DataNotificationManager<T>::GetInstance().Notify(code, std::move(payload));
}

struct Board {
    engine::Runtime runtime;
    yut::BoardController* board = nullptr;
    support::BoardMatch* status = nullptr;

    Board() {
        engine::Object& camera = runtime.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<engine::Camera>();
        camera.transform().SetPosition({0, 0, -40});
        board = yut::BoardLayout::BuildShipped(runtime.CreateObject("Board"));
        engine::Object& statusObject = runtime.CreateObject("GameStatus");
        runtime.RunBuilder([&] {
            status = statusObject.AddComponent<support::BoardMatch>();
            status->board = board;
            for (int i = 0; i < 3; ++i) status->buttons.push_back(&runtime.CreateObject("Unit", &statusObject));
        });
        status->SeatUser(kSeat);
        status->SetLineUps({{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}});
        for (const char* name : {"witch", "teleport", "finished"}) {
            engine::EffectPool::Current().Register(
                name, [](engine::Object&) {}, 1.0);
        }
        runtime.Step(0.0);
    }
    void Step() { runtime.Step(kFrame); }
    void Advance(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) Step();
    }
};

struct Walker {
    int player, unit;
    std::size_t start = 0;                                        // index into kRing where it begins walking
    std::vector<std::shared_ptr<yut::NewYear2020MoveData>> legs;  // by ring index: the next five stations
};

// Eight pieces walking the ring, one carrying another, the preview lit on the user's turn.
struct FullBoard : Board {
    std::vector<Walker> walkers;
    bool throughHubs = false;

    explicit FullBoard(bool hubs) : throughHubs(hubs) {
        const int units[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {3, 0}, {3, 1}};
        std::size_t start = 0;
        for (const auto& [player, unit] : units) {
            Walker w{player, unit, start % kRing.size(), {}};
            for (std::size_t i = 0; i < kRing.size(); ++i) {
                auto move = std::make_shared<yut::NewYear2020MoveData>();
                move->unit.playerIndex = player;
                move->unit.index = unit;
                for (std::size_t k = 1; k <= 5; ++k) move->movePath.push_back(kRing[(i + k) % kRing.size()]);
                w.legs.push_back(move);
            }
            walkers.push_back(std::move(w));
            start += 2;
        }
        // Every piece comes on and walks to its own start.
        for (Walker& w : walkers) {
            auto first = std::make_shared<yut::NewYear2020MoveData>();
            first->unit.playerIndex = w.player;
            first->unit.index = w.unit;
            for (std::size_t i = 1; i <= w.start; ++i) first->movePath.push_back(kRing[i]);
            if (first->movePath.empty()) first->movePath.push_back(kRing[0]);
            Notify(kMove, first);
        }
        Advance(3.0);
        // Seat 1's unit 0 carries its unit 1 (which then walks no more of its own).
        auto pair = std::make_shared<std::vector<yut::NewYear2020UnitData>>(2);
        (*pair)[0].playerIndex = 1;
        (*pair)[1].playerIndex = 1;
        (*pair)[1].index = 1;
        Notify(kGrouping, pair);
        std::erase_if(walkers, [](const Walker& w) { return w.player == 1 && w.unit == 1; });

        auto moves = std::make_shared<std::vector<yut::NewYear2020MoveInfoData>>();
        moves->push_back({kSeat, 2, {5, 6, 20}});
        Notify(kMoveInfo, moves);
        auto turn = std::make_shared<yut::EventStateData>();
        turn->state = 300;
        turn->turnData.turnIndex = kSeat;
        Notify(kState, turn);
        Select();
        // Long enough for every list, pool and queue to reach the size a game keeps it at.
        for (int i = 0; i < 1200; ++i) Frame();
    }

    CharacterPlayer* Find(const Walker& w) { return status->Piece(w.player, w.unit); }
    static std::size_t IndexOf(int station) {
        for (std::size_t i = 0; i < kRing.size(); ++i) {
            if (kRing[i] == station) return i;
        }
        return 0;
    }
    void Select() { status->state().selectedUnit.SetValue(2); }

    // A new leg for every piece once the board has played the last ones, then the frame.
    void Frame() {
        if (board->CaughtUp()) {
            for (Walker& w : walkers) {
                CharacterPlayer* piece = Find(w);
                const auto& leg = w.legs[IndexOf(piece->position)];
                if (throughHubs) {
                    Notify(kMove, leg);
                } else {
                    std::string why;
                    status->state().ApplyMove(*leg, why);
                }
            }
        }
        if (throughHubs && !status->state().selectedUnit.Value()) Select();
        Step();
    }
};

template <class F>
double AllocationsPerFrame(F&& frame, int frames = 120) {
    support::AllocationCounter counter;
    for (int i = 0; i < frames; ++i) frame();
    return static_cast<double>(counter.Count()) / frames;
}

void EmptyFrame(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < 60; ++i) runtime.Step(kFrame);
    for (auto _ : state) runtime.Step(kFrame);
    state.counters["allocs/frame"] = AllocationsPerFrame([&] { runtime.Step(kFrame); });
}

void RunFullBoard(benchmark::State& state, bool hubs) {
    engine::Log::SetConsoleEnabled(false);
    FullBoard board(hubs);
    for (auto _ : state) board.Frame();
    state.counters["allocs/frame"] = AllocationsPerFrame([&] { board.Frame(); });
    state.counters["pieces"] = static_cast<double>(board.status->objects().players.size());
    int lit = 0;
    for (yut::Place* place : board.board->places) lit += place->selectable() ? 1 : 0;
    state.counters["lit places"] = lit;
}
void FullBoardDirect(benchmark::State& state) { RunFullBoard(state, false); }
void FullBoardThroughHubs(benchmark::State& state) { RunFullBoard(state, true); }

// A catcher steps onto place 3 where an opponent and a partner piece stand; after its step the
// catch and the carry play in one frame, which is the one measured (manual time).
void CatchAndCarry(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    double allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        Board board;
        for (const auto& [player, unit] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{0, 0}}) {
            auto move = std::make_shared<yut::NewYear2020MoveData>();
            move->unit.playerIndex = player;
            move->unit.index = unit;
            move->movePath = {1, 2, 3};
            Notify(kMove, move);
            if (player != 0) board.Advance(1.0);
        }
        auto caught = std::make_shared<std::vector<yut::NewYear2020UnitData>>(2);
        (*caught)[1].playerIndex = 1;
        Notify(30143, caught);
        auto carried = std::make_shared<std::vector<yut::NewYear2020UnitData>>(2);
        (*carried)[1].playerIndex = 2;
        Notify(kGrouping, carried);
        CharacterPlayer* victim = board.status->Piece(1, 0);
        for (int i = 0; i < 600; ++i) {
            support::AllocationCounter counter;
            const auto begin = std::chrono::steady_clock::now();
            board.Step();
            const auto end = std::chrono::steady_clock::now();
            if (victim->CurrentAnimation() == "dead") {
                state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
                allocations += static_cast<double>(counter.Count());
                ++frames;
                break;
            }
        }
    }
    state.counters["allocs/frame"] = frames ? allocations / static_cast<double>(frames) : 0;
    state.counters["events"] = static_cast<double>(frames);
}

BENCHMARK(EmptyFrame);
BENCHMARK(FullBoardDirect)->Name("FullBoard");
BENCHMARK(FullBoardThroughHubs);
BENCHMARK(CatchAndCarry)->UseManualTime()->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
