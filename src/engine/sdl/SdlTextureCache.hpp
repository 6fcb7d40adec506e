#pragma once
// The frame's textures as SDL textures of one renderer. A texture is uploaded the first time a
// frame uses it and again when its version moved (its pixels changed); the copies of textures
// that are gone are dropped every few hundred frames, so a scene that loads and drops pictures
// does not fill the renderer's memory.
//
//   SdlTextureCache textures(renderer);
//   textures.BeginFrame();                          // once a frame, before drawing
//   SDL_Texture* shown = textures.Upload(command.texture);
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderFrame.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // Counts a frame; every kSweepEveryFrames it drops the copies of textures that are gone.
    void BeginFrame();
    // The texture's SDL copy, up to date with its pixels; nullptr for an empty texture, or when SDL
    // cannot make one (logged).
    SDL_Texture* Upload(const TexturePtr& texture);
    // Drops the copies of textures nobody holds any more.
    void DropDeadTextures();

    std::size_t size() const { return textures_.size(); }

    static constexpr long kSweepEveryFrames = 300;

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::weak_ptr<const Texture> source;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Uploaded> textures_;
    long frames_ = 0;
};

}  // namespace engine
