/*
 * Makes textures from decoded pixels and numbers them. Decoding goes through the installed
 * ImageDecoder service, so the readable formats depend on the program; a failure gives a null
 * pointer.
 */
#include "engine/image/Texture.hpp"

#include <atomic>

#include "engine/core/Runtime.hpp"
#include "engine/image/ImageDecoder.hpp"

namespace engine {

namespace {
// Atomic, so textures built on different threads get different ids; numbering starts at 1.
std::atomic<std::uint64_t> nextId{1};
}

Texture::Texture(Bitmap pixels, std::string name) : pixels_(std::move(pixels)), name_(std::move(name)), id_(nextId++) {}

std::shared_ptr<const Texture> Texture::Decode(std::span<const unsigned char> bytes, std::string_view format,
                                               std::string& error, std::string name) {
    auto pixels = Service<ImageDecoder>().Decode(bytes, format, error);
    if (!pixels) return nullptr;
    return std::make_shared<const Texture>(std::move(*pixels), std::move(name));
}

}  // namespace engine
