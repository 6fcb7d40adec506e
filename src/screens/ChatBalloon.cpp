/*
 * Runs the balloon's life from enable to deactivation: OnEnable sets the colour and starts the
 * hide timer, and Hide fades out and switches the object off. The time field carries the state
 * between them, staying non-zero until the fade-out has finished.
 */
#include "screens/ChatBalloon.hpp"

#include "base/text/ShownText.hpp"
#include "engine/core/Object.hpp"
#include "engine/reactive/Observable.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace yut {

namespace {
constexpr glm::vec4 kOpaque{1, 1, 1, 1};
}

void ChatBalloon::Awake() {
    image = gameObject().GetComponent<engine::Image>();
    if (engine::Object* first = gameObject().GetChild(0)) balloon = first->GetComponent<engine::Text>();
    transparent = {1, 1, 1, 0};
}

void ChatBalloon::Show(const std::string& context) {
    if (balloon) balloon->SetText(base::ShownText::Chat(context));
}

void ChatBalloon::OnEnable() {
    if (image) {
        // A fade still running would go on overwriting the colour set here.
        engine::Tweens::Kill(*image);
        image->SetColor(kOpaque);
    }
    if (time != 0) {
        timer.Dispose();
    } else if (image) {
        image->SetColor(transparent);
        engine::Tweens::Color(*image, kOpaque, kFadeSeconds);
    }
    time = kShowSeconds;
    timer = engine::Observable<>::Timer(kShowSeconds).Subscribe([this](long) { Hide(); });
}

void ChatBalloon::Hide() {
    // The fade may outlast this component, so the callback holds a checked reference, not a bare
    // this.
    auto finish = [self = engine::Ref<ChatBalloon>(this)] {
        if (!self) return;
        self->time = 0;
        self->gameObject().SetActive(false);
    };
    if (!image) {
        finish();
        return;
    }
    engine::Tweens::Color(*image, transparent, kFadeSeconds).OnComplete(finish);
}

// The timer's callback captures a bare this, so it must not outlive the component.
void ChatBalloon::OnDestroy() { timer.Dispose(); }

}  // namespace yut
