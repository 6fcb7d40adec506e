/*
 * Reads the profile frames from JSON and finds one by code with a linear scan, so the first of two
 * equal codes wins.
 */
#include "game/FrameSet.hpp"

#include "game/DataTableReader.hpp"

namespace yut {

const Frame* FrameSet::Find(int32_t code) const {
    for (const auto& frame : frames) {
        if (frame.code == code) return &frame;
    }
    return nullptr;
}

bool FrameSet::Parse(const std::string& text, FrameSet& out, std::string& error) {
    DataTableReader reader("frames", text);
    FrameSet set;
    reader.Each(reader.root(), "frames", [&](const DataTableReader::Entry& e) {
        // Braces evaluate left to right, so a bad code is reported before a bad image.
        set.frames.push_back({reader.Int32(e, "code"), reader.Sprite(e, "image")});
    });
    set.frameDefault = reader.Sprite(reader.root(), "frameDefault");
    if (!reader.Finish(error)) return false;
    out = std::move(set);
    return true;
}

}  // namespace yut
