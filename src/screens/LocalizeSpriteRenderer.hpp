#pragma once
// A world sprite whose picture holds lettering, in one version per language: when the session
// link reports the session connected (the host sets the language just before) it shows the
// current language's sprite, once. No resizing; a language without a picture changes nothing.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {
class SpriteRenderer;
}
namespace Kestrane::Network {
class SessionManager;
}

namespace yut {

class LocalizeSpriteRenderer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::SpritePtr koreanSprite, englishSprite, arabicSprite, japaneseSprite;

    void OnSessionConnected();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<Kestrane::Network::SessionManager> subscribedTo_;
};

}  // namespace yut
