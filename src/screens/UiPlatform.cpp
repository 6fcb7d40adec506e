/*
 * Forwards each call straight to the engine's resources, localization, right-to-left text or image
 * decoder, and keeps no state of its own.
 */
#include "screens/UiPlatform.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/image/ImageDecoder.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/locale/RightToLeftText.hpp"
#include "engine/resources/Resources.hpp"

namespace yut {

engine::SpritePtr UiPlatform::LoadSprite(std::string_view path) {
    return engine::Resources::Load<engine::Sprite>(path);
}

std::string UiPlatform::Translate(std::string_view term) { return engine::Localization::GetTranslation(term); }

std::string UiPlatform::DisplayForm(std::string_view text) { return engine::RightToLeftText::DisplayForm(text); }

std::string UiPlatform::FixRightToLeft(std::string_view text) { return engine::Localization::FixRightToLeft(text); }

std::optional<engine::Bitmap> UiPlatform::DecodePicture(std::span<const unsigned char> bytes, std::string& error) {
    // The decoder is looked up as a service on every call, unlike the static engine calls above,
    // and `error` is handed through for it to fill.
    return engine::Service<engine::ImageDecoder>().Decode(bytes, "", error);
}

}  // namespace yut
