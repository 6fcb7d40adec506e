#include "engine/sdl/SdlUprightCopies.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/sdl/SdlRect.hpp"

namespace engine {

namespace {

// The command's upright rectangles, one per pair of triangles that share two corners, each in one
// colour with the texture upright on it; false when any pair is not such a rectangle.
bool UprightCopies(const RenderFrame& frame, const DrawCommand& c, std::vector<SdlUprightCopies::Copy>& copies) {
    const auto vertices = frame.VerticesOf(c);
    const auto indices = frame.IndicesOf(c);
    if (indices.empty() || indices.size() % 6 != 0) return false;
    const glm::vec2 texels(static_cast<float>(c.texture->width()), static_cast<float>(c.texture->height()));
    for (std::size_t t = 0; t < indices.size(); t += 6) {
        const std::span<const int> a = indices.subspan(t, 3), b = indices.subspan(t + 3, 3);
        std::array<int, 4> corners{a[0], a[1], a[2], -1};
        int shared = 0;
        for (const int i : b) {
            if (std::find(a.begin(), a.end(), i) != a.end()) {
                ++shared;
            } else {
                corners[3] = i;
            }
        }
        if (shared != 2 || corners[3] < 0) return false;
        const DrawVertex* low = &vertices[static_cast<std::size_t>(corners[0])];
        const DrawVertex* high = low;
        for (const int k : corners) {
            const DrawVertex& v = vertices[static_cast<std::size_t>(k)];
            if (!(v.color == low->color)) return false;
            if (v.position.x + v.position.y < low->position.x + low->position.y) low = &v;
            if (v.position.x + v.position.y > high->position.x + high->position.y) high = &v;
        }
        // Upright, and the texture upright with it: every corner has its x and u from one side
        // and its y and v from the other.
        for (const int k : corners) {
            const DrawVertex& v = vertices[static_cast<std::size_t>(k)];
            const bool left = v.position.x == low->position.x, top = v.position.y == low->position.y;
            if (!left && v.position.x != high->position.x) return false;
            if (!top && v.position.y != high->position.y) return false;
            if (v.uv.x != (left ? low->uv.x : high->uv.x) || v.uv.y != (top ? low->uv.y : high->uv.y)) return false;
        }
        if (low->position.x == high->position.x || low->position.y == high->position.y) return false;
        if (!(low->uv.x < high->uv.x && low->uv.y < high->uv.y)) return false;
        // Texel edges to the nearest whole texel, corners cut to whole pixels as SDL cuts them.
        const glm::ivec2 from(glm::round(low->uv * texels)), upto(glm::round(high->uv * texels));
        const glm::ivec2 to(glm::trunc(low->position)), end(glm::trunc(high->position));
        SdlUprightCopies::Copy copy;
        copy.from = {from.x, from.y, std::max(1, upto.x - from.x), std::max(1, upto.y - from.y)};
        copy.to = {to.x, to.y, end.x - to.x, end.y - to.y};
        copy.tint = low->color;
        copies.push_back(copy);
    }
    return true;
}

}  // namespace

bool SdlUprightCopies::Draw(const RenderFrame& frame, const DrawCommand& command, SDL_Texture* texture,
                            std::optional<PixelRect> clip, bool blend) {
    copies_.clear();
    if (!UprightCopies(frame, command, copies_)) return false;
    const Texture& source = *command.texture;
    constexpr Color32 kWhite{255, 255, 255, 255};
    // Scaled and tinted pictures first: making one switches the render target.
    for (Copy& copy : copies_) {
        if (copy.to.width <= 0 || copy.to.height <= 0) {
            copy.picture = nullptr;
        } else if (copy.from.width == copy.to.width && copy.from.height == copy.to.height && copy.tint == kWhite) {
            copy.picture = texture;
        } else {
            copy.picture = pictures_.Get(texture, source.id(), source.version(), copy.from, copy.to.width,
                                         copy.to.height, copy.tint);
        }
    }
    SetClip(renderer_, clip);
    for (const Copy& copy : copies_) {
        if (copy.picture == nullptr) continue;
        SDL_SetTextureBlendMode(copy.picture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const SDL_Rect from = ToSdl(copy.from), to = ToSdl(copy.to);
        SDL_RenderCopy(renderer_, copy.picture, copy.picture == texture ? &from : nullptr, &to);
    }
    return true;
}

}  // namespace engine
