#pragma once
// Pictures by asset path for the renderers that name their images (the skeleton renderer's
// regions): each file is decoded once and shared by everyone who asks for it after. The runtime's
// loader is a service: the SDL one (PNG, and SVG rasterised at the size the file gives, through
// SDL_image) where pictures are made, else a placeholder that gives each path a one-pixel white
// texture of that name, which is all a recording of the frame needs. Textures made in code are
// added by name.
//
//   auto texture = engine::Service<engine::TextureLoader>().Load("sprites/pieces/body_red1.svg");
//   if (!texture) ...                              // reported once, naming the file
//   loader.Add("flag", flagTexture);               // a skeleton region naming "texture": "flag"
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/image/Bitmap.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class TextureLoader {
public:
    virtual ~TextureLoader() = default;

    // The picture of a file under assets/; nullptr when it cannot be read.
    TexturePtr Load(const std::string& assetPath);
    // A texture added by name, or nullptr (reported once per name) until one is added.
    TexturePtr Named(const std::string& name);
    void Add(const std::string& name, TexturePtr texture);

    static std::unique_ptr<TextureLoader> CreateDefault();

protected:
    // The file's pixels, or nothing with `error` saying why.
    virtual std::optional<Bitmap> Decode(const std::string& assetPath, std::string& error) = 0;

private:
    std::map<std::string, TexturePtr, std::less<>> loaded_;  // nullptr: known to fail
    std::map<std::string, TexturePtr, std::less<>> named_;
    std::set<std::string, std::less<>> reportedNames_;
};

// One white pixel per path: headless runs, where frames are recorded rather than drawn.
class PlaceholderTextureLoader : public TextureLoader {
protected:
    std::optional<Bitmap> Decode(const std::string& assetPath, std::string& error) override;
};

}  // namespace engine
