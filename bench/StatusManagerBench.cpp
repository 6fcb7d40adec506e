// Cost of the game status manager on a full board, next to the same board without it in the same
// run (these machines are noisy: compare the rows, not absolute figures). The board is what a
// late match holds: 30 places, 16 pieces each watching the turn and the selection, the room of four,
// allowed moves and two catches waiting for their catcher.
//   EmptyFrame     one frame of the board without the manager (idle components in its place)
//   StatusFrame    one frame of the board with the manager holding the match's state
//   PhaseMessage   one phase message (30102) through the hub, the turn passing to the next seat:
//                  the manager and its 16 subscribed pieces react
//   MoveMessage    one allowed-moves message (30145) through the hub, kept by the partner rule
// Frames report their heap allocations per steady frame (goal 0); messages theirs per message.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SessionManager.hpp"
#include "support/AllocationCounter.hpp"

namespace {

using yut::NewYearGameStatusManager;

constexpr double kFrame = 1.0 / 60;
constexpr int kPlaces = 30;
constexpr int kPieces = 16;
constexpr int kMoveInfo = 30145;
constexpr int kEventState = 30102;
constexpr int64_t kUser = 7;

// A piece's share of the state: it follows the turn and the selection (on the board without the
// manager it is there and idle, so both boards walk the same components).
class PieceWatch : public engine::Component {
public:
    bool watch = true;
    int changes = 0;
    void Start() override {
        if (!watch) return;
        auto* status = NewYearGameStatusManager::Instance();
        status->currentTurn.Subscribe([this](int) { ++changes; }).AddTo(*this);
        status->selectedUnit.Subscribe([this](const std::optional<int>&) { ++changes; }).AddTo(*this);
    }
};

std::shared_ptr<yut::UserRoomDetailData> Room() {
    auto room = std::make_shared<yut::UserRoomDetailData>();
    room->myIndex = 1;
    for (int seat = 0; seat < 4; ++seat) {
        yut::UserRoomMemberData member;
        member.gameIndex = seat;
        member.userId = seat == 1 ? kUser : 100 + seat;
        room->userList.push_back(member);
    }
    return room;
}

std::shared_ptr<std::vector<yut::NewYear2020UnitData>> Catch(int catcher, int caught) {
    auto units = std::make_shared<std::vector<yut::NewYear2020UnitData>>(2);
    (*units)[0].playerIndex = catcher;
    (*units)[1].playerIndex = caught;
    return units;
}

struct Board {
    explicit Board(bool withStatus) {
        auto& places = runtime.CreateObject("Places");
        std::vector<engine::Ref<engine::Object>> placeObjects;
        for (int i = 0; i < kPlaces; ++i) placeObjects.push_back(&runtime.CreateObject(std::to_string(i), &places));
        if (withStatus) {
            auto& network = runtime.CreateObject("Network");
            auto* session = network.AddComponent<Kestrane::Network::SessionManager>();
            session->Session = std::make_shared<Kestrane::Network::QuillmoorLoginData>();
            session->Session->id = kUser;
            status = runtime.CreateObject("GameStatus").AddComponent<NewYearGameStatusManager>();
            status->places = placeObjects;
        }
        runtime.Step(kFrame);
        if (withStatus) {
            status->roomDetailData = Room();
            for (int seat = 0; seat < 4; ++seat) {
                for (int unit = 0; unit < 4; ++unit) status->players[yut::UnitKey(seat, unit)] = {};
            }
            status->availablePath = std::make_shared<std::vector<yut::NewYear2020MoveInfoData>>(
                std::vector<yut::NewYear2020MoveInfoData>{{1, 0, {1, 2, 3}}, {3, 2, {20, 21}}});
            status->catchList.push_back(Catch(0, 1));
            status->catchList.push_back(Catch(2, 3));
        } else {
            // The same number of components as the other board: the two services stand idle.
            runtime.CreateObject("Network").AddComponent<PieceWatch>()->watch = false;
            runtime.CreateObject("GameStatus").AddComponent<PieceWatch>()->watch = false;
        }
        for (int i = 0; i < kPieces; ++i) runtime.CreateObject("Piece").AddComponent<PieceWatch>()->watch = withStatus;
        for (int warm = 0; warm < 10; ++warm) runtime.Step(kFrame);
    }

    engine::Runtime runtime;
    NewYearGameStatusManager* status = nullptr;
};

void RunFrames(benchmark::State& state, Board& board) {
    std::size_t allocations = 0;
    for (auto _ : state) {
        support::AllocationCounter counter;
        board.runtime.Step(kFrame);
        allocations += counter.Count();
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void EmptyFrame(benchmark::State& state) {
    Board board(false);
    RunFrames(state, board);
}

void StatusFrame(benchmark::State& state) {
    Board board(true);
    RunFrames(state, board);
}

template <class T>
void RunMessages(benchmark::State& state, int code, const std::vector<std::shared_ptr<T>>& payloads) {
    Board board(true);
    auto& hub = Kestrane::Network::DataNotificationManager<T>::GetInstance();
    std::size_t allocations = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        support::AllocationCounter counter;
        hub.Notify(code, payloads[next]);
        allocations += counter.Count();
        next = (next + 1) % payloads.size();
    }
    benchmark::DoNotOptimize(board.status->currentTurn.Value());
    state.counters["allocs/msg"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void PhaseMessage(benchmark::State& state) {
    std::vector<std::shared_ptr<yut::EventStateData>> phases;
    for (int seat = 0; seat < 4; ++seat) {
        auto phase = std::make_shared<yut::EventStateData>();
        phase->state = 300;
        phase->turnData.turnIndex = seat;
        phases.push_back(phase);
    }
    RunMessages(state, kEventState, phases);
}

void MoveMessage(benchmark::State& state) {
    auto moves = std::make_shared<std::vector<yut::NewYear2020MoveInfoData>>(
        std::vector<yut::NewYear2020MoveInfoData>{{0, 0, {5}}, {3, 1, {6, 7}}});
    RunMessages(state, kMoveInfo, std::vector{moves});
}

BENCHMARK(EmptyFrame);
BENCHMARK(StatusFrame);
BENCHMARK(PhaseMessage);
BENCHMARK(MoveMessage);

}  // namespace

BENCHMARK_MAIN();
