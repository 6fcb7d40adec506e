/*
 * An image that swaps its sprite to match the current language. currentLanguageCode records the
 * language last applied, so enabling the image does work only when the two differ. The session's
 * connect event triggers one further update, and subscribedTo_ remembers which session to
 * unsubscribe from.
 */
#include "screens/LocalizeImage.hpp"

#include "engine/locale/Localization.hpp"
#include "engine/scene/EnumNames.hpp"
#include "network/SessionManager.hpp"

namespace yut {

using Kestrane::Network::SessionManager;

void LocalizeImage::Awake() {
    Image::Awake();
    // With no session yet there is no subscription, and the check in OnEnable is left to choose
    // the sprite.
    if (auto* session = SessionManager::Instance()) {
        session->OnSessionConnected.Add(this, &LocalizeImage::OnSessionConnected);
        subscribedTo_ = session;
    }
}

void LocalizeImage::OnEnable() {
    Image::OnEnable();
    if (engine::EnumName(currentLanguageCode) != engine::Localization::CurrentLanguageCode()) OnLanguageChanged();
}

void LocalizeImage::OnSessionConnected() {
    // Unsubscribing on the first call makes this one-shot; later connects do not reach the image.
    if (subscribedTo_) subscribedTo_->OnSessionConnected.Remove(this, &LocalizeImage::OnSessionConnected);
    subscribedTo_ = nullptr;
    OnLanguageChanged();
}

void LocalizeImage::OnLanguageChanged() {
    const std::string& code = engine::Localization::CurrentLanguageCode();
    if (code == "ko") {
        sprite = koreanSourceImage;
        currentLanguageCode = LanguageCode::ko;
    } else if (code == "en") {
        sprite = EnglishSourceImage;
        currentLanguageCode = LanguageCode::en;
    } else if (code == "ar") {
        sprite = arabicSourceImage;
        currentLanguageCode = LanguageCode::ar;
    } else if (code == "ja") {
        sprite = japaneseSourceImage;
        currentLanguageCode = LanguageCode::ja;
    }
    // For a code outside the four, the sprite and the recorded language stay as they were, and
    // only the size is set again.
    SetNativeSize();
}

// An image gone before the session connected leaves the event, rather than waiting there.
void LocalizeImage::OnDestroy() {
    if (subscribedTo_) subscribedTo_->OnSessionConnected.Remove(this, &LocalizeImage::OnSessionConnected);
    subscribedTo_ = nullptr;
}

}  // namespace yut
