#include "engine/sdl/SdlRenderBackend.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>

#include "engine/log/Log.hpp"

namespace engine {

namespace {

static_assert(sizeof(Color32) == sizeof(SDL_Color), "frame colours are handed to SDL as they are");
constexpr long kSweepEveryFrames = 300;

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "offscreen size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive";
        return nullptr;
    }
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
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) software = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(renderer, nullptr, software));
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
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(renderer, nullptr, software, false));
    backend->gameArea_ = {0, 0, w, h};
    return backend;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface, bool software, bool ownsRenderer)
    : renderer_(renderer), surface_(surface), software_(software), ownsRenderer_(ownsRenderer) {}

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, uploaded] : textures_) SDL_DestroyTexture(uploaded.texture);
    if (kept_) SDL_DestroyTexture(kept_);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

const char* SdlRenderBackend::rendererName() const {
    static thread_local SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

SDL_Texture* SdlRenderBackend::Upload(const TexturePtr& texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return nullptr;
    Uploaded& entry = textures_[texture->id()];
    if (entry.texture && entry.version == texture->version()) return entry.texture;
    if (entry.texture && (entry.width != texture->width() || entry.height != texture->height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (entry.texture == nullptr) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width(),
                                          texture->height());
        if (entry.texture == nullptr) {
            Log::Error("Texture {} ({}x{}) could not be uploaded: {}", texture->name(), texture->width(),
                       texture->height(), SDL_GetError());
            textures_.erase(texture->id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.width = texture->width();
        entry.height = texture->height();
        entry.source = texture;
    }
    SDL_UpdateTexture(entry.texture, nullptr, texture->pixels().pixels().data(), texture->width() * 4);
    entry.version = texture->version();
    return entry.texture;
}

void SdlRenderBackend::DropDeadTextures() {
    std::erase_if(textures_, [](auto& item) {
        if (!item.second.source.expired()) return false;
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

void SdlRenderBackend::Draw(const RenderFrame& frame) {
    if (++frames_ % kSweepEveryFrames == 0) DropDeadTextures();
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (surface_ == nullptr && ownsRenderer_) {
        // The bars around the game area.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    const SDL_Rect area = ToSdl(gameArea_);
    SDL_RenderSetViewport(renderer_, &area);

    const auto commands = frame.commands();
    const std::size_t still = still_.Update(frame);
    std::size_t first = 0;
    // What held still over the last frames, not just the last one: a place that pops now and then
    // would otherwise end the kept part at a new spot every few frames.
    recentStill_[frames_ % recentStill_.size()] = still;
    const std::size_t steady = *std::min_element(recentStill_.begin(), recentStill_.end());
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    if (!commands.empty() && commands[0].kind == DrawKind::Clear && commands[0].clip.value_or(whole) == whole) {
        const bool keptHolds =
            keptCount_ > 0 && keptCount_ <= still && keptWidth_ == frame.width() && keptHeight_ == frame.height();
        // Worth keeping: more than the clear.
        constexpr std::size_t kWorthKeeping = 2;
        if (!keptHolds) keptCount_ = 0;
        if (!keptHolds && steady >= kWorthKeeping) {
            if (Keep(frame, steady)) SDL_RenderSetViewport(renderer_, &area);
        }
        if (keptCount_ > 0) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
            const SDL_Rect to = ToSdl(whole);
            SDL_RenderCopy(renderer_, kept_, nullptr, &to);
            first = keptCount_;
        }
    }
    for (std::size_t i = first; i < commands.size(); ++i) DrawCommand(frame, commands[i]);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlRenderBackend::Keep(const RenderFrame& frame, std::size_t count) {
    if (keepingFailed_ || !SDL_RenderTargetSupported(renderer_)) return false;
    if (kept_ == nullptr || keptWidth_ != frame.width() || keptHeight_ != frame.height()) {
        if (kept_) SDL_DestroyTexture(kept_);
        kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frame.width(),
                                  frame.height());
        keptWidth_ = frame.width();
        keptHeight_ = frame.height();
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (kept_ == nullptr || SDL_SetRenderTarget(renderer_, kept_) != 0) {
        Log::Warning("Frames are drawn whole: the renderer cannot keep a picture ({})", SDL_GetError());
        keepingFailed_ = true;
        return false;
    }
    const auto commands = frame.commands();
    for (std::size_t i = 0; i < count; ++i) DrawCommand(frame, commands[i]);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    keptCount_ = count;
    return true;
}

void SdlRenderBackend::DrawCommand(const RenderFrame& frame, const engine::DrawCommand& c) {
    if (c.kind == DrawKind::Clear) {
        const SDL_Rect rect = ToSdl(c.clip.value_or(PixelRect{0, 0, frame.width(), frame.height()}));
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.clearColor.r, c.clearColor.g, c.clearColor.b, c.clearColor.a);
        SDL_RenderFillRect(renderer_, &rect);
        return;
    }
    if (c.indexCount == 0) return;
    if (c.clip) {
        const SDL_Rect clip = ToSdl(*c.clip);
        SDL_RenderSetClipRect(renderer_, &clip);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_Texture* texture = Upload(c.texture);
    if (c.texture && texture == nullptr) return;
    const auto vertices = frame.VerticesOf(c);
    const auto indices = frame.IndicesOf(c);
    // Opaque pictures need no blending, and the software rasteriser fills them several times
    // faster without. Flat triangles blend by the renderer's draw mode, textured ones by their
    // texture's.
    const bool opaque =
        (c.texture == nullptr || c.texture->opaque()) &&
        std::all_of(vertices.begin(), vertices.end(), [](const DrawVertex& v) { return v.color.a == 255; });
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    constexpr int stride = sizeof(DrawVertex);
    const auto* base = reinterpret_cast<const std::byte*>(vertices.data());
    SDL_RenderGeometryRaw(renderer_, texture, reinterpret_cast<const float*>(base + offsetof(DrawVertex, position)),
                          stride, reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, color)), stride,
                          reinterpret_cast<const float*>(base + offsetof(DrawVertex, uv)), stride,
                          static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()),
                          sizeof(int));
}

void SdlRenderBackend::Present(const RenderFrame& frame) {
    Draw(frame);
    if (!capturePath_.empty()) {
        captured_ = SavePng(capturePath_, captureError_);
        if (!captured_) Log::Error("Screenshot {} not written: {}", capturePath_, captureError_);
        capturePath_.clear();
    }
    if (surface_ == nullptr) SDL_RenderPresent(renderer_);
}

Bitmap SdlRenderBackend::ReadPixels() const {
    const int w = gameArea_.width;
    const int h = gameArea_.height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (surface_ != nullptr) {
        SDL_RenderFlush(renderer_);
        for (int y = 0; y < h; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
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
