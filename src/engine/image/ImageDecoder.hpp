#pragma once
// Turns an image file's bytes into pixels. The headless core knows pictures only through this
// interface: the runtime's decoder is a service (`Service<ImageDecoder>()`); by default it reads
// PNG and the portable pixmap formats (PPM "P6", PAM "P7" with alpha) that tests write, and a
// program with the SDL backend installs the decoder that reads SVG as well:
//
//   engine::SdlImageDecoder::Install(runtime.services());
//   std::string why;
//   std::optional<engine::Bitmap> pixels = engine::Service<engine::ImageDecoder>().Decode(bytes, ".png", why);
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/image/Bitmap.hpp"

namespace engine {

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;

    // `format` is the file's extension with its dot (".png", ".svg"), or "" when unknown (a
    // download): the decoder then tells the format from the bytes. Fills `error` on failure.
    virtual std::optional<Bitmap> Decode(std::span<const unsigned char> bytes, std::string_view format,
                                         std::string& error) const = 0;

    static std::unique_ptr<ImageDecoder> CreateDefault();
};

}  // namespace engine
