/*
 * Turns a frame's commands into SDL_Renderer calls, either straight onto the output or, in
 * software, by way of a kept picture. Draw points the viewport at the game area and lets
 * DrawDamage mend picture_ and copy it out; when that is not possible, it runs DrawCommand over
 * the whole frame. DrawCommand uploads the texture if needed and picks a fill, a set of copies or
 * triangles. Target, clip, viewport and blend modes are state shared by these steps, so a step
 * that switches the target puts it back, and drawing steps set the clip and blending they need.
 */
#include "engine/sdl/SdlRenderBackend.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "engine/log/Log.hpp"
#include "engine/render/FrameDamage.hpp"

namespace engine {

namespace {

// DrawCommand passes the vertices' colour fields to SDL through a pointer cast, which needs both
// types to have the same size.
static_assert(sizeof(Color32) == sizeof(SDL_Color), "frame colours are handed to SDL as they are");
constexpr long kSweepEveryFrames = 300;

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

// SDL's software renderer blends an unscaled copy of a texture several times faster than it
// fills triangles, and it draws two consecutive textured triangles that make an upright
// rectangle in one colour as a copy on its own. A scaled copy's pixels shift where a clip cuts
// it, though, and a mended picture would show seams. So in software a command made only of such
// rectangles is drawn as unscaled copies (of pictures scaled and tinted beforehand when needed),
// and any other textured command as triangles that share no corner, which SDL never takes for a
// copy (it looks for shared corners by index, or by position when given no indices).
bool UprightCopies(const RenderFrame& frame, const DrawCommand& c, std::vector<SdlRenderBackend::Copy>& copies) {
    const auto vertices = frame.VerticesOf(c);
    const auto indices = frame.IndicesOf(c);
    // A rectangle takes two triangles, six indices. Anything left over means the command is not
    // made of rectangles alone.
    if (indices.empty() || indices.size() % 6 != 0) return false;
    const glm::vec2 texels(static_cast<float>(c.texture->width()), static_cast<float>(c.texture->height()));
    for (std::size_t t = 0; t < indices.size(); t += 6) {
        const std::span<const int> a = indices.subspan(t, 3), b = indices.subspan(t + 3, 3);
        // The first triangle gives three corners and the second must add exactly one. Indices
        // 0,1,2 and 0,2,3 share 0 and 2, so the fourth corner is 3; 0,1,2 and 3,4,5 share none and
        // are refused.
        std::array<int, 4> corners{a[0], a[1], a[2], -1};
        int shared = 0;
        for (const int i : b) {
            if (std::find(a.begin(), a.end(), i) != a.end()) {
                ++shared;
            } else {
                corners[3] = i;
            }
        }
        // A refusal can come after earlier rectangles were already appended, so the caller must
        // not use `copies` when this returns false.
        if (shared != 2 || corners[3] < 0) return false;
        // The corners with the smallest and largest x + y are opposite ones in an upright
        // rectangle. For (10,20), (50,20), (50,40), (10,40) the sums are 30, 70, 90 and 50, so low
        // is (10,20) and high is (50,40).
        const DrawVertex* low = &vertices[static_cast<std::size_t>(corners[0])];
        const DrawVertex* high = low;
        for (const int k : corners) {
            const DrawVertex& v = vertices[static_cast<std::size_t>(k)];
            if (!(v.color == low->color)) return false;
            if (v.position.x + v.position.y < low->position.x + low->position.y) low = &v;
            if (v.position.x + v.position.y > high->position.x + high->position.y) high = &v;
        }
        // Upright, and the texture upright with it: every corner has its x and u from one side
        // and its y and v from the other.
        for (const int k : corners) {
            // The comparisons are exact, so a rectangle turned even slightly fails here and is
            // drawn as triangles.
            const DrawVertex& v = vertices[static_cast<std::size_t>(k)];
            const bool left = v.position.x == low->position.x, top = v.position.y == low->position.y;
            if (!left && v.position.x != high->position.x) return false;
            if (!top && v.position.y != high->position.y) return false;
            if (v.uv.x != (left ? low->uv.x : high->uv.x) || v.uv.y != (top ? low->uv.y : high->uv.y)) return false;
        }
        if (low->position.x == high->position.x || low->position.y == high->position.y) return false;
        // A mirrored texture has its u or v running backwards, which a plain copy rectangle cannot
        // express.
        if (!(low->uv.x < high->uv.x && low->uv.y < high->uv.y)) return false;
        // Texel edges to the nearest whole texel, corners cut to whole pixels as SDL cuts them.
        const glm::ivec2 from(glm::round(low->uv * texels)), upto(glm::round(high->uv * texels));
        // Both edges are cut, not the size: x from 10.6 to 20.4 becomes 10 to 20, and a neighbour
        // starting at 20.4 also starts at 20, without gap or overlap.
        const glm::ivec2 to(glm::trunc(low->position)), end(glm::trunc(high->position));
        SdlRenderBackend::Copy copy;
        // A texture range that rounds to nothing, such as 4.1 to 4.3 texels, still takes one
        // texel.
        copy.from = {from.x, from.y, std::max(1, upto.x - from.x), std::max(1, upto.y - from.y)};
        // The size can be 0 here, as for x from 10.2 to 10.9; DrawCopies skips such a rectangle.
        copy.to = {to.x, to.y, end.x - to.x, end.y - to.y};
        copy.tint = low->color;
        copies.push_back(copy);
    }
    return true;
}

}  // namespace

// Surface and renderer are made in turn, and a failure at the second step frees the first. Once
// the backend is built it owns both, and its game area is the whole surface.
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

// Tries an accelerated renderer with vsync first, then software. The software flag matters beyond
// reporting: it turns on the kept picture, the copies and the corner cutting.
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
    // The flags of the renderer that was really made can also set this, even if the first request
    // succeeded.
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) software = true;
    int w = 0, h = 0;
    // Output size is in pixels, which can differ from the window's size on high-density displays.
    // The game area covers all of it until SetGameArea is called.
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(renderer, nullptr, software));
    backend->gameArea_ = {0, 0, w, h};
    return backend;
}

