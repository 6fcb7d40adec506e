#pragma once
// A timeline of tweens and callbacks that plays as one tween: it loops, pauses, rewinds and is
// killed as a whole (killing it kills its tweens). Build it in the frame it was made; it starts
// with the next tween step.
//
//   Sequence seq = Tweens::CreateSequence();
//   seq.Insert(0.8, Tweens::FieldOfView(camera, 48, 0.25));
//   seq.Insert(0.8, panels[0]->SetPosition());
//   seq.Append(Tweens::Scale(box, 1.0f, 0.2));      // after everything so far
//   seq.Join(Tweens::Fade(label, 1, 0.2));          // at the same time as the last one added
//   seq.InsertCallback(1.5, [] { ... });
//
// A tween inside a sequence starts (takes its start value) when the sequence reaches it and runs
// its own callbacks; its OnComplete runs when the sequence passes its end. A sequence's time is
// linear (its ease setting is not used).
#include <functional>

#include "engine/tween/TweenHandle.hpp"

namespace engine {

class Sequence : public TweenHandle {
public:
    using TweenHandle::TweenHandle;
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // At the start time of the tween added last.
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(double at, const TweenHandle& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double at, std::function<void()> callback);

private:
    // The child record if it can join this sequence, else nullptr (with the reason logged).
    Tween* Adoptable(Tween& sequence, const TweenHandle& tween) const;
};

}  // namespace engine
