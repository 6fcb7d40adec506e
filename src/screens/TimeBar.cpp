/*
 * Counts a turn's time limit down on screen. A state message sets both the limit and the time
 * left; after that Update takes each frame's elapsed time off and redraws through ShowTimeLeft.
 * Start comes first: it keeps the scene's own colours, which are put back outside the warning, and
 * subscribes to the messages.
 */
#include "screens/TimeBar.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "network/DataNotificationManager.hpp"
#include "wire/GameEnums.hpp"

namespace yut {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::QuillmoorResponseCode;

std::string TimeBar::SecondsLeft(std::int64_t milliseconds) {
    const std::int64_t left = std::max<std::int64_t>(milliseconds, 0);
    // Adding 999 before the integer division rounds up: 9001 gives 10000 / 1000 = 10, while 0
    // gives 999 / 1000 = 0.
    return std::to_string((left + 999) / 1000);
}

void TimeBar::Start() {
    if (bar) barColor_ = bar->color;
    if (secondsText) textColor_ = secondsText->color;
    coloursKept_ = true;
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
    ShowTimeLeft();
}

void TimeBar::Update() {
    // The frame that reaches 0 has already drawn the empty bar and "0", so later frames have
    // nothing to do; a zero maxTime must not reach the division.
    if (time <= 0 || maxTime <= 0) return;
    // Whole milliseconds, worked out in single precision as the bar has always counted them.
    const auto elapsed = static_cast<std::int64_t>(static_cast<float>(engine::Time::deltaTime()) * 1000.0f);
    time = std::max<std::int64_t>(time - elapsed, 0);
    if (bar) bar->fillAmount = static_cast<float>(time) / static_cast<float>(maxTime);
    ShowTimeLeft();
}

void TimeBar::ShowTimeLeft() {
    // A draw before Start would paint with the white defaults, and Start would then keep those as
    // the scene's colours.
    if (!coloursKept_) return;
    const bool warning = maxTime > 0 && time <= kWarningMilliseconds;
    if (bar) bar->color = warning ? warningColor : barColor_;
    if (!secondsText) return;
    secondsText->SetText(SecondsLeft(time));
    secondsText->color = warning ? warningColor : textColor_;
    // A beat at the start of each of the last seconds: large, then back to size within 0.3 s.
    const float intoSecond = static_cast<float>((1000 - time % 1000) % 1000) / 1000.0f;
    // With 2900 ms left, intoSecond is 0.1 and the beat 0.35 * (1 - 0.1 / 0.3), about 0.23; at
    // exactly 3000 it is the full 0.35.
    const float beat = warning && time > 0 ? 0.35f * std::max(0.0f, 1.0f - intoSecond / 0.3f) : 0.0f;
    secondsText->gameObject().transform().SetLocalScale(glm::vec3(1.0f + beat, 1.0f + beat, 1.0f));
}

void TimeBar::SetAlpha(float alpha) {
    if (canvasGroup) canvasGroup->alpha = alpha;
}

}  // namespace yut
