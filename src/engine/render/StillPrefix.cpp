/*
 * Hashes each draw command of a frame and counts how many leading hashes equal those of the frame
 * before. Update keeps the hashes and the frame size for its next call, so frames must be passed
 * in the order they are drawn. Fingerprint holds no state and can be called by itself.
 */
#include "engine/render/StillPrefix.hpp"

#include <algorithm>

namespace engine {

namespace {

// FNV-1a over bytes.
class Hash {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        // Padding bytes inside T would be hashed too, so Fingerprint passes colours and rectangles
        // member by member.
        Bytes(&v, sizeof v);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t StillPrefix::Fingerprint(const RenderFrame& frame, const DrawCommand& c, bool wholePixels) {
    Hash h;
    h.Value(c.kind);
    h.Value(c.texture ? c.texture->id() : 0);
    h.Value(c.texture ? c.texture->version() : 0);
    const PixelRect clip = c.clip.value_or(PixelRect{-1, -1, -1, -1});
    h.Value(clip.x);
    h.Value(clip.y);
    h.Value(clip.width);
    h.Value(clip.height);
    h.Value(c.clearColor.r);
    h.Value(c.clearColor.g);
    h.Value(c.clearColor.b);
    h.Value(c.clearColor.a);
    for (const DrawVertex& v : frame.VerticesOf(c)) {
        // With wholePixels, x = 10.2 and x = 10.9 both hash as 10.
        h.Value(wholePixels ? glm::trunc(v.position) : v.position);
        h.Value(v.color.r);
        h.Value(v.color.g);
        h.Value(v.color.b);
        h.Value(v.color.a);
        h.Value(v.uv);
    }
    const auto indices = frame.IndicesOf(c);
    h.Bytes(indices.data(), indices.size_bytes());
    return h.value();
}

std::size_t StillPrefix::Update(const RenderFrame& frame) {
    current_.clear();
    for (const DrawCommand& c : frame.commands()) current_.push_back(Fingerprint(frame, c));
    // Stops at the end of the shorter list. Hashes a, b, d, e after a, b, c give 2; on the first
    // call last_ is empty, which gives 0.
    const auto differ = std::mismatch(current_.begin(), current_.end(), last_.begin(), last_.end());
    const bool resized = frame.width() != width_ || frame.height() != height_;
    const auto still = resized ? 0 : static_cast<std::size_t>(differ.first - current_.begin());
    width_ = frame.width();
    height_ = frame.height();
    // Swapping lets both vectors keep their storage for later frames.
    std::swap(last_, current_);
    return still;
}

}  // namespace engine
