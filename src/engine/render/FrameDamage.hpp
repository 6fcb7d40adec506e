#pragma once
// The areas of a frame whose pixels may differ from the frame before's: a backend that keeps the
// last picture only draws those again. In a steady match that is the timer bar, the sticks and a
// hopping piece, not the whole screen.
//
//   for (const PixelRect& area : damage.Update(frame)) { /* draw what touches `area`, clipped to it */ }
//
// The two frames' commands are lined up in order by fingerprint. A
// command of one frame with no partner in the other damages the pixels it can touch (its
// footprint). Outside the damage every pixel is touched by the same commands in the same order in
// both frames, so it keeps its colour. Damage is gathered into a few rectangles; when most of the
// frame changed it is the whole frame.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderFrame.hpp"

namespace engine {

class FrameDamage {
public:
    // `wholePixels`: commands are told apart by their corners cut to whole pixels (toward zero),
    // for a backend that draws them so: a piece at rest that shakes by a hair damages nothing.
    explicit FrameDamage(bool wholePixels = false) : wholePixels_(wholePixels) {}

    // Rectangles inside the frame, at most kMostAreas; they may overlap, as an L-shaped damage is
    // cheaper drawn as two. Empty when nothing changed; the whole frame the first time, after a
    // resize and after Invalidate.
    std::span<const PixelRect> Update(const RenderFrame& frame);
    // The next Update reports the whole frame (the kept picture was lost or drawn elsewhere).
    void Invalidate() { valid_ = false; }

    // How many leading commands of the frame last given to Update are those of the frame before
    // (0 when it was drawn whole): the part that held still.
    std::size_t stillCount() const { return stillCount_; }

    // Each command's footprint in the frame last given to Update, in command order.
    std::span<const PixelRect> footprints() const { return footprints_; }

    // The pixels a command can change: its bounds with a pixel of margin, cut to its clip and the
    // frame; empty when it changes none (outside the frame, or blended at zero alpha).
    static PixelRect Footprint(const RenderFrame& frame, const DrawCommand& command);
    // Everything that decides a command's pixels: kind, texture and its version, clip, clear
    // colour, vertices and indices. `wholePixels`: corners count cut to whole pixels toward zero.
    static std::uint64_t Fingerprint(const RenderFrame& frame, const DrawCommand& command, bool wholePixels);

    static constexpr std::size_t kMostAreas = 16;
    // Above this share of the frame's pixels the damage is the whole frame.
    static constexpr double kWholeFrameShare = 0.6;

private:
    struct Entry {
        std::uint64_t fingerprint;
        std::uint32_t index;
        friend auto operator<=>(const Entry&, const Entry&) = default;
    };
    void Add(PixelRect area);
    void FallBackToWholeFrame();
    void MergeClosestPair();

    std::vector<std::uint64_t> last_, current_;
    std::vector<PixelRect> lastFootprints_, footprints_;
    std::vector<Entry> lastOrder_;
    std::vector<PixelRect> areas_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
    std::size_t stillCount_ = 0;
    bool wholePixels_;
};

// Rectangle helpers shared by the damage and the backends that draw it.
bool IsEmpty(const PixelRect& r);
PixelRect Intersection(const PixelRect& a, const PixelRect& b);
PixelRect Union(const PixelRect& a, const PixelRect& b);
long long Area(const PixelRect& r);

}  // namespace engine
