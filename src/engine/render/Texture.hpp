#pragma once
// A picture the renderers draw from: RGBA8 pixels (rows top to bottom) with a process-unique id and
// a version that moves whenever the pixels are replaced. Textures are shared (sprites, texts and
// materials hold them); a backend uploads a texture the first time a draw uses it and again after
// its version moved, and drops its copy once the texture is gone.
//
//   auto texture = engine::Texture::Create("board", std::move(bitmap));
//   auto sprite = engine::Sprite::Create(texture, {0, 0, 256, 256}, {0.5f, 0.5f}, 100);
//   texture->SetPixels(std::move(redrawn));      // the next frame shows the new pixels
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/Bitmap.hpp"

namespace engine {

class Texture {
public:
    Texture(std::string name, Bitmap pixels);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(std::string name, Bitmap pixels);

    // Never 0, never reused within the process.
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    int width() const { return pixels_.width(); }
    int height() const { return pixels_.height(); }
    const Bitmap& pixels() const { return pixels_; }
    std::uint64_t version() const { return version_; }

    void SetPixels(Bitmap pixels);
    // Every pixel fully opaque (backends skip blending such pictures); worked out once per version.
    bool opaque() const;

    // The same picture in white with its alpha kept: what a fill shader tints to lay a flat colour
    // over the picture's shape. Made on first use and again after the pixels changed.
    std::shared_ptr<const Texture> Silhouette() const;

private:
    std::uint64_t id_;
    std::string name_;
    Bitmap pixels_;
    std::uint64_t version_ = 1;
    mutable std::uint64_t opaqueVersion_ = 0;
    mutable bool opaque_ = false;
    mutable std::shared_ptr<Texture> silhouette_;
    mutable std::uint64_t silhouetteVersion_ = 0;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace engine
