#pragma once
// The decoder the headless core installs by default: PNG (through libpng, which the core links
// for encoding anyway) and the portable pixmaps that tests write. SVG needs a rasteriser and so
// the SDL backend's decoder; a headless program asked for one says so.
//
//   std::string why;
//   auto pixels = engine::CoreImageDecoder().Decode(bytes, ".png", why);
#include "engine/image/ImageDecoder.hpp"

namespace engine {

class CoreImageDecoder : public ImageDecoder {
public:
    std::optional<Bitmap> Decode(std::span<const unsigned char> bytes, std::string_view format,
                                 std::string& error) const override;

    // The pixels of a PNG file of any colour type, as 8-bit RGBA.
    static std::optional<Bitmap> DecodePng(std::span<const unsigned char> bytes, std::string& error);
};

}  // namespace engine
