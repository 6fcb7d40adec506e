/*
 * Decodes image bytes from memory into an RGBA Bitmap. Decode wraps the bytes in an SDL stream,
 * loads them with the type TypeOf derives from the extension, converts the surface to one pixel
 * format and copies it row by row. A failure at one of the steps before the copy fills error and
 * returns nothing.
 */
#include "engine/sdl/SdlImageDecoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>
#include <memory>

#include "engine/core/Services.hpp"

namespace engine {

namespace {

// SDL_image's type names by extension; "" lets it tell the format from the bytes.
const char* TypeOf(std::string_view format) {
    // The match is exact, so .PNG in capitals falls through to detection from the bytes. TGA has
    // no signature at its start and needs to be named.
    if (format == ".png") return "PNG";
    if (format == ".svg") return "SVG";
    if (format == ".jpg" || format == ".jpeg") return "JPG";
    if (format == ".bmp") return "BMP";
    if (format == ".gif") return "GIF";
    if (format == ".tga") return "TGA";
    if (format == ".webp") return "WEBP";
    return nullptr;
}

}  // namespace

std::optional<Bitmap> SdlImageDecoder::Decode(std::span<const unsigned char> bytes, std::string_view format,
                                              std::string& error) const {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the image is too large";
        return std::nullopt;
    }
    // The stream reads the caller's memory in place, so bytes must stay valid until loading ends.
    // Empty input yields no stream and ends in the error below.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // Freeing the stream is left to SDL_image (freesrc = 1), also on failure.
    const char* type = TypeOf(format);
    SDL_Surface* loaded = type ? IMG_LoadTyped_RW(rw, 1, type) : IMG_Load_RW(rw, 1);
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> source(loaded, SDL_FreeSurface);
    // RGBA32 is R, G, B, A in memory order on every platform, as Bitmap keeps them.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
        SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < height; ++y) {
        // SDL may pad rows, so source rows are pitch bytes apart while those of pixels are width *
        // 4: at width 3, row 2 starts at byte 24 of pixels.
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    static_cast<std::size_t>(width) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return Bitmap(width, height, std::move(pixels));
}

void SdlImageDecoder::Install(Services& services) {
    services.Install<ImageDecoder>(std::unique_ptr<ImageDecoder>(std::make_unique<SdlImageDecoder>()));
}

}  // namespace engine
