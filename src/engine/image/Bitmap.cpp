#include "engine/image/Bitmap.hpp"

#include <zlib.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

Bitmap::Bitmap(int width, int height)
    : Bitmap(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width < 0 || height < 0 ? 0 : width) *
                                                      static_cast<std::size_t>(height < 0 ? 0 : height) * 4)) {}

Bitmap::Bitmap(int width, int height, std::vector<std::uint8_t> pixels) : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width < 0 || height < 0) throw std::invalid_argument("bitmap size " + std::to_string(width) + "x" + std::to_string(height) + " is negative");
    if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("bitmap of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                                    std::to_string(static_cast<std::size_t>(width) * height * 4) + " bytes, got " +
                                    std::to_string(pixels_.size()));
    }
}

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
    // Each row is prefixed by its filter type (0: none).
    std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height_);
    for (int y = 0; y < height_; ++y) {
        raw.push_back(0);
        auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::runtime_error("PNG pixel data could not be compressed");
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width_));
    PutU32(header, static_cast<std::uint32_t>(height_));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace engine
