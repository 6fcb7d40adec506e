#pragma once
// The image decoder of the SDL backend: PNG, SVG (rasterised at the size the file gives) and the
// other formats SDL_image reads, without a window. A program with the SDL backend installs it:
//
//   engine::SdlImageDecoder::Install(runtime.services());
#include "engine/image/ImageDecoder.hpp"

namespace engine {

class Services;

class SdlImageDecoder : public ImageDecoder {
public:
    std::optional<Bitmap> Decode(std::span<const unsigned char> bytes, std::string_view format,
                                 std::string& error) const override;

    static void Install(Services& services);
};

}  // namespace engine
