#pragma once
// The game layer as the board sees it (yut::IBoardStatus): the status manager's shared state, the
// job catalogue's skeletons and the sound manager, on the status manager's object of the game
// scene. The board cannot include this layer; it finds the link through yut::GameStatus() once
// the link has woken.
//
//   statusObject.AddComponent<yut::NewYearGameStatusManager>();
//   statusObject.AddComponent<yut::BoardStatusLink>();
//
// Each skeleton file of the catalogue is read once and shared by every piece that wears it.
#include <map>
#include <memory>
#include <string>

#include "board/BoardStatus.hpp"
#include "engine/core/Component.hpp"

namespace yut {

class NewYearGameStatusManager;

class BoardStatusLink : public engine::Component, public IBoardStatus {
public:
    PlayerMap& players() override;
    const PlaceMap& placeMap() override;
    engine::ReactiveProperty<int>& currentTurn() override;
    engine::ReactiveProperty<GameStartList>& newYear2020GameStartDatas() override;
    engine::ReactiveProperty<std::optional<int>>& selectedUnit() override;
    engine::ReactiveProperty<std::optional<int>>& currentPosition() override;
    const MoveInfoList& availablePath() override;
    const std::vector<engine::Ref<engine::Object>>& unitUIs() override;
    const UserRoomMemberData* MyMemberData() override;
    bool IsMyTurn() override;
    std::shared_ptr<const engine::SkeletonData> JobSkeletonData(int jobCode) override;
    const std::vector<engine::SpritePtr>* JobThumbnails(int jobCode) override;
    const JobBannerArt* JobBanner(int jobCode) override;
    int PanelTeam(int gameIndex, Team& team) override;
    void PlaySound(const engine::AudioClipPtr& clip) override;

    void Awake() override;

private:
    // The status manager: the one on this object, else the scene's.
    NewYearGameStatusManager* Status();

    struct Empty {
        PlayerMap players;
        PlaceMap placeMap;
        engine::ReactiveProperty<int> currentTurn{-1};
        engine::ReactiveProperty<GameStartList> newYear2020GameStartDatas;
        engine::ReactiveProperty<std::optional<int>> selectedUnit;
        engine::ReactiveProperty<std::optional<int>> currentPosition;
        MoveInfoList availablePath;
        std::vector<engine::Ref<engine::Object>> unitUIs;
    };

    engine::Ref<NewYearGameStatusManager> status_;
    Empty none_;
    std::map<std::string, std::shared_ptr<const engine::SkeletonData>> skeletons_;  // by file
    std::map<int, std::vector<engine::SpritePtr>> thumbnails_;                      // by job code
    std::map<int, JobBannerArt> banners_;                                           // by job code
};

}  // namespace yut
