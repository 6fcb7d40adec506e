#pragma once
// The match the board's tests and benchmark play: the module's real MatchState, seated and lined
// up by the test, fed by the observer hubs' messages the way the game layer's status manager
// feeds it, with the board's objects (places, the user's unit buttons, the piece template), job
// pictures named for tests and a sound manager whose one-shots are recorded.
//
//   auto* match = object.AddComponent<support::BoardMatch>();
//   match->board = board;                   // before the first frame
//   match->SeatUser(0);                     // the user plays seat 0
//   match->SetLineUps({{0, 1}, {2, 3}, {0, 1}, {2, 3}});   // job codes by seat and unit
//
// It registers with the hubs when it wakes, so the state takes every message before the pieces.
#include <memory>
#include <string>
#include <vector>

#include "board/BoardObjects.hpp"
#include "board/CharacterPlayer.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Component.hpp"
#include "match/MatchState.hpp"
#include "network/IDataObserver.hpp"

namespace yut {
class BoardController;
}

namespace support {

using Int64List = std::vector<Kestrane::Network::Int64ResponseData>;
using UnitVector = std::vector<yut::NewYear2020UnitData>;
using MoveInfoVector = std::vector<yut::NewYear2020MoveInfoData>;

class BoardMatch : public engine::Component,
                   public Kestrane::Network::IDataObserver<yut::NewYear2020MoveData>,
                   public Kestrane::Network::IDataObserver<Int64List>,
                   public Kestrane::Network::IDataObserver<UnitVector>,
                   public Kestrane::Network::IDataObserver<yut::NewYear2020UnitData>,
                   public Kestrane::Network::IDataObserver<yut::EventStateData>,
                   public Kestrane::Network::IDataObserver<MoveInfoVector> {
public:
    // Set before the first frame.
    yut::BoardController* board = nullptr;
    std::vector<engine::Ref<engine::Object>> buttons;  // the user's unit buttons

    yut::MatchState& state() const;
    yut::BoardObjects& objects() const;

    // The user sits in `seat` of a room of four.
    void SeatUser(int seat);
    void LeaveRoom();
    // Job codes by seat, then unit; a unit listed as -1 is a frog (job 0 with the frog code).
    void SetLineUps(const std::vector<std::vector<int>>& jobs);
    yut::CharacterPlayer* Piece(int player, int unit) const;
    // The clips played one-shot so far, by name, in order.
    std::vector<std::string> Sounds() const;
    void ClearSounds();

    void OnMessageReceieved(int code, std::shared_ptr<yut::NewYear2020MoveData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<Int64List> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<UnitVector> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<yut::NewYear2020UnitData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<yut::EventStateData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<MoveInfoVector> data) override;

    void Awake() override;
    void Start() override;

private:
    std::shared_ptr<engine::RecordingAudioOutput> audio_ = std::make_shared<engine::RecordingAudioOutput>();
};

}  // namespace support
