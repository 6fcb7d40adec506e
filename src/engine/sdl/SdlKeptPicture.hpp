#pragma once
// The last picture a software renderer drew, kept in a texture and mended where the next frame
// changed (FrameDamage), cut to those areas: SDL's software rasteriser blends 10-30 ns a pixel,
// and in a steady match a frame changes a fraction of the screen. The leading commands that held
// still for a while (the table and the board) are kept drawn in a second texture, whose pixels
// are copied into a changed area instead of filled again. Every command is drawn the same way
// whether a changed area cuts it or not, so the mended picture is the one drawing the frame whole
// gives.
//
//   SdlKeptPicture kept(renderer, [&](const RenderFrame& f, const DrawCommand& c, const PixelRect& within) {
//       /* draw c cut to within */
//   });
//   if (!kept.Draw(frame, gameArea, true)) { kept.Forget(); /* draw the frame whole */ }
#include <array>
#include <cstddef>
#include <functional>

#include "engine/render/FrameDamage.hpp"
#include "engine/render/RenderFrame.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlKeptPicture {
public:
    // Draws a command into the current render target, cut to `within` (and to its own clip).
    using DrawCommandFn = std::function<void(const RenderFrame&, const DrawCommand&, const PixelRect& within)>;

    SdlKeptPicture(SDL_Renderer* renderer, DrawCommandFn drawCommand)
        : renderer_(renderer), drawCommand_(std::move(drawCommand)) {}
    ~SdlKeptPicture();
    SdlKeptPicture(const SdlKeptPicture&) = delete;
    SdlKeptPicture& operator=(const SdlKeptPicture&) = delete;

    // True once the renderer could not make a texture to keep a picture in: frames are drawn whole
    // from then on.
    bool failed() const { return failed_; }
    // Mends the kept picture where `frame` changed and copies it into `gameArea` of the render
    // target: only the mended areas when `outputKeepsPixels` (the target still holds the last
    // picture), else all of it. False when the renderer cannot keep a picture.
    bool Draw(const RenderFrame& frame, const PixelRect& gameArea, bool outputKeepsPixels);
    // The frame was drawn whole without the kept picture: the next Draw mends all of it.
    void Forget();

private:
    // How many leading commands the still background holds now, given how many held still since
    // the frame before (drawn again when it changed).
    std::size_t KeepStillBackground(const RenderFrame& frame, std::size_t still);
    // Draws the first `count` commands into the still background.
    void Keep(const RenderFrame& frame, std::size_t count);
    // A target texture of this size in `target`, made again when its size changed (`made` says
    // so: its pixels are new); false when the renderer has none.
    bool MakeTarget(SDL_Texture*& target, int width, int height, bool& made);

    SDL_Renderer* renderer_;
    DrawCommandFn drawCommand_;
    long frames_ = 0;
    // The last picture, mended where frames change.
    SDL_Texture* picture_ = nullptr;
    FrameDamage damage_{true};
    bool failed_ = false;
    // The leading commands that held still, kept drawn in a texture of the frame's size and
    // copied in instead of drawn again while they hold still.
    SDL_Texture* background_ = nullptr;
    std::size_t backgroundCount_ = 0;
    std::array<std::size_t, 16> recentStill_{};
};

}  // namespace engine
