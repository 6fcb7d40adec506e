#pragma once
// A text drawn in its rectangle: font, size in canvas units, colour, alignment and wrapping. The
// text renderer service lays the text out and rasterises it into one block, which is kept until
// the text, its settings or the canvas scale change; drawing places that block in the rectangle
// by `alignment`.
//
//   auto* label = obj.AddComponent<engine::Text>();
//   label->fontSize = 24;
//   label->alignment = engine::TextAnchor::MiddleCenter;
//   label->SetText("준비");
//
// Writes go through the virtual SetText, so a derived text can change what is stored (the
// right-to-left display form):
//
//   class LocalizeText : public engine::Text {
//       void SetText(std::string value) override { Text::SetText(DisplayForm(std::move(value))); }
//   };
//
// A loader that restores the authored text calls the base write, `text.Text::SetText(value)`, so
// the stored text is kept as authored.
#include <optional>
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/ITextRenderer.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "engine/ui/TextCarets.hpp"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
public:
    std::string font;  // family name; empty: the default face
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;

    const std::string& text() const { return text_; }
    virtual void SetText(std::string value);

    // The layout settings at a canvas scale (pixel sizes).
    TextSettings SettingsAt(float scaleFactor) const;
    // The text's block size in canvas units, as the text renderer measures it.
    glm::vec2 PreferredSize(float scaleFactor) const;
    // Where a caret before the byte `offset` of `shown` stands, as a zero-width rectangle in local
    // units, when this text shows `shown` (a single line, as typed): in the order it is drawn, its
    // display form when it has right-to-left letters or when this text stores it converted
    // (TextCarets).
    Rect CaretRect(std::string_view shown, std::size_t offset, float scaleFactor) const;
    // The byte offset of `shown` that a tap at the local x coordinate puts the caret at.
    std::size_t OffsetAt(std::string_view shown, float localX, float scaleFactor) const;

    void PopulateMesh(UiDrawList& list, const UiDrawContext& context) override;

protected:
    std::string text_;

private:
    // The block's lower-left corner in local units for a block of this size (canvas units).
    glm::vec2 BlockOrigin(glm::vec2 blockSize) const;
    const TextBlock& Block(float scaleFactor);
    // The carets of `shown` drawn by this text, and the line's origin in local units.
    const TextCarets& CaretsOf(std::string_view shown, float scaleFactor, glm::vec2& origin, float& height) const;

    std::string cachedText_;
    TextSettings cachedSettings_;
    TextBlock cachedBlock_;
    const ITextRenderer* cachedRenderer_ = nullptr;
    bool cacheValid_ = false;

    // The carets of the line last asked about (a caret is drawn every frame).
    struct CaretCache {
        std::string shown;
        std::string stored;
        TextSettings settings;
        const ITextRenderer* renderer = nullptr;
        float scaleFactor = 0;
        float height = 0;
        std::optional<TextCarets> carets;
    };
    mutable CaretCache caretCache_;
};

}  // namespace engine
