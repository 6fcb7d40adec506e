#pragma once
// Frame rectangles handed to SDL, shared by the software backend's parts.
#include <SDL.h>

#include <optional>

#include "engine/render/RenderFrame.hpp"

namespace engine {

inline SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

// Cuts what the renderer draws next to `clip`, or to nothing but its viewport.
inline void SetClip(SDL_Renderer* renderer, std::optional<PixelRect> clip) {
    if (clip) {
        const SDL_Rect rect = ToSdl(*clip);
        SDL_RenderSetClipRect(renderer, &rect);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
}

}  // namespace engine
