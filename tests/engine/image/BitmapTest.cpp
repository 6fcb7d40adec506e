#include "engine/image/Bitmap.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

namespace engine {
namespace {

std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

TEST(BitmapTest, EncodesPngWhosePixelDataInflatesBackToTheRows) {
    Bitmap picture(3, 2);
    picture.SetPixel(0, 0, {255, 0, 0, 255});
    picture.SetPixel(2, 1, {1, 2, 3, 4});
    auto png = picture.EncodeToPNG();

    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u + 25u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(ReadU32(png, 16), 3u);
    EXPECT_EQ(ReadU32(png, 20), 2u);
    EXPECT_EQ(png[24], 8);  // bits per channel
    EXPECT_EQ(png[25], 6);  // RGBA
    EXPECT_EQ(ReadU32(png, 29), static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));

    std::size_t idat = 33;
    ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    std::uint32_t length = ReadU32(png, idat);
    std::vector<std::uint8_t> rows(2 * (1 + 3 * 4));
    uLongf rowsSize = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &rowsSize, png.data() + idat + 8, length), Z_OK);
    ASSERT_EQ(rowsSize, rows.size());
    EXPECT_EQ(rows[0], 0);  // filter: none
    EXPECT_EQ(std::vector<std::uint8_t>(rows.begin() + 1, rows.begin() + 5), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(rows.end() - 4, rows.end()), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

TEST(BitmapTest, RejectsWrongSizesAndPixelsOutside) {
    EXPECT_THROW(Bitmap(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    Bitmap picture(1, 1);
    EXPECT_THROW(picture.SetPixel(1, 0, {}), std::out_of_range);
    EXPECT_THROW(Bitmap().EncodeToPNG(), std::logic_error);
}

}  // namespace
}  // namespace engine
