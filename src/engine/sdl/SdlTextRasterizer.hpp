#pragma once
// The text rasterizer of windows and captures: SDL_ttf (with HarfBuzz shaping) over the packaged
// fonts, Noto Sans CJK (its Korean face, or its Japanese one for "ja") first and DejaVu Sans for
// what it lacks (Arabic presentation forms among others). SDL_ttf has no fallback of its own:
// the layout splits the text into runs by which font has each glyph, and each run is drawn with
// its font.
//
//   std::string error;
//   auto text = engine::SdlTextRasterizer::Create(error);
//   if (!text) { engine::Log::Error("{}", error); ... }        // names the missing font file
//   auto picture = text->Rasterize("윷놀이 ゆんのり Yut", {.size = 28});
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/FontFiles.hpp"
#include "engine/render/TextRasterizer.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTextRasterizer : public TextRasterizer {
public:
    static std::unique_ptr<SdlTextRasterizer> Create(std::string& error);
    static std::unique_ptr<SdlTextRasterizer> Create(const PackagedFonts& fonts, std::string& error);
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    TextLayout Measure(std::string_view utf8, const TextStyle& style) override;
    RasterizedText Rasterize(std::string_view utf8, const TextStyle& style) override;

    // The fonts in the priority order the style uses, as files (for messages and tests).
    std::vector<FontFile> FontOrder(const TextStyle& style) const;

private:
    class Fonts;
    explicit SdlTextRasterizer(PackagedFonts fonts);
    // The open font for a file at a pixel size (opened on first use, kept).
    TTF_Font* Open(const FontFile& file, int size);

    PackagedFonts files_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;  // (path#face, size)
};

}  // namespace engine
