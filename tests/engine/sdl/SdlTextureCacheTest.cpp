/*
 * Runs the texture cache against a software renderer that draws into an 8×8 memory surface, so no
 * window is needed. The fixture builds surface, renderer and cache in that order, each resting on
 * the one before. The tests then compare the SDL_Texture pointers that Upload returns, and the
 * cache's size, to tell a kept copy from a dropped one.
 */
#include "engine/sdl/SdlTextureCache.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

class SdlTextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        cache = std::make_unique<SdlTextureCache>(renderer);
    }
    void TearDown() override {
        // SDL_DestroyRenderer also frees the renderer's textures, so the cache holding pointers to
        // them goes first.
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlTextureCache> cache;
};

TEST_F(SdlTextureCacheTest, DropsOnlyTexturesWhoseSourceDiedAndOnlyOnTheSweepFrame) {
    auto kept = Texture::Create("kept", Bitmap(2, 2));
    auto gone = Texture::Create("gone", Bitmap(2, 2));
    SDL_Texture* keptCopy = cache->Upload(kept);
    ASSERT_NE(keptCopy, nullptr);
    ASSERT_NE(cache->Upload(gone), nullptr);
    gone.reset();
    // Starting at 1 makes this one call short of kSweepEveryFrames: both copies must still be
    // there, and the next BeginFrame is the sweep.
    for (long frame = 1; frame < SdlTextureCache::kSweepEveryFrames; ++frame) cache->BeginFrame();
    EXPECT_EQ(cache->size(), 2u);
    cache->BeginFrame();
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->Upload(kept), keptCopy) << "a live texture keeps its copy";
}

TEST_F(SdlTextureCacheTest, NewPixelsKeepTheCopyUnlessTheSizeChanged) {
    auto texture = Texture::Create("swatch", Bitmap(2, 2));
    SDL_Texture* first = cache->Upload(texture);
    ASSERT_NE(first, nullptr);
    texture->SetPixels(Bitmap(2, 2));
    EXPECT_EQ(cache->Upload(texture), first);

    texture->SetPixels(Bitmap(4, 1));
    int w = 0, h = 0;
    ASSERT_EQ(SDL_QueryTexture(cache->Upload(texture), nullptr, nullptr, &w, &h), 0);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(cache->size(), 1u);

    EXPECT_EQ(cache->Upload(Texture::Create("empty", Bitmap(0, 0))), nullptr);
    EXPECT_EQ(cache->Upload(nullptr), nullptr);
    EXPECT_EQ(cache->size(), 1u);
}

}  // namespace
}  // namespace engine
