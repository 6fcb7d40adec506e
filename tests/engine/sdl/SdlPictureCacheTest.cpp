/*
 * Asks the cache for scaled and tinted copies of a two-texel texture, reads their pixels back and
 * counts the entries. Everything runs on SDL's software renderer drawing into a small surface, so
 * no window is needed. Get() makes a picture or hands out the one it has, and EndFrame() marks the
 * passing of a frame, by which unused pictures age.
 */
#include "engine/sdl/SdlPictureCache.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace engine {
namespace {

class SdlPictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        // Two texels: opaque red, then half-transparent green.
        source = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 1);
        const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 128};
        // The last argument is the row length in bytes: two texels of four bytes.
        SDL_UpdateTexture(source, nullptr, texels, 8);
    }
    void TearDown() override {
        // The cache goes first, since its textures belong to the renderer and must be released
        // while that still exists.
        cache.reset();
        SDL_DestroyTexture(source);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // The picture's pixel as straight-alpha r, g, b, a.
    SDL_Color PixelOf(SDL_Texture* picture, int x, int y) {
        // SDL reads pixels from the current render target, so the picture becomes the target for
        // the read and the former one is put back.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, picture);
        std::uint32_t argb = 0;
        const SDL_Rect at{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        SDL_SetRenderTarget(renderer, previous);
        // The packed value holds alpha in the top byte, then red, green and blue; each cast keeps
        // the low 8 bits after the shift.
        return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* source = nullptr;
    std::unique_ptr<SdlPictureCache> cache;
};

TEST_F(SdlPictureCacheTest, APictureIsScaledAndTintedOnceAndGivenAgainForTheSameSizeAndTint) {
    cache = std::make_unique<SdlPictureCache>(renderer);
    // The two texels become 4 × 2 pixels, and the tint's alpha of 128 multiplies theirs: 255 gives
    // 128, and 128 × 128 / 255 gives about 64.
    SDL_Texture* picture = cache->Get(source, 7, 1, {0, 0, 2, 1}, 4, 2, {255, 255, 255, 128});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(SDL_GetRenderTarget(renderer), nullptr) << "the render target is given back";
    // Each texel covers 2×2 pixels; the tint halves alpha and keeps colour.
    const SDL_Color left = PixelOf(picture, 1, 1), right = PixelOf(picture, 2, 0);
    EXPECT_EQ(left.r, 255);
    EXPECT_NEAR(left.a, 128, 1);
    EXPECT_EQ(right.g, 255);
    EXPECT_NEAR(right.a, 64, 1);
    EXPECT_EQ(cache->Get(source, 7, 1, {0, 0, 2, 1}, 4, 2, {255, 255, 255, 128}), picture);
    EXPECT_EQ(cache->size(), 1u);
    // Another size, tint or version of the texture is another picture.
    EXPECT_NE(cache->Get(source, 7, 1, {0, 0, 2, 1}, 6, 2, {255, 255, 255, 128}), picture);
    EXPECT_NE(cache->Get(source, 7, 1, {0, 0, 2, 1}, 4, 2, {255, 0, 0, 128}), picture);
    EXPECT_NE(cache->Get(source, 7, 2, {0, 0, 2, 1}, 4, 2, {255, 255, 255, 128}), picture);
    // The first picture and the three variants; the repeated request above added nothing.
    EXPECT_EQ(cache->size(), 4u);
}

TEST_F(SdlPictureCacheTest, PicturesUnusedForAWhileAreDroppedAndUsedOnesKept) {
    cache = std::make_unique<SdlPictureCache>(renderer);
    cache->Get(source, 7, 1, {0, 0, 2, 1}, 4, 2, {255, 255, 255, 255});
    cache->Get(source, 7, 1, {0, 0, 2, 1}, 8, 2, {255, 255, 255, 255});
    // The 4-wide picture is asked for only before the loop and sits idle for one frame more than
    // the limit, while the 8-wide one is used in every frame.
    for (long frame = 0; frame < SdlPictureCache::kIdleFrames + 1; ++frame) {
        cache->Get(source, 7, 1, {0, 0, 2, 1}, 8, 2, {255, 255, 255, 255});
        cache->EndFrame();
    }
    EXPECT_EQ(cache->size(), 1u);
}

}  // namespace
}  // namespace engine
