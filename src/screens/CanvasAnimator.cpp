/*
 * Turns elapsed time into a sprite: Update adds the frame's delta to time, FrameIndex maps the sum
 * to an index and UpdateFrame assigns that sprite. Play looks the image up itself, so SetAnimation
 * also works before Start has run.
 */
#include "screens/CanvasAnimator.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"

namespace Kestrane::Common {

void CanvasAnimator::Start() { FindImage(); }

void CanvasAnimator::Update() {
    time += static_cast<float>(engine::Time::deltaTime());
    UpdateFrame();
}

void CanvasAnimator::SetAnimation(std::vector<engine::SpritePtr> frames) {
    sprites = std::move(frames);
    Play();
}

void CanvasAnimator::Play() {
    FindImage();
    time = 0;
    UpdateFrame();
}

void CanvasAnimator::UpdateFrame() {
    if (sprites.empty() || !image) return;
    image->sprite = sprites[FrameIndex(sprites.size(), duration, time)];
}

std::size_t CanvasAnimator::FrameIndex(std::size_t count, float duration, float time) {
    if (count == 0) return 0;
    const auto frames = static_cast<std::int64_t>(count);
    const auto cycleMs = static_cast<std::int64_t>(duration * 1000.0f);
    const std::int64_t frameMs = cycleMs / frames;
    // A positive frameMs implies a positive cycleMs, so this also keeps the remainder below from
    // dividing by zero.
    if (frameMs <= 0) return 0;
    const auto elapsedMs = static_cast<std::int64_t>(time * 1000.0f);
    // With 3 frames in 1000 ms, frameMs is 333 and 999 / 333 gives 3, which is clamped to 2.
    const std::int64_t index = std::min((elapsedMs % cycleMs) / frameMs, frames - 1);
    return static_cast<std::size_t>(std::max<std::int64_t>(index, 0));
}

void CanvasAnimator::FindImage() {
    if (!image) image = gameObject().GetComponent<engine::Image>();
}

}  // namespace Kestrane::Common
