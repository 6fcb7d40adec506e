#pragma once
// The game status as the board's tests and benchmark need it: a scene component that stands in
// for the game layer (the status manager, the job catalogue, the sound manager) behind the
// board's IBoardStatus, and plays the status manager's part of the messages that make and feed
// pieces: the first move or teleport of a unit creates its piece from the piece template, catches
// wait in `catchList` until their catcher has a piece and are handed to it every frame, state
// messages set whose turn it is and clear the user's selection outside the user's turn, move
// information is kept when it concerns the user's side.
//
//   auto* status = object.AddComponent<support::FakeGameStatus>();
//   status->board = board;                  // before the first frame
//   status->SeatUser(0);                    // the user plays seat 0
//   status->SetLineUps({{0, 1}, {2, 3}, {0, 1}, {2, 3}});   // job codes by seat and unit
//
// It registers with the hubs when it wakes, so it hears every message before the pieces do.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardStatus.hpp"
#include "board/CharacterPlayer.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"
#include "network/IDataObserver.hpp"

namespace yut {
class BoardController;
}

namespace support {

using Int64List = yut::Int64List;
using UnitVector = std::vector<yut::NewYear2020UnitData>;
using MoveInfoVector = std::vector<yut::NewYear2020MoveInfoData>;

class FakeGameStatus : public engine::Component,
                       public yut::IBoardStatus,
                       public Kestrane::Network::IDataObserver<yut::NewYear2020MoveData>,
                       public Kestrane::Network::IDataObserver<Int64List>,
                       public Kestrane::Network::IDataObserver<UnitVector>,
                       public Kestrane::Network::IDataObserver<yut::EventStateData>,
                       public Kestrane::Network::IDataObserver<MoveInfoVector> {
public:
    // Set before the first frame.
    yut::BoardController* board = nullptr;
    engine::Template playerTemplate;
    std::vector<engine::Ref<engine::Object>> buttons;  // the user's unit buttons

    std::vector<yut::UnitList> catchList;
    std::vector<std::string> sounds;  // names of the clips played, in order
    bool recordSounds = true;

    // The user sits in `seat` of a room of four.
    void SeatUser(int seat);
    void LeaveRoom() { member_.reset(); }
    // Job codes by seat, then unit; a unit listed as -1 is a frog (job 0 with the frog code).
    void SetLineUps(const std::vector<std::vector<int>>& jobs);
    yut::CharacterPlayer* Piece(int player, int unit);

    // ---- IBoardStatus
    yut::PlayerMap& players() override { return players_; }
    const yut::PlaceMap& placeMap() override { return placeMap_; }
    engine::ReactiveProperty<int>& currentTurn() override { return currentTurn_; }
    engine::ReactiveProperty<yut::GameStartList>& newYear2020GameStartDatas() override { return lineUps_; }
    engine::ReactiveProperty<std::optional<int>>& selectedUnit() override { return selectedUnit_; }
    engine::ReactiveProperty<std::optional<int>>& currentPosition() override { return currentPosition_; }
    const yut::MoveInfoList& availablePath() override { return availablePath_; }
    const std::vector<engine::Ref<engine::Object>>& unitUIs() override { return buttons; }
    const yut::UserRoomMemberData* MyMemberData() override { return member_ ? &*member_ : nullptr; }
    bool IsMyTurn() override { return member_ && currentTurn_.Value() == member_->gameIndex; }
    std::shared_ptr<const engine::SkeletonData> JobSkeletonData(int jobCode) override;
    // Four thumbnails a job, each a sprite named "job<code>_seat<index>".
    const std::vector<engine::SpritePtr>* JobThumbnails(int jobCode) override;
    // Banner art a job: sprites named "job<code>_original" and "job<code>_name_<language>".
    const yut::JobBannerArt* JobBanner(int jobCode) override;
    // One panel for each seat of the room, of the seat's team.
    int PanelTeam(int gameIndex, yut::Team& team) override;
    void PlaySound(const engine::AudioClipPtr& clip) override;

    // ---- messages
    void OnMessageReceieved(int code, std::shared_ptr<yut::NewYear2020MoveData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<Int64List> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<UnitVector> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<yut::EventStateData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<MoveInfoVector> data) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    yut::CharacterPlayer* Create(int player, int unit);

    yut::PlayerMap players_;
    yut::PlaceMap placeMap_;
    engine::ReactiveProperty<int> currentTurn_{-1};
    std::map<int, std::vector<engine::SpritePtr>> thumbnails_;
    std::map<int, yut::JobBannerArt> banners_;
    engine::ReactiveProperty<yut::GameStartList> lineUps_;
    engine::ReactiveProperty<std::optional<int>> selectedUnit_;
    engine::ReactiveProperty<std::optional<int>> currentPosition_;
    yut::MoveInfoList availablePath_;
    std::optional<yut::UserRoomMemberData> member_;
};

}  // namespace support
