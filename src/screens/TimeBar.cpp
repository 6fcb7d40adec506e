#include "screens/TimeBar.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "network/DataNotificationManager.hpp"
#include "wire/GameEnums.hpp"

namespace yut {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::QuillmoorResponseCode;

void TimeBar::Start() {
    Observe(DataNotificationManager<EventStateData>::GetInstance(),
            QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE, this)
        .AddTo(*this);
}

void TimeBar::OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) {
    if (code != CodeValue(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE) || !data) return;
    if (!GameState::IsTimed(data->state)) return;
    if (data->turnData.turnIndex != gameIndex) {
        SetAlpha(0);
        return;
    }
    maxTime = data->duration;
    time = data->duration;
    SetAlpha(1);
}

void TimeBar::Update() {
    if (time <= 0 || maxTime <= 0) return;
    // Whole milliseconds, worked out in single precision as the bar has always counted them.
    const auto elapsed = static_cast<std::int64_t>(static_cast<float>(engine::Time::deltaTime()) * 1000.0f);
    time = std::max<std::int64_t>(time - elapsed, 0);
    if (bar) bar->fillAmount = static_cast<float>(time) / static_cast<float>(maxTime);
}

void TimeBar::SetAlpha(float alpha) {
    if (canvasGroup) canvasGroup->alpha = alpha;
}

}  // namespace yut
