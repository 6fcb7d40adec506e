#pragma once
// The pooled record behind a TweenHandle: what one tween (or sequence) drives, its timing and its
// state. Game code holds TweenHandle / Sequence, never a record: a handle finds its record again
// by slot and generation, so it notices when the record was killed and reused. TweenPool owns the
// records, keeps the running ones in creation order and steps them once per frame.
//
// Timeline of one record: `delay`, then `loops` rounds of `duration` (Restart: each round runs
// from the start again; Yoyo: every second round runs backwards). The start value is taken when
// the delay is over, unless `From` gave one. The last round lands exactly on the end value (or,
// for an even Yoyo count, the start value), then OnComplete runs.
//
// A sequence lays child records on its own timeline (each at a start time) and callbacks at
// times; moving forward, a child is stepped only while the sequence's time overlaps the child's
// span, so a finished child no longer writes and later tweens of the same target win.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/PathCurve.hpp"

namespace engine {

class IColorTarget;
class Object;

enum class LoopType { Restart, Yoyo };
// Sidescroller2D keeps the path in the plane of its end point (z of the last point throughout)
// and turns an oriented object about z only.
enum class PathMode { Full3D, Sidescroller2D };

enum class TweenProperty {
    Position,  // world position of a transform
    LocalPosition,
    Scale,              // local scale
    AnchoredPosition,   // of a rectangle transform
    AnchoredPositionX,  // x only; y is left to others
    Color,              // of an IColorTarget
    Alpha,              // alpha of an IColorTarget
    Custom,             // any value through a getter and a setter
    Path,               // world position along a path
    LocalPath,          // local position along a path
    Sequence,
};

class Tween {
public:
    struct Item {
        double start = 0;
        Tween* child = nullptr;  // or a callback
        std::function<void()> callback;
        double end() const;
    };

    // ---- set when made, changed through the handle -------------------------------------------
    TweenProperty property = TweenProperty::Custom;
    Ease ease = Ease::OutQuad;
    double duration = 0;
    double delay = 0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool relative = false;
    bool hasFrom = false;
    int dims = 1;  // components of a Custom value
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};

    Object* object = nullptr;             // transform tweens
    IColorTarget* colorTarget = nullptr;  // colour tweens
    std::function<glm::vec4()> get;       // Custom
    std::function<void(const glm::vec4&)> set;
    const void* targetKey = nullptr;              // identity for killing by target
    std::shared_ptr<const LifeState> targetLife;  // the tween dies with its target ...
    std::shared_ptr<const LifeState> linkLife;    // ... and with what it was linked to

    std::vector<glm::vec3> waypoints;  // Path: the points after the start
    PathType pathType = PathType::CatmullRom;
    PathMode pathMode = PathMode::Full3D;
    int subdivisions = 10;
    bool orientToPath = false;

    std::vector<Item> items;     // Sequence: sorted by start, ties in the order added
    double sequenceLength = 0;   // end of the latest item or interval
    double lastInsertStart = 0;  // where Join places the next child
    Tween* owner = nullptr;      // the sequence holding this record

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- state --------------------------------------------------------------------------------
    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    bool inUse = false;
    bool fresh = true;     // made, restarted or resumed since the last step: its clock waits a frame
    bool started = false;  // start values taken
    bool playing = true;
    bool complete = false;
    bool killed = false;
    double delayElapsed = 0;
    double elapsed = 0;  // after the delay, across loops
    std::int64_t completedLoops = 0;

    // Back to a blank record, keeping the storage of its lists.
    void Reset();

    bool TargetAlive() const;
    // Time after the delay until the end; infinite for endless loops.
    double FullDuration() const;
    // Delay plus full duration: the span a child takes in its sequence.
    double Extent() const { return delay + FullDuration(); }

    // One frame of a top-level record.
    void Advance(double dt);
    // Drives a sequence child to `local` (its sequence's time minus the child's start).
    void SeekChild(double local, bool callbacks);
    void EvaluateBackward(double local);

    void Play();
    void Pause() { playing = false; }
    void Rewind();
    void Restart();
    void Complete();
    // Stops the record for good; with `completeFirst` it jumps to the end and runs OnComplete.
    // Its handles go stale at once; the pool frees the slot after the frame's step.
    void Kill(bool completeFirst = false);

    // Adds a child (or, with child null, a callback) at `start` on this sequence's timeline.
    void AddItem(double start, Tween* child, std::function<void()> callback);

private:
    void Startup();
    void SeekForward(double target, bool callbacks);
    void ApplyLoop(std::int64_t loop, double position, bool callbacks);
    void ApplyValue(double position);
    void ApplyPath(float share);
    void SequenceGoto(double position, bool callbacks);
    glm::vec4 Read() const;
    void Write(const glm::vec4& value);
    // Runs a callback kept in `slot`; false when it killed this record.
    bool Fire(std::function<void()>& slot);
    // A callback killed, rewound or restarted this record since `mark` was taken.
    bool Interrupted(std::uint32_t mark) const { return killed || playCount_ != mark; }

    PathCurve curve_;
    std::vector<glm::vec3> pathPoints_;
    glm::vec4 start_{0.0f};
    glm::vec4 end_{0.0f};
    double sequencePosition_ = -1;  // -1: before the first item
    std::uint32_t playCount_ = 0;   // moves on every rewind
};

}  // namespace engine
