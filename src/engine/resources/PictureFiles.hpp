#pragma once
// Pictures as assets: decoding image bytes into textures through the runtime's decoder, and the
// description Resources uses to load sprites from files.
//
//   std::string why;
//   engine::TexturePtr texture = engine::DecodeTexture(downloaded, "", why);   // a download
//   auto sprite = engine::Sprite::Create(texture);                              // whole, centred, 100 ppu
//
// A sprite file covers the whole picture with the pivot in the centre and 100 pixels per unit,
// unless a sidecar "<name>.sprite.json" beside it says otherwise (the rectangle in pixels from
// the picture's bottom-left corner, as sprites measure it):
//   { "rect": [x, y, width, height], "pivot": [0.5, 0], "pixelsPerUnit": 64 }
#include <span>
#include <string>
#include <string_view>

#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

// `format` is the extension with its dot (".png") or "" to tell by the bytes. nullptr with
// `error` filled when the installed decoder cannot read them.
TexturePtr DecodeTexture(std::span<const unsigned char> bytes, std::string_view format, std::string& error,
                         std::string name = {});

ResourceType SpriteResourceType();
// Textures straight from picture files (a raw image's texture), found like sprites.
ResourceType TextureResourceType();

}  // namespace engine
