#pragma once
// The decoder the headless core has of its own: binary PPM ("P6", 8-bit RGB, opaque) and PAM
// ("P7", 8-bit RGB_ALPHA or RGB), formats small enough to write by hand in a test.
#include "engine/image/ImageDecoder.hpp"

namespace engine {

class PortablePixmapDecoder : public ImageDecoder {
public:
    std::optional<Bitmap> Decode(std::span<const unsigned char> bytes, std::string_view format,
                                 std::string& error) const override;

    // A PAM file of the bitmap (tests write fixtures with it).
    static std::vector<unsigned char> EncodePam(const Bitmap& bitmap);
};

}  // namespace engine