// A null renderer or an output without a positive size is refused with `error` set. The last
// constructor argument marks the renderer as borrowed, which also keeps Draw from clearing around
// the game area.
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
    if (picture_) SDL_DestroyTexture(picture_);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

const char* SdlRenderBackend::rendererName() const {
    static thread_local SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

// Returns the SDL copy of a texture, refreshed if its version moved, or nullptr for a missing or
// empty one. The SDL texture is reused while the size stays the same; a new size needs a new one,
// since SDL textures cannot be resized.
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
            // The lookup above inserted an empty entry. Removing it keeps texturesUploaded()
            // correct and lets the next use try again.
            textures_.erase(texture->id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.width = texture->width();
        entry.height = texture->height();
        entry.source = texture;
    }
    // Replaces all the pixels; a row is four bytes per pixel, without padding.
    SDL_UpdateTexture(entry.texture, nullptr, texture->pixels().pixels().data(), texture->width() * 4);
    entry.version = texture->version();
    return entry.texture;
}

// An entry holds its source only weakly, so the cache does not keep a texture alive. An expired
// source means nobody can draw with it any more.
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
    // Done before the viewport is narrowed. An offscreen surface has no bars, and clearing it
    // would wipe the picture that DrawDamage changes only in places; a borrowed renderer's
    // surroundings belong to its owner.
    if (surface_ == nullptr && ownsRenderer_) {
        // The bars around the game area.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    const SDL_Rect area = ToSdl(gameArea_);
    // From here on coordinates count from the game area's corner: with the area at x = 100, frame
    // x = 10 lands on output x = 110.
    SDL_RenderSetViewport(renderer_, &area);
    const auto commands = frame.commands();
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    // Keeping the last picture needs a frame that starts by clearing all of it; an accelerated
    // renderer draws whole frames faster than it would copy kept ones.
    const bool retained = software_ && !retainingFailed_ && !commands.empty() && commands[0].kind == DrawKind::Clear &&
                          commands[0].clip.value_or(whole) == whole;
    // DrawDamage fails only if its target cannot be made, which also sets retainingFailed_, so
    // later frames do not try again.
    if (!retained || !DrawDamage(frame)) {
        // picture_ did not receive this frame, so the damage tracker's memory no longer describes
        // what picture_ holds.
        damage_.Invalidate();
        for (const engine::DrawCommand& c : commands) DrawCommand(frame, c, whole);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Must come after all drawing: it may destroy pictures that copies_ pointed at during this
    // frame.
    pictures_.EndFrame();
}

bool SdlRenderBackend::DrawDamage(const RenderFrame& frame) {
    bool made = false;
    if (!MakeTarget(picture_, frame.width(), frame.height(), made)) return false;
    // A new target's pixels are undefined, so nothing from earlier frames may be taken as already
    // drawn.
    if (made) damage_.Invalidate();
    // Update comes first because the still count and the footprints read below are about this
    // frame.
    const auto areas = damage_.Update(frame);
    const std::size_t first = KeepStillBackground(frame, damage_.stillCount());
    const auto footprints = damage_.footprints();
    const auto commands = frame.commands();
    // The target may be one the renderer's owner set, so it is remembered instead of assuming the
    // window.
    SDL_Texture* output = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, picture_);
    for (const PixelRect& area : areas) {
        // With first = 3, commands 0 to 2 come out of kept_ and the loop below starts at command
        // 3. With first = 0 the loop starts at the frame's clear, which wipes the area before
        // anything is blended onto it.
        if (first > 0) {
            // The still background's pixels, copied unscaled: exactly what drawing it gives.
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
            const SDL_Rect rect = ToSdl(area);
            SDL_RenderCopy(renderer_, kept_, &rect, &rect);
        }
        for (std::size_t i = first; i < commands.size(); ++i) {
            if (!IsEmpty(Intersection(footprints[i], area))) DrawCommand(frame, commands[i], area);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, output);
    const SDL_Rect gameArea = ToSdl(gameArea_);
    // Set again after the target switch, so that the copies below count from the game area's
    // corner.
    SDL_RenderSetViewport(renderer_, &gameArea);
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    if (surface_ != nullptr) {
        // Our own surface keeps what it was given: only the mended areas change.
        for (const PixelRect& area : areas) {
            const SDL_Rect rect = ToSdl(area);
            SDL_RenderCopy(renderer_, picture_, &rect, &rect);
        }
    } else {
        // A window's back buffer is not guaranteed to survive a present, and Draw may have cleared
        // it, so the whole picture goes out even when little changed.
        const SDL_Rect to{0, 0, frame.width(), frame.height()};
        SDL_RenderCopy(renderer_, picture_, nullptr, &to);
    }
    return true;
}

// Returns how many leading commands kept_ stands in for, 0 meaning none. A new background takes
// the smallest count of the last 16 recorded, while an existing one stays as long as its own
// commands hold still.
std::size_t SdlRenderBackend::KeepStillBackground(const RenderFrame& frame, std::size_t still) {
    // What held still over the last frames, not just the last one: a place that pops now and then
    // would otherwise end the kept part at a new spot every few frames.
    recentStill_[frames_ % recentStill_.size()] = still;
    // The slots start at 0, so nothing is kept until all 16 have been filled. Counts of 5, 5, 3
    // and 5 among them would give 3 at most.
    const std::size_t steady = *std::min_element(recentStill_.begin(), recentStill_.end());
    // `still` is 0 after a resize, so a kept background never outlives the size it was drawn at.
    const bool keptHolds = keptCount_ > 0 && keptCount_ <= still;
    // Worth keeping: more than the clear.
    constexpr std::size_t kWorthKeeping = 2;
    // With 4 commands kept, a still count of 6 leaves the background as it is, without growing it;
    // a count of 3 means one of the four changed, so it is dropped and may be drawn again shorter.
    // If Keep fails, the count stays 0 and the commands are drawn normally.
    if (!keptHolds) keptCount_ = 0;
    if (!keptHolds && steady >= kWorthKeeping) Keep(frame, steady);
    return keptCount_;
}

bool SdlRenderBackend::MakeTarget(SDL_Texture*& target, int width, int height, bool& made) {
    made = false;
    int w = 0, h = 0;
    if (target != nullptr && SDL_QueryTexture(target, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) {
        return true;
    }
    // The old texture goes before the new one is made, and the reference is then overwritten, so
    // after a failure the caller's pointer is null and not dangling.
    if (target != nullptr) SDL_DestroyTexture(target);
    target = SDL_RenderTargetSupported(renderer_)
                 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)
                 : nullptr;
    if (target == nullptr) {
        Log::Warning("Frames are drawn whole: the renderer cannot keep a picture ({})", SDL_GetError());
        // Nothing resets this, so one failure turns the kept picture off for the backend's
        // lifetime and the warning is not repeated.
        retainingFailed_ = true;
        return false;
    }
    made = true;
    return true;
}

// `made` is not looked at: Draw has checked that command 0 clears the whole frame, so old or
// undefined pixels are overwritten either way.
void SdlRenderBackend::Keep(const RenderFrame& frame, std::size_t count) {
    bool made = false;
    if (!MakeTarget(kept_, frame.width(), frame.height(), made)) return;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, kept_);
    const auto commands = frame.commands();
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    for (std::size_t i = 0; i < count; ++i) DrawCommand(frame, commands[i], whole);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    // Set last, so that the count is above 0 only when kept_ really holds those commands.
    keptCount_ = count;
}

