#pragma once
// A picture's pixels as the renderers see them: immutable once made, shared by the sprites cut
// from it. `id()` is unique per texture in the process, so a backend can keep its own copy (an
// SDL texture) keyed by it.
//
//   std::string why;
//   auto texture = engine::Texture::Decode(downloadedBytes, "", why);   // through the decoder service
//   auto sprite = engine::Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())});
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/image/Bitmap.hpp"

namespace engine {

class Texture {
public:
    Texture(Bitmap pixels, std::string name);

    int width() const { return pixels_.width(); }
    int height() const { return pixels_.height(); }
    const Bitmap& pixels() const { return pixels_; }
    // The file stem it came from, or what its maker called it.
    const std::string& name() const { return name_; }
    std::uint64_t id() const { return id_; }

    // Decodes an image file (PNG, SVG, ... as the installed decoder reads them; `format` is the
    // extension with its dot or "" to tell by the bytes). nullptr with `error` filled on failure.
    static std::shared_ptr<const Texture> Decode(std::span<const unsigned char> bytes, std::string_view format,
                                                 std::string& error, std::string name = {});

private:
    Bitmap pixels_;
    std::string name_;
    std::uint64_t id_;
};

}  // namespace engine
