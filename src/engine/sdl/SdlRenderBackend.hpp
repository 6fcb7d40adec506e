#pragma once
// Draws frames with SDL_Renderer's textured triangle geometry: hardware-accelerated into a window,
// or with SDL's software renderer onto a surface offscreen (tests, headless screenshots). Both
// give the same picture up to the rasteriser's rounding. The frame's textures are uploaded as
// frames use them (SdlTextureCache).
//
//   std::string error;
//   auto offscreen = engine::SdlRenderBackend::CreateOffscreen(1280, 720, error);
//   offscreen->Present(frame);
//   offscreen->SavePng("/tmp/frame.png", error);
//
// The window's backend draws the frame into the game area (set with SetGameArea) and clears the
// bars around it black.
//
// SDL's software rasteriser blends 10-30 ns a pixel, so a software backend keeps the last picture
// and mends only where the frame changed (SdlKeptPicture), and draws upright pictures as unscaled
// copies (SdlUprightCopies). An accelerated renderer draws every frame whole, as triangles.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Bitmap.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/sdl/SdlKeptPicture.hpp"
#include "engine/sdl/SdlTextureCache.hpp"
#include "engine/sdl/SdlUprightCopies.hpp"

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

private:
    SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface, bool software, bool ownsRenderer = true);
    // Draws a command cut to `within` (and to its own clip).
    void DrawCommand(const RenderFrame& frame, const engine::DrawCommand& command, const PixelRect& within);

    // Lets the renderer and the offscreen surface go. Declared first, so it goes last: the parts
    // below free the textures they made in the renderer before it is destroyed.
    struct Output {
        SDL_Renderer* renderer;
        SDL_Surface* surface;  // offscreen only, owned
        bool ownsRenderer;
        ~Output();
    };

    Output output_;
    SDL_Renderer* const renderer_ = output_.renderer;
    SDL_Surface* const surface_ = output_.surface;
    bool software_;
    PixelRect gameArea_{};
    SdlTextureCache textures_{renderer_};
    // Software only.
    SdlKeptPicture picture_;
    SdlUprightCopies copies_{renderer_};
    std::vector<DrawVertex> cut_;  // a command's corners as drawn in software
    std::vector<int> sequence_;    // 0, 1, 2, ...
    std::string capturePath_;
    bool captured_ = false;
    std::string captureError_;
};

}  // namespace engine
