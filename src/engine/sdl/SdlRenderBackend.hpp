#pragma once
// Draws frames with SDL_Renderer's textured triangle geometry: hardware-accelerated into a window,
// or with SDL's software renderer onto a surface offscreen (tests, headless screenshots). Both
// give the same picture up to the rasteriser's rounding. Textures are uploaded the first time a
// frame uses them and again when their version moved; copies of textures that are gone are
// dropped every few hundred frames.
//
//   std::string error;
//   auto offscreen = engine::SdlRenderBackend::CreateOffscreen(1280, 720, error);
//   offscreen->Present(frame);
//   offscreen->SavePng("/tmp/frame.png", error);
//
// The window's backend draws the frame into the game area (set with SetGameArea) and clears the
// bars around it black.
//
// SDL's software rasteriser blends 10-30 ns a pixel, so a software backend:
//   - keeps the last picture in a texture and only draws again where the frame changed
//     (FrameDamage), cut to those areas;
//   - keeps the leading commands that held still for a while (the table and the board) drawn in
//     a second texture, whose pixels are copied into a changed area instead of filled again;
//   - draws upright pictures (panels, text, plates) as unscaled copies, of pictures scaled and
//     tinted beforehand where needed (SdlPictureCache), which SDL blends at 3-12 ns a pixel.
// Every command is drawn the same way whether a changed area cuts it or not, so the mended
// picture is the one drawing the frame whole gives.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image/Bitmap.hpp"
#include "engine/render/FrameDamage.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/sdl/SdlPictureCache.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderBackend : public RenderBackend {
public:
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height, std::string& error);
    // Accelerated when the driver offers it, else software into the window; nullptr with `error`.
    static std::unique_ptr<SdlRenderBackend> CreateForWindow(SDL_Window* window, std::string& error);
    // Draws into a renderer someone else owns (an embedding host's): the whole output is the game
    // area, nothing around it is cleared, and the renderer is left alive. The backend must go
    // before the renderer does.
    static std::unique_ptr<SdlRenderBackend> CreateForRenderer(SDL_Renderer* renderer, std::string& error);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Draws the frame (into the game area, in a window) and shows it.
    void Present(const RenderFrame& frame) override;
    // Draws without showing: what Present does up to the swap.
    void Draw(const RenderFrame& frame);

    // Where frames go in the window, in output pixels (a letterboxed part of it).
    void SetGameArea(const PixelRect& area) { gameArea_ = area; }
    // Saves the next presented frame as a PNG, read back before it is shown.
    void CaptureNextFrame(std::string path) { capturePath_ = std::move(path); }
    // True once the requested capture was written; `captureError()` says why it was not.
    bool captured() const { return captured_; }
    const std::string& captureError() const { return captureError_; }

    // The game area's pixels as last drawn.
    Bitmap ReadPixels() const;
    bool SavePng(const std::string& path, std::string& error) const;

    bool software() const { return software_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const char* rendererName() const;
    std::size_t texturesUploaded() const { return textures_.size(); }

    // One upright rectangle of a command drawn in software as a copy: texels, pixels, tint.
    struct Copy {
        PixelRect from, to;
        Color32 tint;
        SDL_Texture* picture = nullptr;  // what is copied: the texture itself, or a scaled picture of it
    };

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::weak_ptr<const Texture> source;
    };

    SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface, bool software, bool ownsRenderer = true);
    SDL_Texture* Upload(const TexturePtr& texture);
    void DropDeadTextures();
    // Draws a command cut to `within` (and to its own clip).
    void DrawCommand(const RenderFrame& frame, const engine::DrawCommand& command, const PixelRect& within);
    void SetClip(std::optional<PixelRect> clip);
    // Draws copies_ of `texture` cut to `clip`.
    void DrawCopies(SDL_Texture* texture, const Texture& source, std::optional<PixelRect> clip, bool blend);
    // Mends the kept picture where the frame changed and copies it out; false when the renderer
    // cannot keep one.
    bool DrawDamage(const RenderFrame& frame);
    // How many leading commands the still background holds now, given how many held still since
    // the frame before (drawn again when it changed).
    std::size_t KeepStillBackground(const RenderFrame& frame, std::size_t still);
    // Draws the first `count` commands into the still background.
    void Keep(const RenderFrame& frame, std::size_t count);
    // A target texture of this size in `target`, made again when its size changed (`made` says
    // so: its pixels are new); false when the renderer has none.
    bool MakeTarget(SDL_Texture*& target, int width, int height, bool& made);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // offscreen only, owned
    bool software_;
    bool ownsRenderer_;
    PixelRect gameArea_{};
    std::unordered_map<std::uint64_t, Uploaded> textures_;
    long frames_ = 0;
    // Software only: the last picture, mended where frames change.
    SDL_Texture* picture_ = nullptr;
    FrameDamage damage_{true};
    bool retainingFailed_ = false;
    std::vector<DrawVertex> cut_;  // a command's corners as drawn in software
    std::vector<int> sequence_;    // 0, 1, 2, ...
    std::vector<Copy> copies_;
    SdlPictureCache pictures_{renderer_};
    // The leading commands that held still, kept drawn in a texture of the frame's size and
    // copied in instead of drawn again while they hold still.
    SDL_Texture* kept_ = nullptr;
    std::size_t keptCount_ = 0;
    std::array<std::size_t, 16> recentStill_{};
    std::string capturePath_;
    bool captured_ = false;
    std::string captureError_;
};

}  // namespace engine
