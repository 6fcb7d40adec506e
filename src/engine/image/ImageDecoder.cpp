/*
 * Makes the core decoder the default behind the general interface.
 */
#include "engine/image/ImageDecoder.hpp"

#include "engine/image/CoreImageDecoder.hpp"

namespace engine {

std::unique_ptr<ImageDecoder> ImageDecoder::CreateDefault() { return std::make_unique<CoreImageDecoder>(); }

}  // namespace engine
