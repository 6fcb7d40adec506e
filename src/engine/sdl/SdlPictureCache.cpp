/*
 * Makes scaled, tinted copies of texture parts and hands the same copy back while the request
 * stays equal. Get looks the full request up in entries_, and on a miss renders the picture into a
 * new target texture; EndFrame then drops old ones. The map and recent_ must hold the same keys,
 * and pixels_ their total size, because eviction finds its entries through the back of the list.
 */
#include "engine/sdl/SdlPictureCache.hpp"

#include <SDL.h>

namespace engine {

std::size_t SdlPictureCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(k.textureId);
    mix(k.version);
    // Two 32-bit values share one word. The cast of the low half keeps a negative y from
    // sign-extending over the bits of x.
    mix(static_cast<std::uint64_t>(k.x) << 32 | static_cast<std::uint32_t>(k.y));
    mix(static_cast<std::uint64_t>(k.w) << 32 | static_cast<std::uint32_t>(k.h));
    mix(static_cast<std::uint64_t>(k.width) << 32 | static_cast<std::uint32_t>(k.height));
    mix(k.tint);
    return static_cast<std::size_t>(h);
}

SdlPictureCache::~SdlPictureCache() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* SdlPictureCache::Get(SDL_Texture* source, std::uint64_t textureId, std::uint64_t version,
                                  const PixelRect& from, int width, int height, Color32 tint) {
    const Key key{textureId,
                  version,
                  from.x,
                  from.y,
                  from.width,
                  from.height,
                  width,
                  height,
                  static_cast<std::uint32_t>(tint.r) << 24 | static_cast<std::uint32_t>(tint.g) << 16 |
                      static_cast<std::uint32_t>(tint.b) << 8 | tint.a};
    if (auto found = entries_.find(key); found != entries_.end()) {
        // Splicing moves the node without invalidating iterators, so the one stored in the entry
        // stays good.
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        found->second.lastUsed = frame_;
        return found->second.texture;
    }
    SDL_Texture* picture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (picture == nullptr) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, picture) != 0) {
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    // Copied without blending, the tint multiplies colour and alpha alike: blending the result
    // untinted gives what blending the source tinted gives.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source, tint.a);
    const SDL_Rect rect{from.x, from.y, from.width, from.height};
    SDL_RenderCopy(renderer_, source, &rect, nullptr);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    // Pushed before the entry is made, so that begin() is this picture's own node.
    recent_.push_front(key);
    const long long pixels = static_cast<long long>(width) * height;
    entries_.emplace(key, Entry{picture, pixels, frame_, recent_.begin()});
    pixels_ += pixels;
    return picture;
}

void SdlPictureCache::EndFrame() {
    ++frame_;
    while (!recent_.empty()) {
        const auto found = entries_.find(recent_.back());
        // The list is ordered by last use, so the first picture that may stay ends the search.
        // Over budget, even one used this frame goes. Used in frame 10, a picture within budget
        // goes when frame_ reaches 610.
        if (pixels_ <= kBudgetPixels && frame_ - found->second.lastUsed < kIdleFrames) break;
        SDL_DestroyTexture(found->second.texture);
        pixels_ -= found->second.pixels;
        entries_.erase(found);
        recent_.pop_back();
    }
}

}  // namespace engine
