/*
 * Lights a station as a destination, stands the throw result's tile beside it and sends the move
 * when the lit place is tapped. Both forms of SetSelectable first undo what an earlier call left;
 * the one with a result then adds the tile. Update runs the pulse and looks for taps on lit and
 * unlit places alike, leaving OnClick to decide whether a tap counts. AutoBinding supplies the
 * number that OnClick sends and the highlight that the pulse scales.
 */
#include "board/Place.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "board/TapPick.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Billboard.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/resources/Resources.hpp"
#include "match/MatchState.hpp"
#include "network/SocketManager.hpp"
#include "screens/DiceResult.hpp"

namespace yut {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr float kTileWidth = 0.9f;  // of the station's width
constexpr int kTileOrder = 9;       // over the highlights (7) and the pieces' markers (8)
}  // namespace

void Place::SetSelectable(bool option) {
    if (effect && !isExist) {
        // Back to the highlight's own size before it goes, or before a new pulse starts.
        if (pulseBase_) effect->transform().SetLocalScale(*pulseBase_);
        // Read after the size is restored: relit at the top of a swing, a highlight of size 1
        // would otherwise take 1.15 as its own size and swell to about 1.32.
        pulseBase_ = option ? std::optional<glm::vec3>(effect->transform().localScale()) : std::nullopt;
        pulseTime_ = 0;
    }
    selectable_ = option;
    shownResult_.reset();
    if (resultTile_) resultTile_->SetActive(false);
    // The exit marker is switched as a whole object and gets no pulse, since pulseBase_ is not set
    // for it.
    if (isExist) {
        gameObject().SetActive(option);
    } else if (effect) {
        effect->SetActive(option);
    }
}

void Place::SetSelectable(bool option, int result) {
    SetSelectable(option);
    if (isExist || !option) return;
    const auto name = DiceResult::ResultName(result);
    // A result without a name leaves the place lit and tappable, just without a tile.
    if (!name) return;
    shownResult_ = result;
    engine::Object& object = ResultTile();
    auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    const std::string term = DiceResult::TileTerm(*name);
    renderer->sprite =
        engine::Resources::Load<engine::Sprite>("DiceText/" + engine::Localization::GetTranslation(term));
    if (const engine::SpritePtr& tile = renderer->sprite) {
        // As wide as the station, standing just beyond it.
        const auto* station = gameObject().GetComponent<engine::SpriteRenderer>();
        const glm::vec2 stationSize = station && station->sprite ? station->sprite->size() : glm::vec2(1.0f);
        // For a station 2 wide and 1 high and a tile 4 by 2, the scale is 0.9 * 2 / 4 = 0.45. The
        // tile is then 0.9 high and its centre sits at 0.95, so with centred pictures its lower
        // edge meets the station's top at 0.5. The lower bound on the width prevents a division by
        // zero.
        const float scale = kTileWidth * stationSize.x / std::max(tile->size().x, 1e-3f);
        object.transform().SetLocalScale(glm::vec3(scale));
        object.transform().SetLocalPosition({0.0f, 0.5f * (stationSize.y + tile->size().y * scale), 0.0f});
    }
    object.SetActive(true);
}

engine::Object& Place::ResultTile() {
    if (!resultTile_) {
        engine::Object& object = runtime().CreateObject("ResultTile", &gameObject());
        object.AddComponent<engine::SpriteRenderer>()->sortingOrder = kTileOrder;
        object.AddComponent<engine::Billboard>();
        resultTile_ = &object;
    }
    return *resultTile_;
}

void Place::UserEnter(CharacterPlayer* player) { players.push_back(player); }

void Place::UserExit(CharacterPlayer* player) {
    const auto it = std::find(players.begin(), players.end(), player);
    // Erasing in place keeps the others in arrival order; a piece that is not here is ignored.
    if (it != players.end()) players.erase(it);
}

void Place::OnClick() {
    if (!selectable_) return;
    const std::optional<int> unit = engine::Service<MatchState>().selectedUnit.Value();
    if (!unit) return;
    auto* socket = Kestrane::Network::SocketManager::Instance();
    if (!socket) return;
    // Only the request is sent: the place stays lit, even on an error, until SetSelectable is
    // called.
    const auto error = socket->Request(Kestrane::Network::QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION,
                                       {"1", std::to_string(*unit), std::to_string(position)});
    if (error)
        engine::Log::Warning("Place {}: the move of unit {} could not be sent ({})", position, *unit, error.message());
}

bool Place::AutoBinding() {
    const std::string& name = gameObject().name;
    int32_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name must be digits with an optional minus: "40a" stops early, and an empty or too
    // large number gives an error. The position changes only after this check.
    if (error != std::errc() || end != name.data() + name.size()) {
        engine::Log::Error("Place \"{}\": the object's name is not a place number", name);
        return false;
    }
    position = number;
    effect = gameObject().childCount() > 0 ? gameObject().GetChild(0) : nullptr;
    return true;
}

void Place::Start() { players.clear(); }

void Place::Update() {
    if (selectable_ && effect && pulseBase_) {
        pulseTime_ += engine::Time::deltaTime();
        const double wave = std::sin(2.0 * kPi * pulseTime_ / kPulsePeriod);
        // Scales the kept base, not the current size, so the swings don't add up: the factor is
        // 1.15 at 0.2 seconds, 1 at 0.4 and 0.85 at 0.6.
        effect->transform().SetLocalScale(*pulseBase_ * static_cast<float>(1.0 + kPulseDepth * wave));
    }
    const TapPick::Result& tap = TapPick::ThisFrame();
    // The hit is matched by object name, so place names must be unique on the board.
    if (tap.began && tap.hit && tap.hit->name == gameObject().name) OnClick();
}

}  // namespace yut