void SdlRenderBackend::DrawCommand(const RenderFrame& frame, const engine::DrawCommand& c, const PixelRect& within) {
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    // A command without a clip of its own may draw anywhere in the frame; `within` then narrows it
    // to the area being mended.
    const PixelRect clip = Intersection(c.clip.value_or(whole), within);
    if (IsEmpty(clip)) return;
    if (c.kind == DrawKind::Clear) {
        const SDL_Rect rect = ToSdl(clip);
        // The rectangle is already cut to the clip, so a clip left by an earlier command must not
        // cut it again. Without blending, the clear colour's alpha is written as it is.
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
    SDL_Texture* texture = Upload(c.texture);
    // A texture that was asked for but could not be uploaded skips the command; going on would
    // fill its shape with flat colour.
    if (c.texture && texture == nullptr) return;
    // Opaque pictures need no blending, and the software rasteriser fills them several times
    // faster without. Flat triangles blend by the renderer's draw mode, textured ones by their
    // texture's.
    const bool opaque =
        (c.texture == nullptr || c.texture->opaque()) &&
        std::all_of(vertices.begin(), vertices.end(), [](const DrawVertex& v) { return v.color.a == 255; });
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // UprightCopies only appends, and a refused command can leave some rectangles behind.
    copies_.clear();
    if (software_ && texture != nullptr && UprightCopies(frame, c, copies_)) {
        DrawCopies(texture, *c.texture, clip == whole ? std::nullopt : std::optional(clip), !opaque);
        return;
    }
    SetClip(clip == whole ? std::nullopt : std::optional(clip));
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    std::span<const DrawVertex> drawn = vertices;
    std::span<const int> indices = frame.IndicesOf(c);
    if (software_) {
        // SDL's software renderer cuts corners to whole pixels; cut here, they are what the frame
        // damage told apart. Flat rectangles it fills as rectangles, which clips exactly.
        cut_.clear();
        // Flat shapes keep their shared indices, so SDL can still recognise rectangles in them.
        // Textured ones are unrolled to one vertex per index: 0,1,2,0,2,3 becomes six vertices
        // drawn with indices 0 to 5, and no two triangles share a corner.
        if (texture == nullptr) {
            for (DrawVertex v : vertices) {
                v.position = glm::trunc(v.position);
                cut_.push_back(v);
            }
        } else {
            for (const int index : indices) {
                DrawVertex v = vertices[static_cast<std::size_t>(index)];
                v.position = glm::trunc(v.position);
                cut_.push_back(v);
            }
            while (sequence_.size() < cut_.size()) sequence_.push_back(static_cast<int>(sequence_.size()));
            // Taken only after sequence_ has grown, since growing may move its storage. It never
            // shrinks, so later commands use just the front part they need.
            indices = std::span<const int>(sequence_).first(cut_.size());
        }
        drawn = cut_;
    }
    constexpr int stride = sizeof(DrawVertex);
    const auto* base = reinterpret_cast<const std::byte*>(drawn.data());
    // Position, colour and texture coordinates are read from the same vertex array, each from its
    // own offset and one DrawVertex apart. Nothing is repacked.
    SDL_RenderGeometryRaw(renderer_, texture, reinterpret_cast<const float*>(base + offsetof(DrawVertex, position)),
                          stride, reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, color)), stride,
                          reinterpret_cast<const float*>(base + offsetof(DrawVertex, uv)), stride,
                          static_cast<int>(drawn.size()), indices.data(), static_cast<int>(indices.size()),
                          sizeof(int));
}

