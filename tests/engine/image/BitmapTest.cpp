/*
 * Checks that a bitmap survives encoding to PNG pixel for pixel, and that bad sizes and
 * coordinates throw. The encoded bytes go through libpng's simplified reader, and the result is
 * compared with the original RGBA buffer.
 */
#include "engine/image/Bitmap.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <random>

namespace engine {
namespace {

// Decodes with libpng's reader, independently of how the encoder wrote the file.
Bitmap DecodePng(const std::vector<std::uint8_t>& png) {
    png_image image{};
    // libpng checks the version in the zeroed structure and refuses to read without it.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        ADD_FAILURE() << "not a readable PNG: " << image.message;
        return {};
    }
    // Set between the two read calls: libpng converts to this format whatever the file stores, and
    // the buffer size below is computed from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << "PNG pixels unreadable: " << image.message;
        png_image_free(&image);
        return {};
    }
    return Bitmap(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels));
}

TEST(BitmapTest, EncodesPngThatDecodesBackToTheSamePixels) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"one pixel", 1, 1}, {"wide", 37, 3}, {"tall", 2, 65}, {"square", 64, 64}};
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(20250101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * 4);
        for (auto& byte : pixels) byte = static_cast<std::uint8_t>(random());
        // Fully transparent pixels keep their colour too: the encoder must not premultiply.
        pixels[0] = 200, pixels[1] = 10, pixels[2] = 30, pixels[3] = 0;
        const Bitmap picture(c.width, c.height, pixels);

        const auto png = picture.EncodeToPNG();
        const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // Fatal if it fails, because the comparison below reads as many bytes as the signature
        // has.
        ASSERT_GT(png.size(), signature.size());
        EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
        const Bitmap decoded = DecodePng(png);
        EXPECT_EQ(decoded.width(), c.width);
        EXPECT_EQ(decoded.height(), c.height);
        EXPECT_EQ(decoded.pixels(), pixels);
    }
}

TEST(BitmapTest, RejectsWrongSizesAndPixelsOutside) {
    // Four RGBA pixels need 16 bytes, so 15 are one too few.
    EXPECT_THROW(Bitmap(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    Bitmap picture(1, 1);
    // Coordinates start at 0, so x = 1 is already outside a picture one pixel wide.
    EXPECT_THROW(picture.SetPixel(1, 0, {}), std::out_of_range);
    EXPECT_THROW(Bitmap().EncodeToPNG(), std::logic_error);
}

}  // namespace
}  // namespace engine
