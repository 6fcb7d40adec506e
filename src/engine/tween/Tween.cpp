/*
 * Steps one tween record through its delay, its rounds and its end, and writes the value for each
 * moment to the target. Advance turns frame time into a total elapsed time, SeekForward splits
 * that into rounds, ApplyLoop picks the direction and ApplyValue eases and writes. A sequence
 * takes the same route but ends in SequenceGoto, which drives its children through SeekChild or
 * EvaluateBackward. Callbacks may kill or rewind the record that runs them, so the stepping
 * methods note playCount_ beforehand and stop when Interrupted reports a change.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ColorTarget.hpp"
#include "engine/core/Object.hpp"
#include "engine/log/Log.hpp"

namespace engine {

namespace {

// An endless tween far behind (a long frame against a tiny duration) skips whole rounds instead
// of applying each one.
constexpr double kMaxRoundsPerStep = 64;

}  // namespace

double Tween::Item::end() const { return child ? start + child->Extent() : start; }

// Leaves generation alone: it has to keep counting across uses of the slot, or an old handle would
// match the new tween.
void Tween::Reset() {
    property = TweenProperty::Custom;
    ease = Ease::OutQuad;
    duration = 0;
    delay = 0;
    loops = 1;
    loopType = LoopType::Restart;
    autoKill = true;
    relative = false;
    hasFrom = false;
    dims = 1;
    from = to = glm::vec4(0.0f);
    object = nullptr;
    colorTarget = nullptr;
    get = nullptr;
    set = nullptr;
    targetKey = nullptr;
    targetLife.reset();
    linkLife.reset();
    waypoints.clear();
    pathType = PathType::CatmullRom;
    pathMode = PathMode::Full3D;
    subdivisions = 10;
    orientToPath = false;
    items.clear();
    sequenceLength = 0;
    lastInsertStart = 0;
    owner = nullptr;
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    inUse = false;
    fresh = true;
    started = false;
    playing = true;
    complete = false;
    killed = false;
    delayElapsed = 0;
    elapsed = 0;
    completedLoops = 0;
    curve_.Clear();
    pathPoints_.clear();
    start_ = end_ = glm::vec4(0.0f);
    sequencePosition_ = -1;
}

// An empty life pointer means nothing to watch and counts as alive.
bool Tween::TargetAlive() const {
    return (!targetLife || !targetLife->destroyed) && (!linkLife || !linkLife->destroyed);
}

// Zero duration takes no time even with endless loops, and a loop count of 0 is treated as one
// round.
double Tween::FullDuration() const {
    if (duration <= 0) return 0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * std::max(loops, 1);
}

// ---- control ------------------------------------------------------------------------------------

void Tween::Advance(double dt) {
    if (killed) return;
    // Checked while paused or finished too, so a kept tween does not outlive its target.
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    if (!playing) return;
    // The first step after being made, restarted or resumed counts no time, but it still goes on
    // below, so without a delay the start values are taken now.
    if (fresh) {
        fresh = false;
        dt = 0;
    }
    // Time left over from the delay goes into the tween: with a delay of 0.5, 0.4 already waited
    // and a step of 0.2, the tween itself advances by 0.1.
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    const std::uint32_t mark = playCount_;
    if (!started) {
        Startup();
        if (!Fire(onStart) || Interrupted(mark)) return;
    }
    SeekForward(elapsed + dt, true);
    if (Interrupted(mark)) return;
    // With autoKill off the record stays, complete and stopped, and can be rewound.
    if (complete) {
        playing = false;
        if (autoKill) Kill(false);
    }
}

// A complete tween ignores this; Rewind has to clear the flag first.
void Tween::Play() {
    if (killed || complete || playing) return;
    playing = true;
    fresh = true;
}

void Tween::Rewind() {
    if (killed) return;
    // Moved before anything else, so that a step further up the call stack, whose callback called
    // this, stops instead of writing its old progress over the reset state.
    ++playCount_;
    playing = false;
    delayElapsed = 0;
    // Before Startup there is no start value to put back. started stays set afterwards, so a
    // replay keeps the start values it took the first time and does not run onStart again.
    if (started && TargetAlive()) {
        if (property == TweenProperty::Sequence) {
            SequenceGoto(-1, false);
        } else {
            ApplyValue(0);
        }
    }
    elapsed = 0;
    completedLoops = 0;
    complete = false;
}

void Tween::Restart() {
    if (killed) return;
    Rewind();
    playing = true;
    fresh = true;
}

void Tween::Complete() {
    if (killed || complete) return;
    const std::uint32_t mark = playCount_;
    if (!started) {
        // Skips whatever is left of the delay.
        delayElapsed = delay;
        Startup();
        if (!Fire(onStart) || Interrupted(mark)) return;
    }
    if (loops < 0) {
        // Endless: finish the round under way.
        ApplyLoop(completedLoops, duration, true);
        // onStepComplete is not run on this branch. For an endless Yoyo in a backward round, the
        // end of the round is the start value.
        if (Interrupted(mark)) return;
        complete = true;
        if (!Fire(onComplete) || Interrupted(mark)) return;
    } else {
        SeekForward(FullDuration(), true);
        if (Interrupted(mark)) return;
    }
    playing = false;
    // A child in a sequence is kept, since the sequence may still rewind it or play it again in
    // another round.
    if (complete && autoKill && !owner) Kill(false);
}

void Tween::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst) Complete();
    // Complete may already have killed the record, through autoKill or a callback; going on would
    // run the kill steps twice.
    if (killed) return;
    // Set before the children and onKill are touched, so a nested Kill returns at once.
    killed = true;
    playing = false;
    // Makes existing handles stale, and tells a Fire that is still running that its record is
    // gone.
    ++generation;
    for (Item& item : items) {
        if (item.child) item.child->Kill(false);
    }
    if (onKill) {
        auto fn = std::move(onKill);
        fn();
    }
}

void Tween::AddItem(double start, Tween* child, std::function<void()> callback) {
    if (started) {
        Log::Error("A tween sequence takes no more tweens or callbacks once it has started");
        return;
    }
    start = std::max(0.0, start);
    if (child) {
        // An endless child would have an infinite extent, and the sequence would never reach its
        // end.
        if (child->loops < 0) {
            Log::Warning("A tween with endless loops inside a sequence plays its loop once");
            child->loops = 1;
        }
        child->owner = this;
        child->playing = true;
    }
    // upper_bound gives the first item that starts later, so equal starts keep the order they were
    // added: with starts 0, 1, 1, 2 a new item at 1 goes in before the 2.
    auto at =
        std::upper_bound(items.begin(), items.end(), start, [](double s, const Item& item) { return s < item.start; });
    at = items.insert(at, Item{start, child, std::move(callback)});
    // Only ever grows; a child that ends inside the present length, including a trailing interval,
    // changes nothing.
    sequenceLength = std::max(sequenceLength, at->end());
    duration = sequenceLength;
}

// ---- timeline -----------------------------------------------------------------------------------

void Tween::Startup() {
    started = true;
    switch (property) {
        case TweenProperty::Path:
        case TweenProperty::LocalPath: {
            const Transform& transform = object->transform();
            pathPoints_.clear();
            // The place where the object is now becomes the first point, so three waypoints make a
            // path of four points.
            pathPoints_.push_back(property == TweenProperty::Path ? transform.position() : transform.localPosition());
            pathPoints_.insert(pathPoints_.end(), waypoints.begin(), waypoints.end());
            if (pathMode == PathMode::Sidescroller2D) {
                const float z = pathPoints_.back().z;
                for (glm::vec3& p : pathPoints_) p.z = z;
            }
            curve_.Build(pathPoints_, pathType, subdivisions);
            break;
        }
        case TweenProperty::Sequence: {
            double span = sequenceLength;
            // Measured again, because a child's timing may have changed since AddItem read it: a
            // child at 1 lasting 1 ended at 2, but with a delay of 0.5 set later it ends at 2.5.
            // Beginning with sequenceLength keeps a trailing interval.
            for (const Item& item : items) span = std::max(span, item.end());
            duration = span;
            sequencePosition_ = -1;
            break;
        }
        default:
            start_ = hasFrom ? from : Read();
            // A relative `to` is an offset from the start: start 3 and to 2 end at 5.
            end_ = relative ? start_ + to : to;
            break;
    }
}

void Tween::SeekForward(double target, bool callbacks) {
    // A finished tween does nothing here until Rewind or EvaluateBackward clears the flag.
    if (complete) return;
    const std::uint32_t mark = playCount_;
    const double full = FullDuration();
    target = std::min(target, full);
    if (duration > 0) {
        if (loops < 0) {
            // Time beyond the end of the current round. With duration 0.5, no rounds done and
            // target 50 it is 49.5, which is over 64 rounds, so 99 are skipped without callbacks
            // and only the one ending at 50 is applied.
            const double behind = target - static_cast<double>(completedLoops + 1) * duration;
            if (behind > kMaxRoundsPerStep * duration) {
                auto skip = static_cast<std::int64_t>(std::floor(behind / duration));
                // An even skip keeps the direction of the current round; in the example above 98
                // are skipped and two are applied.
                if (loopType == LoopType::Yoyo) skip -= skip % 2;
                completedLoops += skip;
            }
        }
        // Lands each finished round on its own end before the next begins. With 3 loops of 2
        // seconds and a target of 5, rounds 0 and 1 finish here and the code below places round 2
        // at 1 second. The last round is always left to that code, which also completes the tween.
        for (;;) {
            const bool lastLoop = loops >= 0 && completedLoops >= std::max(loops, 1) - 1;
            const double loopEnd = static_cast<double>(completedLoops + 1) * duration;
            if (lastLoop || target < loopEnd) break;
            ApplyLoop(completedLoops, duration, callbacks);
            if (Interrupted(mark)) return;
            elapsed = loopEnd;
            ++completedLoops;
            if (callbacks && (!Fire(onStepComplete) || Interrupted(mark))) return;
            // Puts the children back to their starts for the next round. A Yoyo sequence must not
            // do this, as its next round plays back from where it stands.
            if (property == TweenProperty::Sequence && loopType == LoopType::Restart) SequenceGoto(-1, false);
        }
    }
    elapsed = target;
    const bool finished = duration <= 0 || (loops >= 0 && target >= full);
    double position = 0;
    if (finished) {
        // Uses the duration itself rather than a subtraction, so rounding cannot leave the last
        // value just short of the end.
        position = duration > 0 ? duration : 0;
    } else {
        position = std::clamp(target - static_cast<double>(completedLoops) * duration, 0.0, duration);
    }
    ApplyLoop(completedLoops, position, callbacks);
    if (Interrupted(mark)) return;
    if (finished) {
        // Set before the last callbacks, so they already see the tween as complete.
        complete = true;
        completedLoops = duration > 0 ? std::max(loops, 1) : 1;
        if (callbacks) {
            if (!Fire(onStepComplete) || Interrupted(mark)) return;
            Fire(onComplete);
        }
    }
}

void Tween::SeekChild(double local, bool callbacks) {
    if (killed || !TargetAlive()) return;
    // The delay is compared with the sequence's time instead of being counted in delayElapsed, so
    // a child needs no clock of its own.
    if (local < delay) return;
    if (!started) {
        const std::uint32_t mark = playCount_;
        Startup();
        if (callbacks && (!Fire(onStart) || Interrupted(mark))) return;
    }
    SeekForward(local - delay, callbacks);
}

void Tween::EvaluateBackward(double local) {
    // A child that has not started has written nothing, so there is nothing to undo.
    if (killed || !started || !TargetAlive()) return;
    const double t = local - delay;
    // Cleared so that a later forward pass can drive the child again; set once more below if the
    // time is still at or past its end.
    complete = false;
    if (t <= 0) {
        elapsed = 0;
        completedLoops = 0;
        if (property == TweenProperty::Sequence) {
            SequenceGoto(-1, false);
        } else {
            ApplyValue(0);
        }
        return;
    }
    const double full = FullDuration();
    const double at = std::min(t, full);
    const std::int64_t lastLoop =
        loops < 0 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(std::max(loops, 1) - 1);
    // The exact end would count one round too many: with 3 loops of 2 seconds, time 6 gives round
    // 3, held to 2, and a position of 6 - 4 = 2, the end of the last round.
    completedLoops = duration > 0 ? std::min(static_cast<std::int64_t>(std::floor(at / duration)), lastLoop) : 0;
    elapsed = at;
    const double position =
        duration > 0 ? std::clamp(at - static_cast<double>(completedLoops) * duration, 0.0, duration) : 0.0;
    ApplyLoop(completedLoops, position, false);
    complete = loops >= 0 && at >= full;
}

void Tween::ApplyLoop(std::int64_t loop, double position, bool callbacks) {
    // Rounds count from 0, so the odd ones run backwards. The time is mirrored before easing: at
    // 0.5 of a 2 second round the value is that of 1.5, and the way back retraces the way out.
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    const double p = backwards ? duration - position : position;
    if (property == TweenProperty::Sequence) {
        SequenceGoto(p, callbacks);
    } else {
        ApplyValue(p);
    }
    if (callbacks && onUpdate && !killed) Fire(onUpdate);
}

void Tween::SequenceGoto(double position, bool callbacks) {
    const double previous = sequencePosition_;
    const std::uint32_t mark = playCount_;
    if (position >= previous) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            // AddItem refuses a started sequence, so a callback cannot grow the list through it
            // and invalidate this reference.
            Item& item = items[i];
            if (!item.child) {
                // The start of the step is excluded and its end included, so a callback at 1.5
                // runs in the step from 1.4 to 1.6 and not in the next. Starting from -1 lets one
                // at 0 run.
                if (callbacks && item.callback && previous < item.start && item.start <= position) {
                    item.callback();
                    // Leaves without storing the position, which a Rewind from the callback has
                    // already set.
                    if (Interrupted(mark)) return;
                }
                continue;
            }
            // The step that crosses a child's end still drives it, so it lands on its last value:
            // for a child from 1 to 2, the step from 1.9 to 2.1 counts and the one after does not.
            if (position >= item.start && previous < item.end()) {
                item.child->SeekChild(position - item.start, callbacks);
                if (Interrupted(mark)) return;
            }
        }
    } else {
        // Last first, so where several children drive one target the earliest writes last and its
        // start value stands. Timeline callbacks do not run on the way back.
        for (std::size_t i = items.size(); i-- > 0;) {
            Item& item = items[i];
            if (item.child && previous >= item.start && position <= item.end()) {
                item.child->EvaluateBackward(position - item.start);
            }
        }
    }
    sequencePosition_ = position;
}

// ---- values -------------------------------------------------------------------------------------

void Tween::ApplyValue(double position) {
    if (!TargetAlive()) return;
    // A tween without duration is at its end at once.
    const float t = duration > 0 ? static_cast<float>(position / duration) : 1.0f;
    const float share = EvaluateEase(ease, t);
    if (property == TweenProperty::Path || property == TweenProperty::LocalPath) {
        ApplyPath(share);
        return;
    }
    // The ends are written as given, not recomputed, so they hold bit for bit.
    if (share == 1.0f) {
        Write(end_);
    } else if (share == 0.0f) {
        Write(start_);
    } else {
        Write(start_ + (end_ - start_) * share);
    }
}

void Tween::ApplyPath(float share) {
    Transform& transform = object->transform();
    const glm::vec3 point = curve_.Evaluate(share);
    if (property == TweenProperty::Path) {
        transform.SetPosition(point);
    } else {
        transform.SetLocalPosition(point);
    }
    if (!orientToPath) return;
    const glm::vec3 direction = curve_.Direction(share);
    // A path of no length has no direction, so the rotation is left as it is.
    if (direction == glm::vec3(0.0f)) return;
    glm::quat rotation;
    // Travel straight up, (0, 1, 0), gives atan2(1, 0), a quarter turn about z.
    if (pathMode == PathMode::Sidescroller2D) {
        // In the plane: +x along the way, turning about z only.
        rotation = glm::angleAxis(std::atan2(direction.y, direction.x), glm::vec3(0, 0, 1));
    } else {
        // An up vector parallel to the direction would leave the rotation undefined, so nearly
        // vertical travel uses z instead.
        const glm::vec3 up = std::abs(direction.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        rotation = glm::quatLookAtLH(direction, up);  // +z along the way
    }
    if (property == TweenProperty::Path) {
        transform.SetRotation(rotation);
    } else {
        transform.SetLocalRotation(rotation);
    }
}

// Smaller values sit in the first components with the rest zero, so one vec4 interpolation serves
// all properties; Write takes them out of the same places.
glm::vec4 Tween::Read() const {
    switch (property) {
        case TweenProperty::Position: return glm::vec4(object->transform().position(), 0.0f);
        case TweenProperty::LocalPosition: return glm::vec4(object->transform().localPosition(), 0.0f);
        case TweenProperty::Scale: return glm::vec4(object->transform().localScale(), 0.0f);
        case TweenProperty::AnchoredPosition:
            if (RectTransform* rect = object->rectTransform()) return glm::vec4(rect->anchoredPosition(), 0.0f, 0.0f);
            return glm::vec4(0.0f);
        case TweenProperty::AnchoredPositionX:
            if (RectTransform* rect = object->rectTransform()) return glm::vec4(rect->anchoredPosition().x, 0, 0, 0);
            return glm::vec4(0.0f);
        case TweenProperty::Color: return colorTarget->GetColor();
        case TweenProperty::Alpha: return glm::vec4(colorTarget->GetColor().a, 0, 0, 0);
        case TweenProperty::Custom: return get ? get() : glm::vec4(0.0f);
        default: return glm::vec4(0.0f);
    }
}

void Tween::Write(const glm::vec4& value) {
    switch (property) {
        case TweenProperty::Position: object->transform().SetPosition(glm::vec3(value)); break;
        case TweenProperty::LocalPosition: object->transform().SetLocalPosition(glm::vec3(value)); break;
        case TweenProperty::Scale: object->transform().SetLocalScale(glm::vec3(value)); break;
        case TweenProperty::AnchoredPosition:
            if (RectTransform* rect = object->rectTransform()) rect->SetAnchoredPosition(glm::vec2(value));
            break;
        case TweenProperty::AnchoredPositionX:
            if (RectTransform* rect = object->rectTransform()) {
                rect->SetAnchoredPosition({value.x, rect->anchoredPosition().y});
            }
            break;
        case TweenProperty::Color: colorTarget->SetColor(value); break;
        case TweenProperty::Alpha: {
            // Read afresh on each write, so red, green and blue set by something else in the
            // meantime survive.
            glm::vec4 color = colorTarget->GetColor();
            color.a = value.x;
            colorTarget->SetColor(color);
            break;
        }
        case TweenProperty::Custom:
            if (set) set(value);
            break;
        default: break;
    }
}

bool Tween::Fire(std::function<void()>& slot) {
    if (!slot) return !killed;
    const std::uint32_t mark = generation;
    // Moved out while it runs, so the callback may replace itself through the handle.
    std::function<void()> fn = std::move(slot);
    fn();
    // Killed from inside the callback: the slot is left alone, since the record is no longer this
    // tween's.
    if (generation != mark) return false;
    // Put back for the next round, unless the callback stored a new one.
    if (!slot) slot = std::move(fn);
    return !killed;
}

}  // namespace engine
