#pragma once
// What the board, its pieces and the unit panel read and write of the rest of the match: the game
// status manager's shared state (pieces by unit key, places by name, the turn, the line-ups, the
// selection, the allowed moves, the user's seat), the job catalogue's skeletons and thumbnails
// and the sound manager.
// Those live in the game layer, which stands above the board and so cannot be included from here;
// the game layer implements this interface and announces it to the runtime, and the board finds
// it through GameStatus(), the one place that knows where it comes from.
//
//   if (auto* status = yut::GameStatus()) {
//       status->selectedUnit().SetValue(std::nullopt);
//       if (auto** piece = status->players().Find(yut::UnitKey(2, 1))) (*piece)->Die();
//   }
//
//   class StatusLink : public engine::Component, public yut::IBoardStatus {   // in the game layer
//       void Awake() override { yut::AnnounceGameStatus(*this, *this); }
//   };
//
// Everything here runs on the main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/collections/OrderedMap.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Ref.hpp"
#include "engine/reactive/ReactiveProperty.hpp"
#include "engine/render/Sprite.hpp"
#include "network/wire/GameRecords.hpp"

namespace engine {
class Component;
class Object;
class SkeletonData;
}  // namespace engine

namespace yut {

class CharacterPlayer;

// Pieces by unit key ("2_1"), in the order they were added.
using PlayerMap = Kestrane::Common::OrderedMap<std::string, engine::Ref<CharacterPlayer>>;
// Place objects by name (the place number in decimal).
using PlaceMap = Kestrane::Common::OrderedMap<std::string, engine::Ref<engine::Object>>;
using GameStartList = std::shared_ptr<std::vector<NewYear2020GameStartData>>;
using MoveInfoList = std::shared_ptr<std::vector<NewYear2020MoveInfoData>>;

// A job's pictures for the skill banner.
struct JobBannerArt {
    std::string name;                               // the job's asset name ("witch")
    engine::SpritePtr originalCharacterImage;       // the full-size art
    std::vector<engine::SpritePtr> skillNameImage;  // the skill's name lettered, by language: ko, en, ar, ja
};

class IBoardStatus {
public:
    virtual ~IBoardStatus() = default;

    // ---- the game status manager's state
    virtual PlayerMap& players() = 0;
    virtual const PlaceMap& placeMap() = 0;
    // Game index whose turn it is; -1 before the first turn.
    virtual engine::ReactiveProperty<int>& currentTurn() = 0;
    // The line-ups in game-index order; none before the game starts.
    virtual engine::ReactiveProperty<GameStartList>& newYear2020GameStartDatas() = 0;
    // The user's selected unit index; none when nothing is selected.
    virtual engine::ReactiveProperty<std::optional<int>>& selectedUnit() = 0;
    virtual engine::ReactiveProperty<std::optional<int>>& currentPosition() = 0;
    // The moves the current throw allows the user's side; none when absent.
    virtual const MoveInfoList& availablePath() = 0;
    // The user's unit buttons by unit index (entries may be missing).
    virtual const std::vector<engine::Ref<engine::Object>>& unitUIs() = 0;
    // The user's member record, or nullptr before the room is known.
    virtual const UserRoomMemberData* MyMemberData() = 0;
    virtual bool IsMyTurn() = 0;

    // ---- the data manager's job catalogue: the skeleton of a job code, and its thumbnails by
    // game index; nullptr outside the catalogue
    virtual std::shared_ptr<const engine::SkeletonData> JobSkeletonData(int jobCode) = 0;
    virtual const std::vector<engine::SpritePtr>* JobThumbnails(int jobCode) = 0;
    virtual const JobBannerArt* JobBanner(int jobCode) = 0;
    // ---- the profile panels: how many show seat `gameIndex`, and the team of the last of them
    virtual int PanelTeam(int gameIndex, Team& team) = 0;
    // ---- the sound manager: a one-shot effect (silent while sound effects are off)
    virtual void PlaySound(const engine::AudioClipPtr& clip) = 0;
};

// The match's status as the running runtime knows it, or nullptr when none was announced.
IBoardStatus* GameStatus();

// Makes `status` the running runtime's game status until `owner` is destroyed (a later
// announcement replaces it).
void AnnounceGameStatus(IBoardStatus& status, engine::Component& owner);

}  // namespace yut
