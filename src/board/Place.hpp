#pragma once
// One station of the board, on the place object whose name is its number ("40"). It keeps the
// pieces standing on it, in arrival order, and shows its highlight (the object's first child)
// while it is lit, pulsing in size: lit places are the destinations the server allows the selected unit, and a
// tap on one asks the server to move the unit there. The exit marker is a place too (`isExist`):
// not a station, only shown, whole, while it is lit.
//
//   place->SetSelectable(true);          // highlight on, tappable
//   place->UserEnter(piece);             // a piece arrived
//
// Taps are checked every frame against the main camera's ray (TapPick): a touch that begins on
// the place's collider calls OnClick once.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "match/MatchState.hpp"

namespace yut {

class CharacterPlayer;

class Place : public engine::Component {
public:
    static constexpr double kPulsePeriod = 0.8;  // seconds of one swell and shrink of a lit highlight
    static constexpr double kPulseDepth = 0.15;  // its size swings by this fraction either way

    // Layout fields.
    int32_t position = 0;
    Place* next = nullptr;
    Place* side = nullptr;
    std::vector<CharacterPlayer*> players;
    engine::Object* effect = nullptr;
    bool isExist = false;

    bool selectable() const { return selectable_; }
    // The throw result whose tile stands beside the lit place; none when none does.
    std::optional<int> shownResult() const { return shownResult_; }
    void SetSelectable(bool option);
    // Lit, with the tile of the throw result a move here uses standing beside the station.
    void SetSelectable(bool option, int result);

    void UserEnter(CharacterPlayer* player);
    void UserExit(CharacterPlayer* player);

    // Asks the server to move the selected unit here, when the place is lit and a unit selected.
    void OnClick();

    // The layout step: the number from the object's name, the highlight from its first child.
    // Returns false (and logs why) when the name is not a number.
    bool AutoBinding();

    void Start() override;
    void Update() override;

private:
    engine::Object& ResultTile();

    bool selectable_ = false;
    std::optional<glm::vec3> pulseBase_;  // the highlight's own size while it pulses
    double pulseTime_ = 0;
    engine::Ref<engine::Object> resultTile_;  // made when first shown
    std::optional<int> shownResult_;
};

}  // namespace yut
