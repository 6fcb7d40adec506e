#pragma once
// The result screen: a win or lose look for the user, one row per player (winners first, each
// group by catch score, highest first, ties in list order) and a confirm button that shows the
// loading panel and asks the host to finish the activity.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Sprite.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Button;
class Image;
class Object;
}  // namespace engine

namespace yut {

class ResultCell;

class ResultUI : public engine::Component {
public:
    engine::SpritePtr loseBackground;       // the win look is the background's sprite as laid out
    engine::Ref<engine::Object> winResult;  // shown as laid out
    engine::Ref<engine::Object> loseResult;
    std::vector<engine::Ref<ResultCell>> resultCells;  // top first, one per player
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Image> background;  // the image of the first child, found when created

    // `results` in game-index order, one entry per player.
    void SetGameResult(const std::vector<EventEndData>& results);

    // The entries in row order: winners, then the others, each by catch score, highest first.
    static std::vector<EventEndData> RowOrder(const std::vector<EventEndData>& results);

protected:
    void Awake() override;
    void Start() override;

private:
    void Confirm();

    engine::SpritePtr winBackground_;
};

}  // namespace yut
