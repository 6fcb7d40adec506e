/*
 * Turns a string and a style into a layout, and for rasterizing also into a white picture whose
 * alpha is the glyph coverage. Measure and Rasterize both wrap the style's fonts in a short-lived
 * Fonts, which LayOutText queries for glyphs and sizes, so a measured text and a drawn one follow
 * the same layout. Handles come from the open_ cache and stay valid until the rasterizer is
 * destroyed; Fonts merely borrows them. Create must have started SDL_ttf before any font is
 * opened, and the destructor closes the fonts before stopping it.
 */
#include "engine/sdl/SdlTextRasterizer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.hpp"

namespace engine {

// The style's fonts, opened at its size, as the layout measures them.
class SdlTextRasterizer::Fonts : public FontMeasure {
public:
    Fonts(SdlTextRasterizer& owner, const TextStyle& style) {
        // Whole pixel sizes of at least 1: 27.6 opens at 28, and 0.2, which rounds to 0, opens at
        // 1.
        const int size = std::max(1, static_cast<int>(std::lround(style.size)));
        for (const FontFile& file : owner.FontOrder(style)) {
            // A font that does not open is left out and the later ones move up, so a font index
            // refers to this list and not to the one from FontOrder.
            if (TTF_Font* font = owner.Open(file, size)) fonts_.push_back(font);
        }
    }
    bool empty() const { return fonts_.empty(); }
    TTF_Font* at(int font) const { return fonts_[static_cast<std::size_t>(font)]; }

    int fontCount() const override { return static_cast<int>(fonts_.size()); }
    bool Provides(int font, char32_t cp) const override {
        return TTF_GlyphIsProvided32(at(font), static_cast<Uint32>(cp)) != 0;
    }
    float Advance(int font, std::string_view utf8) override {
        // SDL_ttf wants a terminated string, which a string_view does not promise, hence the copy.
        std::string text(utf8);
        int w = 0, h = 0;
        // Text that cannot be measured counts as having no width.
        if (TTF_SizeUTF8(at(font), text.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    }
    FontLineMetrics Metrics(int font) const override {
        TTF_Font* f = at(font);
        // SDL_ttf gives the descent as a negative number below the baseline; the layout gets it as
        // a positive distance, so -7 becomes 7.
        return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
                static_cast<float>(TTF_FontLineSkip(f))};
    }

private:
    std::vector<TTF_Font*> fonts_;
};

std::unique_ptr<SdlTextRasterizer> SdlTextRasterizer::Create(std::string& error) {
    const auto fonts = FindPackagedFonts(error);
    if (!fonts) return nullptr;
    return Create(*fonts, error);
}

std::unique_ptr<SdlTextRasterizer> SdlTextRasterizer::Create(const PackagedFonts& fonts, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf did not start: ") + TTF_GetError();
        return nullptr;
    }
    // From here the object's destructor balances TTF_Init, also on the early return below.
    std::unique_ptr<SdlTextRasterizer> rasterizer(new SdlTextRasterizer(fonts));
    // Open each face once now, so a broken file is reported here and not at the first text.
    for (const FontFile& file : {fonts.cjkKorean, fonts.cjkJapanese, fonts.latinArabic}) {
        // The size 16 only serves this check; the handle stays cached under that size, and other
        // sizes are opened when a text needs them.
        if (rasterizer->Open(file, 16) == nullptr) {
            error =
                "cannot open font " + file.path + " (face " + std::to_string(file.faceIndex) + "): " + TTF_GetError();
            return nullptr;
        }
    }
    return rasterizer;
}

SdlTextRasterizer::SdlTextRasterizer(PackagedFonts fonts) : files_(std::move(fonts)) {}

SdlTextRasterizer::~SdlTextRasterizer() {
    // The fonts are closed first because TTF_CloseFont needs the library still running.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    TTF_Quit();
}

// Position is priority. Only the exact language "ja" picks the Japanese face; every other value,
// an empty one included, gets the Korean one.
std::vector<FontFile> SdlTextRasterizer::FontOrder(const TextStyle& style) const {
    return {style.language == "ja" ? files_.cjkJapanese : files_.cjkKorean, files_.latinArabic};
}

TTF_Font* SdlTextRasterizer::Open(const FontFile& file, int size) {
    // The face index is part of the key because several faces can share one collection file: face
    // 1 of a.ttc at 28 px is ("a.ttc#1", 28).
    auto key = std::make_pair(file.path + "#" + std::to_string(file.faceIndex), size);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), size, file.faceIndex);
    if (font == nullptr) {
        Log::Error("Font {} (face {}) at {} px could not be opened: {}", file.path, file.faceIndex, size,
                   TTF_GetError());
        // Failures are not cached, so the next request for this font tries the file again and logs
        // again.
        return nullptr;
    }
    // Display-form Arabic arrives in visual order: every run is shaped left to right.
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_.emplace(std::move(key), font);
    return font;
}

