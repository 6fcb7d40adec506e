/*
 * Subscribes in Awake to the session's connected event, and on that event swaps the renderer's
 * sprite for the current language's one; subscribedTo_ remembers the subscription, so whichever
 * comes first, the event or destruction, removes it and the other finds nothing left to remove.
 */
#include "screens/LocalizeSpriteRenderer.hpp"

#include "engine/locale/Localization.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "network/SessionManager.hpp"

namespace yut {

using Kestrane::Network::SessionManager;

void LocalizeSpriteRenderer::Awake() {
    if (auto* session = SessionManager::Instance()) {
        session->OnSessionConnected.Add(this, &LocalizeSpriteRenderer::OnSessionConnected);
        subscribedTo_ = session;
    }
}

void LocalizeSpriteRenderer::OnSessionConnected() {
    if (subscribedTo_) subscribedTo_->OnSessionConnected.Remove(this, &LocalizeSpriteRenderer::OnSessionConnected);
    subscribedTo_ = nullptr;
    const std::string& code = engine::Localization::CurrentLanguageCode();
    // Points at the chosen member to avoid a copy; null stands for a code outside these four, and
    // the renderer then keeps its sprite.
    const engine::SpritePtr* chosen = code == "ko"   ? &koreanSprite
                                      : code == "en" ? &englishSprite
                                      : code == "ar" ? &arabicSprite
                                      : code == "ja" ? &japaneseSprite
                                                     : nullptr;
    if (chosen != nullptr && spriteRenderer) spriteRenderer->sprite = *chosen;
}

void LocalizeSpriteRenderer::OnDestroy() {
    if (subscribedTo_) subscribedTo_->OnSessionConnected.Remove(this, &LocalizeSpriteRenderer::OnSessionConnected);
    subscribedTo_ = nullptr;
}

}  // namespace yut
