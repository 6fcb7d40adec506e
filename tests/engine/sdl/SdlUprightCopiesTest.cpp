/*
 * Checks which quads are drawn as plain texture copies, by the result of Draw and by a pixel of
 * the memory surface. Each case goes through a fresh frame: AddTriangles records the quad as a
 * command, the target is cleared to black, and Draw either copies the red texture and returns
 * true, or returns false and leaves the target black. The last check needs only the returned
 * value.
 */
#include "engine/sdl/SdlUprightCopies.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/sdl/SdlTextureCache.hpp"

namespace engine {
namespace {

constexpr Color32 kWhite{255, 255, 255, 255};

// A quad from its corners in order around it, as two triangles sharing a diagonal.
struct QuadCase {
    const char* name;
    std::array<DrawVertex, 4> corners;
    bool drawnAsCopies;
};

// The flipped case keeps the upright corners but runs u from 1 to 0 as x goes from 2 to 6; the
// turned one is a diamond around (4, 4).
const QuadCase kQuads[] = {
    {"upright",
     {{{{2, 2}, kWhite, {0, 0}}, {{6, 2}, kWhite, {1, 0}}, {{6, 6}, kWhite, {1, 1}}, {{2, 6}, kWhite, {0, 1}}}},
     true},
    {"texture flipped left to right",
     {{{{2, 2}, kWhite, {1, 0}}, {{6, 2}, kWhite, {0, 0}}, {{6, 6}, kWhite, {0, 1}}, {{2, 6}, kWhite, {1, 1}}}},
     false},
    {"turned half a right angle",
     {{{{4, 1}, kWhite, {0, 0}}, {{7, 4}, kWhite, {1, 0}}, {{4, 7}, kWhite, {1, 1}}, {{1, 4}, kWhite, {0, 1}}}},
     false},
    {"two colours",
     {{{{2, 2}, kWhite, {0, 0}},
       {{6, 2}, {255, 0, 0, 255}, {1, 0}},
       {{6, 6}, kWhite, {1, 1}},
       {{2, 6}, kWhite, {0, 1}}}},
     false},
};

TEST(SdlUprightCopiesTest, OnlyUprightOneColourRectanglesWithTheTextureUprightAreDrawnAsCopies) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        SdlTextureCache textures(renderer);
        SdlUprightCopies copies(renderer);
        Bitmap red(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) red.SetPixel(x, y, {255, 0, 0, 255});
        const TexturePtr texture = Texture::Create("red", std::move(red));
        SDL_Texture* uploaded = textures.Upload(texture);
        ASSERT_NE(uploaded, nullptr);
        const int indices[] = {0, 1, 2, 0, 2, 3};
        for (const QuadCase& quad : kQuads) {
            SCOPED_TRACE(quad.name);
            RenderFrame frame;
            frame.Reset(8, 8);
            const DrawCommand& command =
                frame.AddTriangles(texture, quad.corners, indices, std::nullopt, "Test", "red");
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            EXPECT_EQ(copies.Draw(frame, command, uploaded, std::nullopt, false), quad.drawnAsCopies);
            // SDL may queue draw calls; the flush carries them out before the surface's memory is
            // read directly.
            SDL_RenderFlush(renderer);
            // Drawn as copies: the texture scaled to the rectangle; else nothing is drawn.
            const auto* pixel = static_cast<const std::uint8_t*>(surface->pixels) + 3 * surface->pitch + 3 * 4;
            // Byte 0 of an RGBA32 pixel is red. Pixel (3, 3) lies inside every quad of the table,
            // the diamond included, so 0 means the quad was not drawn rather than drawn elsewhere.
            EXPECT_EQ(pixel[0], quad.drawnAsCopies ? 255 : 0);
        }
        // Without indices SDL would take the corners for consecutive triangles: never copies.
        RenderFrame frame;
        frame.Reset(8, 8);
        const DrawCommand& listed = frame.AddTriangles(texture, kQuads[0].corners, {}, std::nullopt, "Test", "red");
        EXPECT_FALSE(copies.Draw(frame, listed, uploaded, std::nullopt, false));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
