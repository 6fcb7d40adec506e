/*
 * Keeps two separate maps of textures: pictures decoded on the first Load of a path, and textures
 * put in under a name through Add. Load leaves the decoding to the subclass's Decode, and Named
 * never falls back to a file.
 */
#include "engine/render/TextureLoader.hpp"

#include "engine/log/Log.hpp"

namespace engine {

std::unique_ptr<TextureLoader> TextureLoader::CreateDefault() { return std::make_unique<PlaceholderTextureLoader>(); }

TexturePtr TextureLoader::Load(const std::string& assetPath) {
    if (auto it = loaded_.find(assetPath); it != loaded_.end()) return it->second;
    std::string error;
    std::optional<Bitmap> pixels = Decode(assetPath, error);
    TexturePtr texture;
    if (pixels) {
        texture = Texture::Create(assetPath, std::move(*pixels));
    } else {
        Log::Error("Picture {} could not be loaded: {}", assetPath, error);
    }
    // A failure is stored too, as a null pointer, so a bad path is decoded and logged once.
    loaded_.emplace(assetPath, texture);
    return texture;
}

TexturePtr TextureLoader::Named(const std::string& name) {
    if (auto it = named_.find(name); it != named_.end()) return it->second;
    if (reportedNames_.insert(name).second) Log::Error("No texture named \"{}\" has been added", name);
    return nullptr;
}

// Adding a name again replaces its texture for later lookups.
void TextureLoader::Add(const std::string& name, TexturePtr texture) { named_[name] = std::move(texture); }

std::optional<Bitmap> PlaceholderTextureLoader::Decode(const std::string&, std::string&) {
    Bitmap pixel(1, 1);
    pixel.SetPixel(0, 0, {255, 255, 255, 255});
    return pixel;
}

}  // namespace engine
