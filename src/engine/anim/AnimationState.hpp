#pragma once
// Which animations a skeleton plays: numbered tracks, each with a current entry and a queue of
// entries that follow it.
//
//   engine::AnimationState state(data);
//   state.SetAnimation(0, "move", false);       // replaces track 0's entry and empties its queue
//   state.AddAnimation(0, "idle", true, 0);     // starts when "move" has played through
//   state.Update(dt);                           // advances the tracks, promotes queued entries
//   state.Apply(skeleton);                      // poses the skeleton
//   if (state.GetCurrent(0)->animationName() == "idle") ...
//
// A queued entry starts `delay` seconds after the entry before it reaches the end of its
// animation: for a looping entry already playing, the end of the cycle it is in when the new one
// is queued. A negative delay starts it earlier, never before the previous entry began. The time the previous entry ran
// past that point in the current step is carried into the new one, so stepping a frame never loses time. Queued on an
// empty track, an entry becomes current at once and starts playing after `delay` seconds; until then it leaves the pose
// alone.
//
// A looping entry wraps around its animation; a one-shot entry that has played through holds its
// last pose and stays current until something replaces it. When a track's animation changes, the
// bones and slots the old animation keyed go back to the setup pose at the next Apply (the new
// one is not mixed in: it takes over at once). Higher tracks are applied over lower ones.
//
// Tracks and queues keep their storage, so a steady Update and Apply allocate nothing.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.hpp"
#include "engine/core/Event.hpp"

namespace engine {

class Skeleton;

struct TrackEntry {
    const Animation* animation = nullptr;
    int track = 0;
    bool loop = false;
    float delay = 0;
    // Seconds this entry has played; below 0 while it waits on an empty track.
    float trackTime = 0;
    // How many times it has reached the end of its animation (each cycle of a looping entry).
    int completions = 0;
    // Queued: the track time of the entry before it at which this one begins.
    float startAt = 0;

    std::string_view animationName() const { return animation->name; }
    // The time inside the animation: wrapped for a looping entry, held at the end for a one-shot.
    float AnimationTime() const;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Multiplies every track's time step.
    float timeScale = 1;

    // Raised each time an entry reaches the end of its animation (every cycle of a looping one).
    // Handlers may change the tracks; the changed track then waits for the next Update.
    Event<const TrackEntry&> completed;

    // Both return the new entry, valid until the next call that changes the tracks, or nullptr
    // (with a warning naming the skeleton file) when there is no animation of that name or the
    // track number is negative.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);

    // The entry the track plays, or nullptr when it plays nothing.
    TrackEntry* GetCurrent(int track);
    const TrackEntry* GetCurrent(int track) const;
    std::size_t QueuedCount(int track) const;

    // Stops the track (its bones and slots return to the setup pose at the next Apply).
    void ClearTrack(int track);
    void ClearTracks();

    void Update(float dt);
    void Apply(Skeleton& skeleton);

private:
    struct Track {
        std::optional<TrackEntry> current;
        std::vector<TrackEntry> queue;
        const Animation* lastApplied = nullptr;
    };

    const Animation* Find(std::string_view name, int track) const;
    Track& TrackAt(int track);
    // Raises `completed` for the ends the entry passed between two of its track times; false when
    // a handler changed the tracks.
    bool RaiseCompletions(int track, float before, float after);
    bool UpdateTrack(int track, float dt);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    unsigned changes_ = 0;  // bumped by every call that changes the tracks
};

}  // namespace engine
