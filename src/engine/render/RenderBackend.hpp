#pragma once
// Where finished frames go: the recording backend (tests, the headless mode) or an SDL one (a
// window, or a surface offscreen). The render system hands every frame it builds to each
// backend it has, on the main thread.
#include "engine/render/RenderFrame.hpp"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Present(const RenderFrame& frame) = 0;
};

}  // namespace engine
