/*
 * Chooses a decoder by looking at the bytes first and at the format name second. Data with a PNG
 * signature goes through libpng's simplified API in two stages, header and then pixels, with the
 * size check in between. Other data goes to the portable pixmap decoder when the format permits
 * it. Failures come back as an empty optional with the reason in the error text.
 */
#include "engine/image/CoreImageDecoder.hpp"

#include <png.h>

#include <algorithm>
#include <array>

#include "engine/image/PortablePixmapDecoder.hpp"

namespace engine {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr png_uint_32 kMaxSide = 16384;

// The length test comes first so that the comparison never reads past a shorter input.
bool IsPng(std::span<const unsigned char> bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

}  // namespace

std::optional<Bitmap> CoreImageDecoder::DecodePng(std::span<const unsigned char> bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        error = std::string("the PNG file is unreadable: ") + image.message;
        return std::nullopt;
    }
    // Checked before the pixel buffer is allocated, since the header alone could claim a huge
    // picture. At the limit the buffer takes 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        error = "PNG size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " is outside 1.." +
                std::to_string(kMaxSide);
        png_image_free(&image);
        return std::nullopt;
    }
    // Makes libpng convert any colour type to four 8-bit channels. It must be set before
    // PNG_IMAGE_SIZE, which computes the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        error = std::string("the PNG file is unreadable: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return Bitmap(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels));
}

std::optional<Bitmap> CoreImageDecoder::Decode(std::span<const unsigned char> bytes, std::string_view format,
                                               std::string& error) const {
    // The signature outranks the format, so a PNG file named ".ppm" still decodes.
    if (IsPng(bytes)) return DecodePng(bytes, error);
    if (format == ".png") {
        error = "the data is not a PNG image";
        return std::nullopt;
    }
    if (format.empty() || format == ".ppm" || format == ".pam")
        return PortablePixmapDecoder().Decode(bytes, format, error);
    error = "no decoder for " + std::string(format) + " images is installed (the SDL backend brings one for SVG)";
    return std::nullopt;
}

}  // namespace engine
