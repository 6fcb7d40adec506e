/*
 * Loads one shipped SVG and one absent path through the same loader, checking size and sample
 * pixels, then asks for both again to show that success and failure are each remembered.
 */
#include "engine/sdl/SdlTextureLoader.hpp"

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"

namespace engine {
namespace {

TEST(SdlTextureLoaderTest, RasterisesAnSvgAtItsOwnSizeOnceAndReportsAMissingFileOnce) {
    LogCapture log;
    SdlTextureLoader loader;
    // The red body of a piece: 76 × 70 in the file, a filled shape on a transparent ground.
    const TexturePtr body = loader.Load("sprites/pieces/body_red1.svg");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->name(), "sprites/pieces/body_red1.svg");
    EXPECT_EQ(body->width(), 76);
    EXPECT_EQ(body->height(), 70);
    EXPECT_EQ(body->pixels().GetPixel(1, 1)[3], 0);
    const auto inside = body->pixels().GetPixel(20, 60);
    EXPECT_EQ(inside[3], 255);
    EXPECT_GT(inside[0], 150) << "red";
    EXPECT_LT(inside[1], 120);
    // Comparing the pointers proves that the second load returns the same texture object, not an
    // equal copy.
    EXPECT_EQ(loader.Load("sprites/pieces/body_red1.svg"), body);

    EXPECT_EQ(loader.Load("sprites/pieces/no_such_body.svg"), nullptr);
    EXPECT_EQ(loader.Load("sprites/pieces/no_such_body.svg"), nullptr);
    // Two failed loads leave a single log entry naming the path.
    EXPECT_EQ(log.Count("sprites/pieces/no_such_body.svg"), 1u);
}

}  // namespace
}  // namespace engine
