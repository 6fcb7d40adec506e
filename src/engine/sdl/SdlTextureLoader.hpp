#pragma once
// The texture loader of windows and captures: files under assets/ decoded by SDL_image (PNG, and
// SVG rasterised at the width and height the file gives), with errors naming the file.
//
//   runtime.services().Install<engine::TextureLoader>(std::make_shared<engine::SdlTextureLoader>());
#include "engine/render/TextureLoader.hpp"

namespace engine {

class SdlTextureLoader : public TextureLoader {
protected:
    std::optional<Bitmap> Decode(const std::string& assetPath, std::string& error) override;
};

}  // namespace engine
