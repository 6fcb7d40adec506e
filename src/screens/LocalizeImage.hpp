#pragma once
// A UI image whose picture holds lettering, in one version per language: it shows the current
// language's sprite and takes that sprite's native size. It refreshes once when the session link
// reports the session connected (the host sets the language just before), and whenever it is
// enabled with a language other than the one it shows. A language without a picture leaves the
// sprite as it is (the image is still resized to it).
#include "engine/core/Ref.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "screens/LanguageCode.hpp"

namespace Kestrane::Network {
class SessionManager;
}

namespace yut {

class LocalizeImage : public engine::Image {
public:
    engine::SpritePtr koreanSourceImage;
    engine::SpritePtr EnglishSourceImage;
    engine::SpritePtr arabicSourceImage;
    engine::SpritePtr japaneseSourceImage;
    // The language whose picture shows; every new image starts at ko (the scene's sprite).
    LanguageCode currentLanguageCode = LanguageCode::ko;

    void OnLanguageChanged();
    // Leaves the session event (so it runs once), then applies the current language.
    void OnSessionConnected();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<Kestrane::Network::SessionManager> subscribedTo_;
};

}  // namespace yut
