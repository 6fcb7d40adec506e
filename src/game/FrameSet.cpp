/*
 * Describes the frame table's fields to the engine's table reader and finds a frame by code. Parse
 * fills the set from JSON text, and the default frame stays a separate path that Find never
 * returns.
 */
#include "game/FrameSet.hpp"

#include "engine/resources/Table.hpp"
#include "game/TablePictures.hpp"

YUT_STRUCT_DECLARE(yut::Frame);
template <>
void engine::DescribeFields<yut::Frame>(engine::FieldList<yut::Frame>& fields) {
    YUT_SCENE_ADD_FIELD(yut::Frame, code)
    fields.Required();
    yut::AddPicture(fields, "image", &yut::Frame::image);
}

YUT_STRUCT_DECLARE(yut::FrameSet);
template <>
void engine::DescribeFields<yut::FrameSet>(engine::FieldList<yut::FrameSet>& fields) {
    YUT_SCENE_ADD_FIELD(yut::FrameSet, frames)
    yut::AddPicture(fields, "frameDefault", &yut::FrameSet::frameDefault);
}

namespace yut {

// With duplicate codes the earliest wins; the pointer lasts as long as `frames` is unchanged.
const Frame* FrameSet::Find(int32_t code) const {
    for (const auto& frame : frames) {
        if (frame.code == code) return &frame;
    }
    return nullptr;
}

bool FrameSet::Parse(const std::string& text, FrameSet& out, std::string& error) {
    return engine::Table::ReadText(text, "frames", out, error);
}

}  // namespace yut
