/*
 * Finds what changed between two frames by comparing their draw commands, without looking at
 * pixels. Update hashes the commands, lines the list up with the stored one, and hands the
 * footprints of unmatched commands, old and new, to Add, which keeps the areas few by merging. The
 * new lists then replace the stored ones, so Update must see the frames in the order they are
 * drawn. The returned span points into a member that the next Update rewrites.
 */
#include "engine/render/FrameDamage.hpp"

#include <algorithm>
#include <limits>

namespace engine {

bool IsEmpty(const PixelRect& r) { return r.width <= 0 || r.height <= 0; }

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Right and bottom edges are exclusive, so rectangles that only touch give an empty result: x
    // 0 to 10 and x 10 to 20 meet at x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty {0, 0, 0, 0} would otherwise drag the result to the origin: with {100, 100, 10, 10}
    // it would give {0, 0, 110, 110}.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long Area(const PixelRect& r) {
    // Widened before multiplying so the product cannot overflow int. The empty check also keeps
    // two negative sides from making a positive area.
    return IsEmpty(r) ? 0 : static_cast<long long>(r.width) * static_cast<long long>(r.height);
}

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
        // Hashes raw object bytes, so T must be a type without padding.
        Bytes(&v, sizeof v);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t FrameDamage::Fingerprint(const RenderFrame& frame, const DrawCommand& c, bool wholePixels) {
    Hash h;
    h.Value(c.kind);
    h.Value(c.texture ? c.texture->id() : 0);
    // A texture that keeps its id but gets a new version no longer matches.
    h.Value(c.texture ? c.texture->version() : 0);
    // No clip hashes as all -1, which keeps it apart from a clip of {0, 0, 0, 0}.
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
        // Cut to whole pixels, 10.2 and 10.9 both hash as 10, while a move from 10.9 to 11.0
        // counts as a change.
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

namespace {

// Two areas are drawn as one when that wastes at most this many pixels: every area costs a pass
// over the frame's commands.
constexpr long long kMergeSlack = 4096;

bool WorthMerging(const PixelRect& a, const PixelRect& b) {
    // Two 10x10 squares 40 pixels apart in a row have a union of 600, within 200 + 4096, so they
    // merge. 100x100 squares at (0, 0) and (200, 200) would need 90000 against 24096 and stay
    // apart.
    return Area(Union(a, b)) <= Area(a) + Area(b) - Area(Intersection(a, b)) + kMergeSlack;
}

}  // namespace

PixelRect FrameDamage::Footprint(const RenderFrame& frame, const DrawCommand& c) {
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    if (c.kind == DrawKind::Clear) return Intersection(c.clip.value_or(whole), whole);
    if (c.indexCount == 0) return {};
    const auto vertices = frame.VerticesOf(c);
    // One corner with alpha above zero is enough to keep the footprint.
    if (std::all_of(vertices.begin(), vertices.end(), [](const DrawVertex& v) { return v.color.a == 0; })) return {};
    PixelRect bounds = frame.BoundsOf(c);
    bounds = {bounds.x - 1, bounds.y - 1, bounds.width + 2, bounds.height + 2};
    bounds = Intersection(bounds, whole);
    return c.clip ? Intersection(bounds, *c.clip) : bounds;
}

std::span<const PixelRect> FrameDamage::Update(const RenderFrame& frame) {
    const auto commands = frame.commands();
    current_.clear();
    footprints_.clear();
    for (const DrawCommand& c : commands) {
        current_.push_back(Fingerprint(frame, c, wholePixels_));
        footprints_.push_back(Footprint(frame, c));
    }
    areas_.clear();
    stillCount_ = 0;
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    if (!valid_ || frame.width() != width_ || frame.height() != height_) {
        areas_.push_back(whole);
    } else {
        stillCount_ = static_cast<std::size_t>(
            std::mismatch(current_.begin(), current_.end(), last_.begin(), last_.end()).first - current_.begin());
        // Walk both frames in order. A command equal to the next unmatched one of the last frame
        // is the same; else it pairs with its next equal further on, and the last frame's commands
        // skipped over went away; else it is new.
        std::size_t i = 0;
        // Example: last frame A B C D, now A C E D. A matches; C is found at index 2, so B's old
        // footprint is damaged; E has no partner, so its new footprint is damaged; D matches.
        for (std::size_t j = 0; j < current_.size(); ++j) {
            if (i < last_.size() && last_[i] == current_[j]) {
                ++i;
                continue;
            }
            // Entries sort by fingerprint, then index, so searching from i finds the earliest
            // equal command not yet passed. Repeated commands therefore pair up in order.
            const auto at = std::lower_bound(lastOrder_.begin(), lastOrder_.end(),
                                             Entry{current_[j], static_cast<std::uint32_t>(i)});
            if (at != lastOrder_.end() && at->fingerprint == current_[j]) {
                for (; i < at->index; ++i) Add(lastFootprints_[i]);
                ++i;
            } else {
                Add(footprints_[j]);
            }
        }
        for (; i < last_.size(); ++i) Add(lastFootprints_[i]);
        FallBackToWholeFrame();
    }
    width_ = frame.width();
    height_ = frame.height();
    valid_ = true;
    // The swap reuses both buffers, and lastOrder_ must be built after it. The footprints are
    // copied instead, because footprints() still hands out this frame's.
    std::swap(last_, current_);
    lastFootprints_.assign(footprints_.begin(), footprints_.end());
    lastOrder_.clear();
    for (std::size_t i = 0; i < last_.size(); ++i) lastOrder_.push_back({last_[i], static_cast<std::uint32_t>(i)});
    std::sort(lastOrder_.begin(), lastOrder_.end());
    return areas_;
}

void FrameDamage::FallBackToWholeFrame() {
    long long damaged = 0;
    // Overlaps count twice here. On a 1000x1000 frame, a sum above 600000 gives the whole frame.
    for (const PixelRect& area : areas_) damaged += Area(area);
    const PixelRect whole{0, 0, width_, height_};
    if (static_cast<double>(damaged) > kWholeFrameShare * static_cast<double>(Area(whole))) areas_.assign(1, whole);
}

void FrameDamage::Add(PixelRect area) {
    if (IsEmpty(area)) return;
    // Grow the new area over every one it overlaps or nearly touches, until it meets none.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t k = 0; k < areas_.size(); ++k) {
            if (!WorthMerging(areas_[k], area)) continue;
            area = Union(areas_[k], area);
            // Order does not matter, so the last area fills the gap. The scan then restarts, since
            // the grown area may reach one that was already passed over.
            areas_[k] = areas_.back();
            areas_.pop_back();
            grew = true;
            break;
        }
    }
    areas_.push_back(area);
    if (areas_.size() > kMostAreas) MergeClosestPair();
}

void FrameDamage::MergeClosestPair() {
    std::size_t best_a = 0, best_b = 1;
    long long least = std::numeric_limits<long long>::max();
    for (std::size_t a = 0; a < areas_.size(); ++a) {
        for (std::size_t b = a + 1; b < areas_.size(); ++b) {
            // Overlap is subtracted twice, which favours overlapping pairs.
            const long long waste = Area(Union(areas_[a], areas_[b])) - Area(areas_[a]) - Area(areas_[b]);
            if (waste < least) {
                least = waste;
                best_a = a;
                best_b = b;
            }
        }
    }
    const PixelRect merged = Union(areas_[best_a], areas_[best_b]);
    // best_b is the larger index; erasing best_a first would shift it.
    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(best_b));
    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(best_a));
    // The merged area may now overlap others: add it again the usual way.
    Add(merged);
}

}  // namespace engine
