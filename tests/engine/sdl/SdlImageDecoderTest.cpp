/*
 * Decodes PNG and SVG bytes into bitmaps and checks size, colour and alpha, then loads the shipped
 * pictures as sprites. The first two tests call the decoder directly on bytes made in memory. The
 * last installs it into a runtime's services and goes through the resource loader, so it covers
 * the whole path from file to sprite.
 */
#include "engine/sdl/SdlImageDecoder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/assets/AssetPath.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {
namespace {

std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(SdlImageDecoderTest, APngDecodesToTheSamePixelsWithTheirAlpha) {
    Bitmap picture(3, 2);
    picture.SetPixel(0, 0, {255, 0, 0, 255});
    // Colour and a low alpha together: the pixel must come back as 10, 20, 30, 40, so colour
    // scaled by alpha on the way would show.
    picture.SetPixel(2, 1, {10, 20, 30, 40});
    const SdlImageDecoder decoder;
    std::string error;
    auto decoded = decoder.Decode(picture.EncodeToPNG(), ".png", error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->height(), 2);
    EXPECT_EQ(decoded->pixels(), picture.pixels());

    auto told = decoder.Decode(picture.EncodeToPNG(), "", error);
    ASSERT_TRUE(told) << "the format is told from the bytes of a download: " << error;

    auto broken = picture.EncodeToPNG();
    // Half a file has a valid PNG start but lacks its end; it must give no picture and a message,
    // not a partly filled bitmap.
    broken.resize(broken.size() / 2);
    EXPECT_FALSE(decoder.Decode(broken, ".png", error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlImageDecoderTest, AnSvgIsRasterisedAtTheSizeItGives) {
    const auto svg = Bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2" viewBox="0 0 4 2">)"
                           R"(<rect x="0" y="0" width="2" height="2" fill="#0000ff"/></svg>)");
    const SdlImageDecoder decoder;
    std::string error;
    auto decoded = decoder.Decode(svg, ".svg", error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 4);
    EXPECT_EQ(decoded->height(), 2);
    // The rectangle covers columns 0 and 1 of the four, so x = 1 is blue and x = 3 lies outside
    // it.
    EXPECT_EQ(decoded->GetPixel(0, 1), (Bitmap::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(decoded->GetPixel(3, 0)[3], 0) << "outside the shape stays transparent";
}

TEST(SdlImageDecoderTest, EveryShippedPictureLoadsAsASprite) {
    Runtime runtime;
    // Has to come before the first load, which finds its decoder through the services.
    SdlImageDecoder::Install(runtime.services());
    const auto root = std::filesystem::path(base::AssetsDirectory()) / "sprites";
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        if (extension != ".svg" && extension != ".png") continue;
        // Taken relative to the folder above, so the resource path keeps its leading "sprites/".
        const std::string path = std::filesystem::relative(entry.path(), root.parent_path()).string();
        SCOPED_TRACE(path);
        std::string error;
        auto sprite = Resources::TryLoad<Sprite>(path, error);
        ASSERT_NE(sprite, nullptr) << error;
        EXPECT_GT(sprite->rect().width, 0);
        EXPECT_GT(sprite->rect().height, 0);
        ++count;
    }
    // Without this an empty folder would pass.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace engine
