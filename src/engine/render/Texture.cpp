/*
 * Keeps a picture's pixels under a process-wide id and caches two things worked out from them:
 * whether it is opaque, and its white silhouette. SetPixels just moves the version; each cache
 * remembers the version it was made for and is redone at the next query that finds a difference.
 */
#include "engine/render/Texture.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> lastTextureId{0};
}

Texture::Texture(std::string name, Bitmap pixels)
    : id_(++lastTextureId), name_(std::move(name)), pixels_(std::move(pixels)) {}

std::shared_ptr<Texture> Texture::Create(std::string name, Bitmap pixels) {
    return std::make_shared<Texture>(std::move(name), std::move(pixels));
}

void Texture::SetPixels(Bitmap pixels) {
    pixels_ = std::move(pixels);
    ++version_;
}

bool Texture::opaque() const {
    // opaqueVersion_ starts at 0 and version_ at 1, so the first call has to scan.
    if (opaqueVersion_ != version_) {
        const auto& bytes = pixels_.pixels();
        opaque_ = true;
        for (std::size_t i = 3; i < bytes.size() && opaque_; i += 4) opaque_ = bytes[i] == 255;
        opaqueVersion_ = version_;
    }
    return opaque_;
}

std::shared_ptr<const Texture> Texture::Silhouette() const {
    if (silhouette_ && silhouetteVersion_ == version_) return silhouette_;
    std::vector<std::uint8_t> white = pixels_.pixels();
    for (std::size_t i = 0; i + 3 < white.size(); i += 4) white[i] = white[i + 1] = white[i + 2] = 255;
    Bitmap shape(pixels_.width(), pixels_.height(), std::move(white));
    if (silhouette_) {
        // Refilling the same object keeps its id and moves its version, so holders of the earlier
        // silhouette get the new shape.
        silhouette_->SetPixels(std::move(shape));
    } else {
        silhouette_ = Create(name_ + " (silhouette)", std::move(shape));
    }
    silhouetteVersion_ = version_;
    return silhouette_;
}

}  // namespace engine
