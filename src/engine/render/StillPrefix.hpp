#pragma once
// How many leading draw commands of a frame are exactly those of the frame before: the part of
// the picture that held still (the table, the board and its places, while only the pieces, the
// sticks and the screens move over them). A backend that keeps that part drawn from one frame to
// the next only draws the rest.
//
//   const std::size_t still = prefix.Update(frame);   // 0 on the first frame
//
// Commands are compared by a fingerprint of everything that decides their pixels: kind, texture
// and its version, clip, clear colour, vertices and indices.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RenderFrame.hpp"

namespace engine {

class StillPrefix {
public:
    std::size_t Update(const RenderFrame& frame);

    // `wholePixels`: corners count cut to whole pixels toward zero.
    static std::uint64_t Fingerprint(const RenderFrame& frame, const DrawCommand& command, bool wholePixels = false);

private:
    std::vector<std::uint64_t> last_, current_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
