/*
 * Redraws only the changed areas of a picture held in a texture, then copies that picture to the
 * output. Draw asks the damage tracker which areas changed, lets KeepStillBackground settle how
 * many leading commands a second texture already covers, and replays the remaining commands area
 * by area. The damage is relative to the last frame given to the tracker, so a frame drawn by
 * other means has to be followed by Forget.
 */
#include "engine/sdl/SdlKeptPicture.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/log/Log.hpp"
#include "engine/sdl/SdlRect.hpp"

namespace engine {

// The renderer must still exist at this point, because SDL frees a renderer's textures along with
// it.
SdlKeptPicture::~SdlKeptPicture() {
    if (background_) SDL_DestroyTexture(background_);
    if (picture_) SDL_DestroyTexture(picture_);
}

void SdlKeptPicture::Forget() {
    ++frames_;
    damage_.Invalidate();
}

bool SdlKeptPicture::Draw(const RenderFrame& frame, const PixelRect& gameArea, bool outputKeepsPixels) {
    ++frames_;
    bool made = false;
    if (!MakeTarget(picture_, frame.width(), frame.height(), made)) return false;
    // A new texture holds undefined pixels, so the damage has to be invalidated before Update, or
    // areas reported unchanged would show them.
    if (made) damage_.Invalidate();
    const auto areas = damage_.Update(frame);
    const std::size_t first = KeepStillBackground(frame, damage_.stillCount());
    const auto footprints = damage_.footprints();
    const auto commands = frame.commands();
    SDL_Texture* output = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, picture_);
    for (const PixelRect& area : areas) {
        if (first > 0) {
            // The still background's pixels, copied unscaled: exactly what drawing it gives.
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetTextureBlendMode(background_, SDL_BLENDMODE_NONE);
            const SDL_Rect rect = ToSdl(area);
            SDL_RenderCopy(renderer_, background_, &rect, &rect);
        }
        for (std::size_t i = first; i < commands.size(); ++i) {
            // Footprints run parallel to the commands, so one index serves both and commands that
            // miss the area cost only this test.
            if (!IsEmpty(Intersection(footprints[i], area))) drawCommand_(frame, commands[i], area);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, output);
    const SDL_Rect viewport = ToSdl(gameArea);
    // The viewport moves the origin to the game area's corner, so the copies below can use frame
    // coordinates as their destination.
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    if (outputKeepsPixels) {
        for (const PixelRect& area : areas) {
            const SDL_Rect rect = ToSdl(area);
            SDL_RenderCopy(renderer_, picture_, &rect, &rect);
        }
    } else {
        const SDL_Rect to{0, 0, frame.width(), frame.height()};
        SDL_RenderCopy(renderer_, picture_, nullptr, &to);
    }
    return true;
}

std::size_t SdlKeptPicture::KeepStillBackground(const RenderFrame& frame, std::size_t still) {
    // What held still over the last frames, not just the last one: a place that pops now and then
    // would otherwise end the kept part at a new spot every few frames.
    recentStill_[frames_ % recentStill_.size()] = still;
    // If fifteen slots say 40 and one says 12, only 12 commands count as steady. The slots start
    // at zero, so nothing is kept until each has been filled once.
    const std::size_t steady = *std::min_element(recentStill_.begin(), recentStill_.end());
    // `still` is 0 after a resize, so a kept background never outlives the size it was drawn at.
    const bool keptHolds = backgroundCount_ > 0 && backgroundCount_ <= still;
    // Worth keeping: more than the clear.
    constexpr std::size_t kWorthKeeping = 2;
    // A background of 12 commands stays while 30 hold still. When only 8 do, it is dropped and at
    // most 8 are drawn anew, as the minimum includes this frame's count.
    if (!keptHolds) backgroundCount_ = 0;
    if (!keptHolds && steady >= kWorthKeeping) Keep(frame, steady);
    return backgroundCount_;
}

bool SdlKeptPicture::MakeTarget(SDL_Texture*& target, int width, int height, bool& made) {
    made = false;
    int w = 0, h = 0;
    if (target != nullptr && SDL_QueryTexture(target, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) {
        return true;
    }
    // The old texture goes first and `target` is overwritten at once, so after a failure it is
    // null and not dangling.
    if (target != nullptr) SDL_DestroyTexture(target);
    target = SDL_RenderTargetSupported(renderer_)
                 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)
                 : nullptr;
    if (target == nullptr) {
        Log::Warning("Frames are drawn whole: the renderer cannot keep a picture ({})", SDL_GetError());
        failed_ = true;
        return false;
    }
    made = true;
    return true;
}

void SdlKeptPicture::Keep(const RenderFrame& frame, std::size_t count) {
    bool made = false;
    // On failure the count stays at the zero set by the caller, so Draw replays all commands.
    if (!MakeTarget(background_, frame.width(), frame.height(), made)) return;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, background_);
    const auto commands = frame.commands();
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    for (std::size_t i = 0; i < count; ++i) drawCommand_(frame, commands[i], whole);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    backgroundCount_ = count;
}

}  // namespace engine
