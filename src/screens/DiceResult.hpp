#pragma once
// The row of throw-result tiles on a player's panel: during that player's turn it lists the
// results of each of the player's throws since the turn began, oldest first (a NAK is never
// listed, a BACK_DO is), and a result leaves the row once one of the player's moves spends it
// (match/SpentResult.hpp); the first timed phase of another player hides and empties it.
//
// Tile pictures are the sprites "DiceText/" + the current language's text of the term
// "윷놀이/dice_result_box_<result>_image" (result in lower case: back_do, do, gae, geol, yut, mo).
// Results beyond the last tile stay in `results` unseen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/reactive/ReactiveCollection.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace yut {

class DiceResult : public engine::Component,
                   public Kestrane::Network::IDataObserver<EventStateData>,
                   public Kestrane::Network::IDataObserver<std::vector<Kestrane::Network::Int64ResponseData>>,
                   public Kestrane::Network::IDataObserver<NewYear2020MoveData> {
public:
    int gameIndex = -1;                             // set by the panel
    std::vector<engine::Ref<engine::Image>> slots;  // editor: the tiles in display order
    engine::ReactiveCollection<int> results;        // YutResult values of this turn
    engine::Ref<engine::CanvasGroup> canvasGroup;   // on this object, found when created

    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<Kestrane::Network::Int64ResponseData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<NewYear2020MoveData> data) override;

    // "back_do", "nak", "do", ... for a YutResult value; nullopt for any other number.
    static std::optional<std::string> ResultName(int result);
    // The localization term of a result's tile.
    static std::string TileTerm(const std::string& resultName);

protected:
    void Awake() override;
    void Start() override;

private:
    void HideSlots();
    void ShowTile(int index, int result);
    void SetAlpha(float alpha);
};

}  // namespace yut
