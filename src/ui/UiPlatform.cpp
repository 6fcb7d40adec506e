/*
 * Baseline behaviour without a sprite loader or picture decoder: loading reports failure through a
 * null sprite, decoding through an empty optional plus a message in `error`, and text comes back
 * as an unchanged copy.
 */
#include "ui/UiPlatform.hpp"

#include "engine/locale/Localization.hpp"
#include "engine/log/Log.hpp"

namespace yut {

engine::SpritePtr UiPlatform::LoadSprite(std::string_view path) {
    engine::Log::Error("no sprite loader for {}", path);
    return nullptr;
}

std::string UiPlatform::Translate(std::string_view term) { return std::string(term); }

std::string UiPlatform::DisplayForm(std::string_view text) { return std::string(text); }

// Only the exact code "ar" goes through DisplayForm; "ko" or "en" text is copied as is.
std::string UiPlatform::FixRightToLeft(std::string_view text) {
    return engine::Localization::CurrentLanguageCode() == "ar" ? DisplayForm(text) : std::string(text);
}

std::optional<engine::Bitmap> UiPlatform::DecodePicture(std::span<const unsigned char> bytes, std::string& error) {
    error = "no picture decoder for " + std::to_string(bytes.size()) + " bytes";
    return std::nullopt;
}

}  // namespace yut