TextLayout SdlTextRasterizer::Measure(std::string_view utf8, const TextStyle& style) {
    Fonts fonts(*this, style);
    if (fonts.empty()) return {};
    return LayOutText(utf8, style, fonts);
}

RasterizedText SdlTextRasterizer::Rasterize(std::string_view utf8, const TextStyle& style) {
    RasterizedText result;
    Fonts fonts(*this, style);
    if (fonts.empty()) return result;
    result.layout = LayOutText(utf8, style, fonts);
    const int width = static_cast<int>(result.layout.width);
    const int height = static_cast<int>(result.layout.height);
    // A text without area returns its layout with the bitmap left as default-constructed.
    if (width <= 0 || height <= 0) return result;

    // White glyphs; runs are merged by keeping the strongest coverage, so neighbouring runs whose
    // boxes overlap never darken each other.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    for (const TextRun& run : result.layout.runs) {
        TTF_Font* font = fonts.at(run.font);
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        // A run that cannot be drawn is skipped and the others still appear.
        if (drawn == nullptr) continue;
        SDL_Surface* argb = drawn->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? drawn
                                : SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb != nullptr) {
            SDL_LockSurface(argb);
            const int left = static_cast<int>(std::lround(run.x));
            // The surface's top row lies one ascent above the baseline: a baseline at 30 with an
            // ascent of 24 starts at row 6.
            const int top = static_cast<int>(std::lround(run.baseline)) - TTF_FontAscent(font);
            for (int y = 0; y < argb->h; ++y) {
                const int ty = top + y;
                // Glyph boxes may reach outside the layout's box; those rows and columns are cut
                // off to keep the index within pixels.
                if (ty < 0 || ty >= height) continue;
                // Rows are stepped by pitch, in bytes, since a surface may pad them beyond its
                // width.
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                  static_cast<std::ptrdiff_t>(y) * argb->pitch);
                for (int x = 0; x < argb->w; ++x) {
                    const int tx = left + x;
                    if (tx < 0 || tx >= width) continue;
                    // In ARGB8888 the alpha is the top byte of the 32-bit value: 0x80FFFFFF gives
                    // 128.
                    const auto alpha = static_cast<std::uint8_t>(row[x] >> 24);
                    // The alpha byte of the target pixel: with width 10, column 3 of row 2 is (2 *
                    // 10 + 3) * 4 + 3 = 95.
                    std::uint8_t& target = pixels[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                                                   static_cast<std::size_t>(tx)) *
                                                      4 +
                                                  3];
                    target = std::max(target, alpha);
                }
            }
            SDL_UnlockSurface(argb);
            // Without a conversion argb is the same surface as drawn, and freeing it here too
            // would free it twice.
            if (argb != drawn) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(drawn);
    }
    result.bitmap = Bitmap(width, height, std::move(pixels));
    return result;
}

}  // namespace engine
