/*
 * Reads and writes PNG files through SDL_image and compares a rendered bitmap with a stored one,
 * pixel by pixel. With the update variable set to 1, the comparison writes the picture as the
 * reference and returns before comparing anything. Otherwise it loads the reference, insists on
 * equal dimensions and counts the pixels that are too far off. The drawn picture is saved and a
 * failure added when their share passes the limit.
 */
#include "PictureCheck.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace engine::test {

namespace {

bool SavePng(const Bitmap& picture, const std::string& path) {
    // The surface borrows the bitmap's pixels instead of copying them, so the bitmap has to
    // outlive it. SDL takes a non-const pointer, hence the cast; saving only reads through it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.pixels().data()), picture.width(),
                                           picture.height(), 32, picture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool LoadPng(const std::string& path, Bitmap& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return false;
    // Whatever format the file had, the bytes become r, g, b, a in memory, the order the
    // comparison walks.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return false;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because a surface's pitch may be larger than width × 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    out = Bitmap(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

void ExpectMatchesReference(const Bitmap& actual, const std::string& name, int channelTolerance,
                            double differentShare) {
    const std::string reference = std::string(YUT_REFERENCE_DIR) + "/" + name + ".png";
    if (const char* update = std::getenv("YUT_UPDATE_REFERENCES"); update != nullptr && std::string(update) == "1") {
        // A fatal assertion leaves this function only; the calling test carries on unless it
        // checks for the failure itself.
        ASSERT_TRUE(SavePng(actual, reference)) << "could not write " << reference << ": " << IMG_GetError();
        std::cout << "[ UPDATED  ] " << reference << "\n";
        return;
    }
    Bitmap expected;
    ASSERT_TRUE(LoadPng(reference, expected))
        << "no reference picture " << reference
        << " (run the test with YUT_UPDATE_REFERENCES=1 to write it): " << IMG_GetError();
    ASSERT_EQ(actual.width(), expected.width()) << name;
    ASSERT_EQ(actual.height(), expected.height()) << name;
    std::size_t different = 0;
    int worst = 0;
    const auto& a = actual.pixels();
    const auto& b = expected.pixels();
    // One step is one pixel of four bytes. Channels off by 10, 30, 0 and 0 make the pixel off by
    // 30, which counts once against a tolerance of 24.
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int off = 0;
        for (std::size_t k = 0; k < 4; ++k)
            off = std::max(off, std::abs(static_cast<int>(a[i + k]) - static_cast<int>(b[i + k])));
        worst = std::max(worst, off);
        if (off > channelTolerance) ++different;
    }
    // A 160 × 120 picture has 19200 pixels, so the default share of 0.005 lets 96 differ and fails
    // at 97.
    const double share = static_cast<double>(different) / static_cast<double>(a.size() / 4);
    if (share > differentShare) {
        std::filesystem::create_directories(YUT_PICTURE_FAILURES_DIR);
        const std::string drawn = std::string(YUT_PICTURE_FAILURES_DIR) + "/" + name + ".png";
        SavePng(actual, drawn);
        ADD_FAILURE() << name << ": " << different << " pixels (" << share * 100 << "%) differ from " << reference
                      << " by more than " << channelTolerance << " (worst " << worst << "); the picture drawn is "
                      << drawn;
    }
}

}  // namespace engine::test
