#pragma once
// The profile frames, assets/tables/frames.json: frames by code (a member's frame) and the
// default frame.
#include <cstdint>
#include <string>
#include <vector>

namespace yut {

struct Frame {
    int32_t code = 0;
    std::string image;  // sprite path; "" for none
};

struct FrameSet {
    std::vector<Frame> frames;
    std::string frameDefault;

    // The first frame with the code, or nullptr.
    const Frame* Find(int32_t code) const;

    static bool Parse(const std::string& text, FrameSet& out, std::string& error);
};

}  // namespace yut
