#pragma once
// A looping frame animation on a UI image: the sprites are shown one after another, each for an
// equal share of `duration`, and the cycle starts over for ever. Setting a frame only swaps the
// image's sprite, so a running animation allocates nothing.
//
//   auto* spinner = obj.AddComponent<Kestrane::Common::CanvasAnimator>();
//   spinner->duration = 1.0f;
//   spinner->SetAnimation(frames);           // shows frame 0 now
//
// It needs at least one sprite and at least one millisecond per frame; with fewer milliseconds
// than frames it holds the first frame, and without sprites or an image it does nothing.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {
class Image;
}

namespace Kestrane::Common {

class CanvasAnimator : public engine::Component {
public:
    // The image whose sprite is replaced; the one on this object when not set.
    engine::Ref<engine::Image> image;
    std::vector<engine::SpritePtr> sprites;
    float duration = 1;  // one full cycle, seconds
    float time = 0;      // since the last Play, seconds

    void SetAnimation(std::vector<engine::SpritePtr> frames);
    // Restarts the cycle at frame 0 and shows it at once.
    void Play();
    // Shows the frame of the current time.
    void UpdateFrame();
    // The frame shown at `time` (clamped so the last millisecond of a cycle stays on the last frame).
    static std::size_t FrameIndex(std::size_t count, float duration, float time);

protected:
    void Start() override;
    void Update() override;

private:
    void FindImage();
};

}  // namespace Kestrane::Common
