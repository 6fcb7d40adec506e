#pragma once
// The speech balloon beside a player's panel. The panel activates the balloon's object and hands
// it the line (Show); each time the object becomes enabled the balloon fades in over 0.2 s, stays
// until 2.5 s after it was shown, fades out over 0.2 s and deactivates itself. Only the
// background fades; the text hides with the object.
//
//   hidden (inactive, time 0) -> fading in -> shown -> fading out -> hidden
//
// A second line while it is shown only replaces the text (the object is active already). A
// balloon enabled again while a line is still showing (time 2.5: its object was switched off from
// outside before it hid) shows at once without fading in and forgets its old hide timer.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/reactive/Subscription.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace yut {

class ChatBalloon : public engine::Component {
public:
    static constexpr double kShowSeconds = 2.5;
    static constexpr double kFadeSeconds = 0.2;

    engine::Ref<engine::Image> image;   // the balloon's own background
    engine::Ref<engine::Text> balloon;  // the text of the first child
    glm::vec4 transparent{1, 1, 1, 0};
    engine::Subscription timer;  // the pending hide
    double time = 0;             // kShowSeconds while a line shows, 0 once hidden

    // Sets the text; visibility is the caller's (activate the object first).
    void Show(const std::string& context);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Hide();
};

}  // namespace yut
