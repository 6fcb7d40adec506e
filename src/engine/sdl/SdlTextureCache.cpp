/*
 * Keeps one SDL copy per texture id, which Upload reuses, refills or remakes by comparing version
 * and size, while the frame count paces the sweep of copies whose source has expired.
 */
#include "engine/sdl/SdlTextureCache.hpp"

#include <SDL.h>

#include "engine/log/Log.hpp"

namespace engine {

SdlTextureCache::~SdlTextureCache() {
    for (auto& [id, uploaded] : textures_) SDL_DestroyTexture(uploaded.texture);
}

void SdlTextureCache::BeginFrame() {
    // Counting comes before the test, so the first sweep falls on call 300, not on the first.
    if (++frames_ % kSweepEveryFrames == 0) DropDeadTextures();
}

SDL_Texture* SdlTextureCache::Upload(const TexturePtr& texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return nullptr;
    Uploaded& entry = textures_[texture->id()];
    if (entry.texture && entry.version == texture->version()) return entry.texture;
    // An SDL texture's size is fixed, so a resize needs a new one; a version change alone refills
    // the old one below.
    if (entry.texture && (entry.width != texture->width() || entry.height != texture->height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (entry.texture == nullptr) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width(),
                                          texture->height());
        if (entry.texture == nullptr) {
            Log::Error("Texture {} ({}x{}) could not be uploaded: {}", texture->name(), texture->width(),
                       texture->height(), SDL_GetError());
            // Leaves no empty entry behind, so the next call tries again; `entry` dangles from
            // here.
            textures_.erase(texture->id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.width = texture->width();
        entry.height = texture->height();
        entry.source = texture;
    }
    // The pitch is in bytes, four a pixel: 100 pixels wide gives 400.
    SDL_UpdateTexture(entry.texture, nullptr, texture->pixels().pixels().data(), texture->width() * 4);
    entry.version = texture->version();
    return entry.texture;
}

void SdlTextureCache::DropDeadTextures() {
    std::erase_if(textures_, [](auto& item) {
        if (!item.second.source.expired()) return false;
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace engine
