#pragma once
// A picture held in memory: width × height pixels of 8-bit RGBA, rows top to bottom.
//
//   engine::Bitmap picture(2, 1);
//   picture.SetPixel(1, 0, {255, 0, 0, 255});
//   std::vector<std::uint8_t> png = picture.EncodeToPNG();
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Bitmap {
public:
    using Rgba = std::array<std::uint8_t, 4>;

    Bitmap() = default;
    // Transparent black pixels.
    Bitmap(int width, int height);
    // `pixels` holds width × height × 4 bytes; std::invalid_argument otherwise.
    Bitmap(int width, int height, std::vector<std::uint8_t> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    Rgba GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba colour);

    // A complete PNG file (colour type RGBA, 8 bits per channel).
    std::vector<std::uint8_t> EncodeToPNG() const;

private:
    std::size_t Offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
