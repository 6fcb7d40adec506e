#pragma once
// Pictures scaled and tinted to the size and colour they are shown at, for SDL's software
// renderer: it blends an unscaled, untinted copy several times faster than a scaled or tinted
// one, and a clip cuts an unscaled copy exactly. A panel that stays put is scaled once; a picture
// that grows every frame is scaled every frame, which still costs less than blending it scaled.
//
//   SDL_Texture* shown = cache.Get(texture, id, version, from, 273, 126, tint);
//   SDL_RenderCopy(renderer, shown, nullptr, &to);   // to is 273×126
//   cache.EndFrame();
#include <cstdint>
#include <list>
#include <unordered_map>

#include "engine/render/RenderFrame.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlPictureCache {
public:
    explicit SdlPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlPictureCache();
    SdlPictureCache(const SdlPictureCache&) = delete;
    SdlPictureCache& operator=(const SdlPictureCache&) = delete;

    // `from` of `source` scaled to width×height and multiplied by `tint`, with straight alpha,
    // made on first use (nullptr when the renderer cannot). Changes the render target and
    // restores it; the caller sets its clip afterwards.
    SDL_Texture* Get(SDL_Texture* source, std::uint64_t textureId, std::uint64_t version, const PixelRect& from,
                     int width, int height, Color32 tint);
    // Drops pictures unused for kIdleFrames, and the least recently used past the budget; call
    // once a frame.
    void EndFrame();

    std::size_t size() const { return entries_.size(); }

    // Pixels kept at most (32 MiB of pictures).
    static constexpr long long kBudgetPixels = 8ll * 1024 * 1024;
    static constexpr long kIdleFrames = 600;

private:
    struct Key {
        std::uint64_t textureId, version;
        int x, y, w, h, width, height;
        std::uint32_t tint;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture;
        long long pixels;
        long lastUsed;
        std::list<Key>::iterator recent;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::list<Key> recent_;  // most recently used first
    long long pixels_ = 0;
    long frame_ = 0;
};

}  // namespace engine
