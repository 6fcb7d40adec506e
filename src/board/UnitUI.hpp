#pragma once
// One entry of the user's unit panel: a unit of the user that is not on the board. On the user's
// turn the entry glows and offers its unit for a move; tapped, it selects the unit (the board then
// lights the unit's places), and the selected entry shows its cancel marker instead. Outside the
// user's turn every marker and the glow are off. The status manager shows and hides the entry
// object itself (hidden while the unit's piece is on the board).
//
//   entry->unitIndex = 1;                     // layout
//   button->onClick.Add([entry] { entry->OnClickSelectedUnit(); });
//
// A Button on the entry's own object is wired to OnClickSelectedUnit when the entry starts.
//
// The thumbnail is the unit's job in the user's seat colour, the frog's once the unit is cursed,
// and the job's again when the server sends the unit back as itself.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/render/Sprite.hpp"
#include "network/IDataObserver.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Image;
class Object;
class TweenAnimation;
}  // namespace engine

namespace yut {

class UnitUI : public engine::Component, public Kestrane::Network::IDataObserver<NewYear2020UnitData> {
public:
    bool selectable = true;
    // Layout fields.
    int32_t unitIndex = 0;
    engine::Object* selectUI = nullptr;
    engine::TweenAnimation* overlay = nullptr;
    engine::Object* cancelable = nullptr;
    engine::Image* image = nullptr;
    engine::SpritePtr cowFrogImage;
    engine::SpritePtr ratFrogImage;

    void InitUI(const std::shared_ptr<std::vector<NewYear2020GameStartData>>& data);
    void SetEnable(bool option);
    void OnReady();
    void OnClickSelectedUnit();
    void OnUnitSelectChanged();

    void OnMessageReceieved(int code, std::shared_ptr<NewYear2020UnitData> data) override;

    void Start() override;

private:
    // The job's thumbnail for the user's seat; nullptr (logged) when the catalogue has none.
    engine::SpritePtr SeatThumbnail(int jobCode, int seat, int code);
};

}  // namespace yut
