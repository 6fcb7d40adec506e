/*
 * Decodes an image file into a tightly packed RGBA bitmap, converting whatever pixel format
 * SDL_image delivers and freeing each surface on every path.
 */
#include "engine/sdl/SdlTextureLoader.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "base/assets/AssetPath.hpp"

namespace engine {

std::optional<Bitmap> SdlTextureLoader::Decode(const std::string& assetPath, std::string& error) {
    const std::string file = base::AssetPath(assetPath);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        error = file + ": " + IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any byte order of the machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = file + ": " + SDL_GetError();
        return std::nullopt;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because the surface's pitch may exceed width * 4, while the bitmap's
        // rows follow each other without gaps.
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * row, static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
    }
    SDL_UnlockSurface(rgba);
    Bitmap bitmap(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return bitmap;
}

}  // namespace engine
