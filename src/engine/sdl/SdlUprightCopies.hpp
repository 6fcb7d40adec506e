#pragma once
// Draws a textured command as unscaled copies, for SDL's software renderer: it blends an
// unscaled copy of a texture at 3-12 ns a pixel, several times faster than it fills triangles.
// A command made only of upright rectangles, each in one colour and with the texture upright on
// it (panels, text, plates), is drawn so; each rectangle is copied from the texture itself when
// it is shown at its own size untinted, else from a picture scaled and tinted to the size and
// colour it is shown at beforehand (SdlPictureCache). A scaled copy's pixels would shift where a
// clip cuts it, and a picture mended area by area would show seams; an unscaled one is cut
// exactly.
//
//   if (!copies.Draw(frame, command, texture, clip, blend)) { /* draw it as triangles */ }
//   copies.EndFrame();
#include <optional>
#include <vector>

#include "engine/render/RenderFrame.hpp"
#include "engine/sdl/SdlPictureCache.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlUprightCopies {
public:
    explicit SdlUprightCopies(SDL_Renderer* renderer) : renderer_(renderer), pictures_(renderer) {}

    // Draws `command`, whose texture is uploaded as `texture`, as copies cut to `clip` (nullptr:
    // the viewport) and blended when `blend`; false, drawing nothing, when it is not made of
    // upright rectangles.
    bool Draw(const RenderFrame& frame, const DrawCommand& command, SDL_Texture* texture, std::optional<PixelRect> clip,
              bool blend);
    // Drops scaled pictures no longer shown; call once a frame.
    void EndFrame() { pictures_.EndFrame(); }

    // One upright rectangle of a command: texels, pixels, tint.
    struct Copy {
        PixelRect from, to;
        Color32 tint;
        SDL_Texture* picture = nullptr;  // what is copied: the texture itself, or a scaled picture of it
    };

private:
    SDL_Renderer* renderer_;
    std::vector<Copy> copies_;
    SdlPictureCache pictures_;
};

}  // namespace engine
