#pragma once
// Compares a rendered picture with its committed reference, tests/engine/render/reference/NAME.png,
// allowing for the rasteriser's rounding: a pixel counts as different when a channel is off by
// more than `channelTolerance`, and at most `differentShare` of the pixels may differ.
// YUT_UPDATE_REFERENCES=1 writes the reference instead. On a mismatch the picture drawn is saved
// next to the build's tests (picture-failures/NAME.png) for a look.
//
//   ExpectMatchesReference(backend->ReadPixels(), "lit_box");
#include <string>

#include "engine/image/Bitmap.hpp"

namespace engine::test {

void ExpectMatchesReference(const Bitmap& actual, const std::string& name, int channelTolerance = 24,
                            double differentShare = 0.005);

}  // namespace engine::test
