#include "engine/image/ImageDecoder.hpp"

#include "engine/image/PortablePixmapDecoder.hpp"

namespace engine {

std::unique_ptr<ImageDecoder> ImageDecoder::CreateDefault() { return std::make_unique<PortablePixmapDecoder>(); }

}  // namespace engine
