/*
 * Draws render frames through an SDL renderer, either into a memory surface, into a window or into
 * a renderer that someone else owns. Draw chooses between mending the kept picture and drawing the
 * frame whole, and both routes end in DrawCommand, which cuts a command to an area and sends it as
 * a fill, a cached copy or raw triangles. Present draws, takes a requested screenshot and then
 * shows the window. The software path truncates corners and avoids scaled copies so that a command
 * cut to an area gives the same pixels as the command drawn whole.
 */
#include "engine/sdl/SdlRenderBackend.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "engine/log/Log.hpp"
#include "engine/render/FrameDamage.hpp"
#include "engine/sdl/SdlRect.hpp"

namespace engine {

namespace {

// DrawCommand passes SDL a pointer to the colours inside the vertices instead of converting them,
// which only works while both types have the same size.
static_assert(sizeof(Color32) == sizeof(SDL_Color), "frame colours are handed to SDL as they are");

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "offscreen size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive";
        return nullptr;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, so ReadPixels can copy
    // rows out without converting them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
                " surface: " + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // From here the backend owns both the renderer and the surface; the failure paths above have
    // to free the surface themselves.
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(renderer, surface, true));
    backend->gameArea_ = {0, 0, width, height};
    return backend;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForWindow(SDL_Window* window, std::string& error) {
    bool software = false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        Log::Info("No accelerated renderer ({}); drawing the window in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (renderer == nullptr) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    // The renderer is asked what it is even when the first request succeeded, because this flag
    // decides whether frames are mended and corners truncated.
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) software = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(renderer, nullptr, software));
    // The game area starts as the full output, which leaves no bars.
    backend->gameArea_ = {0, 0, w, h};
    return backend;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForRenderer(SDL_Renderer* renderer, std::string& error) {
    if (renderer == nullptr) {
        error = "no renderer to draw into";
        return nullptr;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("the renderer has no output to draw into: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The last argument leaves ownership with the caller: the renderer is not destroyed with the
    // backend and has to outlive it.
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(renderer, nullptr, software, false));
    backend->gameArea_ = {0, 0, w, h};
    return backend;
}

// The kept picture calls back into DrawCommand through `this`, so mended areas and whole frames
// share one drawing routine.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface, bool software, bool ownsRenderer)
    : output_{renderer, surface, ownsRenderer},
      software_(software),
      picture_(renderer, [this](const RenderFrame& frame, const engine::DrawCommand& command, const PixelRect& within) {
          DrawCommand(frame, command, within);
      }) {}

SdlRenderBackend::~SdlRenderBackend() = default;

// The renderer goes first because an offscreen one draws into the surface and must not outlive it.
SdlRenderBackend::Output::~Output() {
    if (ownsRenderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

const char* SdlRenderBackend::rendererName() const {
    static thread_local SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void SdlRenderBackend::Draw(const RenderFrame& frame) {
    textures_.BeginFrame();
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Only a window's own renderer is cleared. Offscreen the game area starts as the whole
    // surface, and a borrowed renderer may already hold something around the area that must stay.
    if (surface_ == nullptr && output_.ownsRenderer) {
        // The bars around the game area.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    const SDL_Rect area = ToSdl(gameArea_);
    SDL_RenderSetViewport(renderer_, &area);
    const auto commands = frame.commands();
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    // Keeping the last picture needs a frame that starts by clearing all of it; an accelerated
    // renderer draws whole frames faster than it would copy kept ones.
    const bool retained = software_ && !picture_.failed() && !commands.empty() && commands[0].kind == DrawKind::Clear &&
                          commands[0].clip.value_or(whole) == whole;
    // Our own surface keeps what it was given: only the mended areas need copying into it.
    if (!retained || !picture_.Draw(frame, gameArea_, surface_ != nullptr)) {
        // Reached when the frame does not qualify for mending or the kept picture could not be
        // made. Forgetting makes the next mended frame start from a full redraw, since the kept
        // picture has missed this one.
        picture_.Forget();
        for (const engine::DrawCommand& c : commands) DrawCommand(frame, c, whole);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Runs once per frame on either route, after the last command that may have used a cached
    // copy.
    copies_.EndFrame();
}

// Draws one command into the current render target, touching no pixel outside `within`. It sets
// the clip, blend mode and draw colour it needs itself, so commands can be replayed for several
// areas in a row without leftovers from the one before.
void SdlRenderBackend::DrawCommand(const RenderFrame& frame, const engine::DrawCommand& c, const PixelRect& within) {
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    // A command clipped to x 0 to 100 and y 0 to 100, drawn within x 80 to 120 and y 50 to 70,
    // keeps x 80 to 100 and y 50 to 70.
    const PixelRect clip = Intersection(c.clip.value_or(whole), within);
    if (IsEmpty(clip)) return;
    if (c.kind == DrawKind::Clear) {
        const SDL_Rect rect = ToSdl(clip);
        // The rectangle already carries the cut, so a clip left by an earlier command is lifted.
        // SDL_RenderClear would not do here: it ignores clipping and would wipe the whole target
        // instead of one area.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.clearColor.r, c.clearColor.g, c.clearColor.b, c.clearColor.a);
        SDL_RenderFillRect(renderer_, &rect);
        return;
    }
    if (c.indexCount == 0) return;
    const auto vertices = frame.VerticesOf(c);
    // Blended at zero alpha: nothing changes.
    if (std::all_of(vertices.begin(), vertices.end(), [](const DrawVertex& v) { return v.color.a == 0; })) return;
    SDL_Texture* texture = textures_.Upload(c.texture);
    // A command that names a texture is skipped when there is none to draw with; going on would
    // paint its triangles as flat colour.
    if (c.texture && texture == nullptr) return;
    // Opaque pictures need no blending, and the software rasteriser fills them several times
    // faster without. Flat triangles blend by the renderer's draw mode, textured ones by their
    // texture's.
    const bool opaque =
        (c.texture == nullptr || c.texture->opaque()) &&
        std::all_of(vertices.begin(), vertices.end(), [](const DrawVertex& v) { return v.color.a == 255; });
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // A clip equal to the whole frame is passed on as no clip.
    const std::optional<PixelRect> clipped = clip == whole ? std::nullopt : std::optional(clip);
    // True ends the command here, so the copy route has to have dealt with it completely. Flat
    // commands and accelerated renderers always go on to the triangles below.
    if (software_ && texture != nullptr && copies_.Draw(frame, c, texture, clipped, !opaque)) return;
    SetClip(renderer_, clipped);
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    // Without the software branch these spans go to SDL as they are, with no vertex copied.
    std::span<const DrawVertex> drawn = vertices;
    std::span<const int> indices = frame.IndicesOf(c);
    if (software_) {
        // SDL's software renderer cuts corners to whole pixels; cut here, they are what the frame
        // damage told apart. Flat rectangles it fills as rectangles, which clips exactly. Textured
        // triangles are given sharing no corner, so SDL never takes two for an upright rectangle to
        // draw as a scaled copy, whose pixels shift where a clip cuts it (it looks for shared
        // corners by index, or by position when given no indices).
        cut_.clear();
        // Flat shapes keep their shared corners and their own indices, which is what lets SDL
        // recognise a rectangle. Truncation moves a corner at 10.7 to 10.
        if (texture == nullptr) {
            for (DrawVertex v : vertices) {
                v.position = glm::trunc(v.position);
                cut_.push_back(v);
            }
        } else {
            // One vertex is written per index: a quad of 4 vertices and 6 indices becomes 6
            // vertices, numbered 0 to 5.
            for (const int index : indices) {
                DrawVertex v = vertices[static_cast<std::size_t>(index)];
                v.position = glm::trunc(v.position);
                cut_.push_back(v);
            }
            while (sequence_.size() < cut_.size()) sequence_.push_back(static_cast<int>(sequence_.size()));
            // The sequence only ever grows and is reused between commands, so it may be longer
            // than needed and is cut to this command's length.
            indices = std::span<const int>(sequence_).first(cut_.size());
        }
        // The span is taken once the vector is full, since growing it may move its storage. It
        // stays good until the next command clears it.
        drawn = cut_;
    }
    constexpr int stride = sizeof(DrawVertex);
    // Position, colour and texture coordinates sit interleaved in each vertex, so SDL gets three
    // start addresses and the same stride, the size of a whole vertex, for each.
    const auto* base = reinterpret_cast<const std::byte*>(drawn.data());
    SDL_RenderGeometryRaw(renderer_, texture, reinterpret_cast<const float*>(base + offsetof(DrawVertex, position)),
                          stride, reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, color)), stride,
                          reinterpret_cast<const float*>(base + offsetof(DrawVertex, uv)), stride,
                          static_cast<int>(drawn.size()), indices.data(), static_cast<int>(indices.size()),
                          sizeof(int));
}

void SdlRenderBackend::Present(const RenderFrame& frame) {
    Draw(frame);
    // The screenshot is read before presenting, because SDL does not promise the back buffer's
    // contents afterwards. The path is cleared whether or not saving worked, so one request makes
    // one attempt.
    if (!capturePath_.empty()) {
        captured_ = SavePng(capturePath_, captureError_);
        if (!captured_) Log::Error("Screenshot {} not written: {}", capturePath_, captureError_);
        capturePath_.clear();
    }
    // An offscreen backend has nothing to show; its pixels are already in the surface.
    if (surface_ == nullptr) SDL_RenderPresent(renderer_);
}

Bitmap SdlRenderBackend::ReadPixels() const {
    const int w = gameArea_.width;
    const int h = gameArea_.height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (surface_ != nullptr) {
        // SDL may queue draw calls, so they are flushed before the surface's memory is read
        // directly.
        SDL_RenderFlush(renderer_);
        for (int y = 0; y < h; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
            // Rows are copied singly because the surface's pitch may be larger than the row
            // itself. At a width of 100 each row gives 400 bytes and row 2 lands at byte 800, with
            // no padding between rows.
            std::copy(row, row + w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
        }
    } else {
        // Without a rectangle SDL reads the whole viewport: the game area.
        const SDL_Rect area = ToSdl(gameArea_);
        SDL_RenderSetViewport(renderer_, &area);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
            Log::Error("Reading the window's pixels failed: {}", SDL_GetError());
        }
    }
    return Bitmap(w, h, std::move(pixels));
}

bool SdlRenderBackend::SavePng(const std::string& path, std::string& error) const {
    Bitmap pixels = ReadPixels();
    // The surface borrows the bitmap's memory instead of copying it, so `pixels` has to live until
    // the surface is freed, and freeing it leaves the bitmap alone. The cast is needed because SDL
    // takes a non-const pointer; writing the PNG only reads through it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.pixels().data()), pixels.width(),
                                           pixels.height(), 32, pixels.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = std::string("cannot write ") + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
