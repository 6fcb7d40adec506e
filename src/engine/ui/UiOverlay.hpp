#pragma once
// The UI's place in the rendered frame: an overlay of the render system that copies the UI's
// draw list into the frame after the world's cameras, each item shaded by its graphic's material,
// and that keeps the UI's screen size equal to the renderer's (the window's game area or the
// capture size), so canvases are laid out for the picture they are drawn into.
//
// The UI system owns one and calls Follow() at the start of every Layout phase: it attaches to
// whichever render system the runtime has (a host may install its own after the first canvas),
// and does nothing while there is none.
//
//   overlay_.Follow();            // attach if needed, copy the screen size
//   ... Render phase: the render system calls Draw(frame) after its cameras ...
#include <vector>

#include "engine/core/HookHandle.hpp"
#include "engine/render/RenderFrame.hpp"
#include "engine/ui/UiDrawList.hpp"

namespace engine {

class RenderSystem;
class UiSystem;

class UiOverlay {
public:
    // Where the UI draws among the render system's overlays.
    static constexpr int kOrder = 100;

    explicit UiOverlay(UiSystem& ui) : ui_(&ui) {}
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    void Follow();
    bool attached() const { return static_cast<bool>(handle_); }

    // Collects the UI and appends it to the frame.
    void Draw(RenderFrame& frame);
    // Appends a collected list (in window pixels) to a frame; a text without a picture is left out.
    static void Append(const UiDrawList& list, RenderFrame& frame, std::vector<DrawVertex>& scratch);

private:
    UiSystem* ui_;
    const RenderSystem* renderer_ = nullptr;
    HookHandle handle_;
    UiDrawList list_;
    std::vector<DrawVertex> scratch_;
};

}  // namespace engine
