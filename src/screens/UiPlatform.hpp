#pragma once
// The engine services the screens lean on, reached through one file: sprites by resource path,
// the translation of localization terms, the right-to-left display form and decoding a
// downloaded picture.
//
//   engine::SpritePtr tile = yut::UiPlatform::LoadSprite("DiceText/" + yut::UiPlatform::Translate(term));
//   label->SetText(yut::UiPlatform::FixRightToLeft(typed));
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/image/Bitmap.hpp"
#include "engine/render/Sprite.hpp"

namespace yut {

class UiPlatform {
public:
    // The sprite at a resource path; nullptr, with the path in the error log, when there is none.
    static engine::SpritePtr LoadSprite(std::string_view path);
    // The current language's text of a term (the term itself when the language lacks it).
    static std::string Translate(std::string_view term);
    // The Arabic display form: letters joined and the order turned for a left-to-right renderer.
    static std::string DisplayForm(std::string_view text);
    // The display form while the current language reads right to left, the text as it is otherwise.
    static std::string FixRightToLeft(std::string_view text);
    // The pixels of a downloaded picture; nullopt with the reason in `error` when it is none.
    static std::optional<engine::Bitmap> DecodePicture(std::span<const unsigned char> bytes, std::string& error);
};

}  // namespace yut