void SdlRenderBackend::SetClip(std::optional<PixelRect> clip) {
    if (clip) {
        const SDL_Rect rect = ToSdl(*clip);
        SDL_RenderSetClipRect(renderer_, &rect);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlRenderBackend::DrawCopies(SDL_Texture* texture, const Texture& source, std::optional<PixelRect> clip,
                                  bool blend) {
    constexpr Color32 kWhite{255, 255, 255, 255};
    // Scaled and tinted pictures first: making one switches the render target.
    for (Copy& copy : copies_) {
        // Less than a pixel wide or high after cutting, so there is nothing to show.
        if (copy.to.width <= 0 || copy.to.height <= 0) {
            copy.picture = nullptr;
        } else if (copy.from.width == copy.to.width && copy.from.height == copy.to.height && copy.tint == kWhite) {
            copy.picture = texture;
        } else {
            // For example, 64×64 texels shown at 128×32 need a 128×32 picture. A nullptr from the
            // cache leaves that one rectangle out.
            copy.picture = pictures_.Get(texture, source.id(), source.version(), copy.from, copy.to.width,
                                         copy.to.height, copy.tint);
        }
    }
    // The clip is set only now because the cache clears it while making a picture.
    SetClip(clip);
    for (const Copy& copy : copies_) {
        if (copy.picture == nullptr) continue;
        // Set before every copy, because the cache switches blending off on the source and on for
        // its pictures, and neither need match this command.
        SDL_SetTextureBlendMode(copy.picture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const SDL_Rect from = ToSdl(copy.from), to = ToSdl(copy.to);
        // The texture itself is copied from its own part, while a made picture holds exactly that
        // part already and is copied whole.
        SDL_RenderCopy(renderer_, copy.picture, copy.picture == texture ? &from : nullptr, &to);
    }
}

// The capture is read between drawing and showing, because the back buffer's contents are
// undefined after the swap. The path is cleared whether or not the write worked, so a request is
// tried once.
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
        // SDL may hold draw calls back in a batch; without the flush the surface could still lack
        // the latest ones.
        SDL_RenderFlush(renderer_);
        for (int y = 0; y < h; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
            // Rows are copied one at a time because the surface's pitch may be wider than w * 4
            // bytes. Both sides are RGBA32, so no conversion is needed.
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

// The surface borrows the bitmap's memory instead of copying it, so `pixels` must live until the
// surface is freed. Freeing it leaves that memory to the bitmap.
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
