#include "board/Place.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "board/TapPick.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/log/Log.hpp"
#include "match/MatchState.hpp"
#include "network/SocketManager.hpp"

namespace yut {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void Place::SetSelectable(bool option) {
    if (effect && !isExist) {
        // Back to the highlight's own size before it goes, or before a new pulse starts.
        if (pulseBase_) effect->transform().SetLocalScale(*pulseBase_);
        pulseBase_ = option ? std::optional<glm::vec3>(effect->transform().localScale()) : std::nullopt;
        pulseTime_ = 0;
    }
    selectable_ = option;
    if (isExist) {
        gameObject().SetActive(option);
    } else if (effect) {
        effect->SetActive(option);
    }
}

void Place::SetSelectable(bool option, int /*result*/) { SetSelectable(option); }

void Place::UserEnter(CharacterPlayer* player) { players.push_back(player); }

void Place::UserExit(CharacterPlayer* player) {
    const auto it = std::find(players.begin(), players.end(), player);
    if (it != players.end()) players.erase(it);
}

void Place::OnClick() {
    if (!selectable_) return;
    const std::optional<int> unit = engine::Service<MatchState>().selectedUnit.Value();
    if (!unit) return;
    auto* socket = Kestrane::Network::SocketManager::Instance();
    if (!socket) return;
    const auto error = socket->Request(Kestrane::Network::QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION,
                                       {"1", std::to_string(*unit), std::to_string(position)});
    if (error)
        engine::Log::Warning("Place {}: the move of unit {} could not be sent ({})", position, *unit, error.message());
}

bool Place::AutoBinding() {
    const std::string& name = gameObject().name;
    int32_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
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
        effect->transform().SetLocalScale(*pulseBase_ * static_cast<float>(1.0 + kPulseDepth * wave));
    }
    const TapPick::Result& tap = TapPick::ThisFrame();
    if (tap.began && tap.hit && tap.hit->name == gameObject().name) OnClick();
}

}  // namespace yut
