/*
 * Keeps RGBA pixels in one packed byte array and writes them out as PNG through libpng. Both sized
 * constructors end in the same check, so the array length always matches the size when
 * construction succeeds. Pixel access and encoding rely on that match and do not check the length
 * again.
 */
#include "engine/image/Bitmap.hpp"

#include <png.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A negative side counts as zero here, because the buffer is allocated before the delegated
// constructor runs and can refuse the size. Converted directly to size_t, -1 would ask for an
// enormous allocation instead of giving the invalid_argument.
Bitmap::Bitmap(int width, int height)
    : Bitmap(width, height,
             std::vector<std::uint8_t>(static_cast<std::size_t>(width < 0 || height < 0 ? 0 : width) *
                                       static_cast<std::size_t>(height < 0 ? 0 : height) * 4)) {}

Bitmap::Bitmap(int width, int height, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("bitmap size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is negative");
    // The member is measured, not the parameter, which has already been moved from.
    if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("bitmap of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                                    std::to_string(static_cast<std::size_t>(width) * height * 4) + " bytes, got " +
                                    std::to_string(pixels_.size()));
    }
}

// Byte index of a pixel's red component; the other three follow it. In a bitmap 2 wide, pixel (1,
// 1) is at (1 * 2 + 1) * 4 = 12.
std::size_t Bitmap::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the bitmap");
    }
    return (static_cast<std::size_t>(y) * width_ + x) * 4;
}

Bitmap::Rgba Bitmap::GetPixel(int x, int y) const {
    std::size_t at = Offset(x, y);
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

void Bitmap::SetPixel(int x, int y, Rgba colour) {
    std::size_t at = Offset(x, y);
    for (int i = 0; i < 4; ++i) pixels_[at + i] = colour[i];
}

std::vector<std::uint8_t> Bitmap::EncodeToPNG() const {
    if (width_ == 0 || height_ == 0) throw std::logic_error("an empty bitmap has no PNG form");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // Rows are packed without padding, so a row 2 pixels wide is 8 bytes long.
    const png_int_32 rowStride = width_ * 4;
    // First ask for the size, then write into a buffer of that size.
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only stores the needed byte count in size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), rowStride, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("PNG encoding of a " + std::to_string(width_) + "x" + std::to_string(height_) +
                                 " bitmap failed: " + message);
    }
    std::vector<std::uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels_.data(), rowStride, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("PNG encoding of a " + std::to_string(width_) + "x" + std::to_string(height_) +
                                 " bitmap failed: " + message);
    }
    // The second call sets size to the bytes really written, so any unused tail is cut off.
    png.resize(size);
    return png;
}

}  // namespace engine
