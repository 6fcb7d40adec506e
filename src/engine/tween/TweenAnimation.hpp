#pragma once
// An authored tween animation: a list of tweens described in the scene file (what, on which
// object, from and to, duration, ease, delay, loops) that code plays, restarts, rewinds and
// pauses as one, e.g. a result image that pops in or a glow that pulses.
//
//   for (auto* pop : image.GetComponents<TweenAnimation>()) pop->Restart();
//   overlay->Play();                       // resumes where it was paused or rewound
//   overlay->Rewind(); overlay->Pause();   // back to the start values, standing still
//   puff->RestartFromHere();               // a pooled effect placed somewhere new plays there
//
// Each tween acts on `target` (a reference the scene loader sets), else on the child at
// `targetPath` below this object, else on this object. The tweens are made when the component
// is first enabled (or first controlled); with `autoPlay` they start at once, otherwise they wait
// for Play or Restart. They stay after completing, to be replayed, and die with this component.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace engine {

class Object;

class TweenAnimation : public Component {
public:
    enum class TweenType { Move, LocalMove, Scale, Color, Fade, AnchorPosition };

    struct Track {
        TweenType type = TweenType::Scale;
        Ref<Object> target;
        std::string targetPath;
        bool hasFrom = false;
        glm::vec4 from{0.0f};
        glm::vec4 to{1.0f};  // Move, LocalMove, Scale: xyz; Color: rgba; Fade: x; AnchorPosition: xy
        double duration = 1;
        double delay = 0;
        Ease ease = Ease::OutQuad;
        int loops = 1;  // -1: for ever
        LoopType loopType = LoopType::Restart;
        bool relative = false;
    };

    // Editor fields
    std::vector<Track> tweens;
    bool autoPlay = true;

    void Play();
    void Pause();
    void Rewind();
    void Restart();
    // Restart for an object that was moved since its tweens last ran (a pooled effect placed
    // anew): every value goes back to its start except where the moved objects now stand, and the
    // moves start from there. A plain Restart would put them back where they first started.
    void RestartFromHere();
    void Complete();
    bool IsPlaying() const;
    // Every tween has played to its end (endless loops never do).
    bool IsComplete() const;

    static const char* TypeName(TweenType type);

    void OnEnable() override;
    void OnDestroy() override;

private:
    void EnsureCreated();
    Object* TargetOf(const Track& track);
    TweenHandle Create(const Track& track, Object& on) const;

    std::vector<TweenHandle> handles_;
    bool created_ = false;
};

}  // namespace engine
