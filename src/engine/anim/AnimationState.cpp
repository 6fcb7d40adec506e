/*
 * Runs animation tracks in two phases. Update moves track times forward, raises `completed` and
 * promotes queued entries; Apply then restores what replaced animations had keyed and poses the
 * skeleton from the current entries. Entries hold raw Animation pointers into the skeleton data,
 * which data_ keeps alive. Handlers may change tracks in the middle of an update, so calls that
 * change them bump changes_, and the update code compares that counter before going on.
 */
#include "engine/anim/AnimationState.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.hpp"
#include "engine/log/Log.hpp"

namespace engine {

namespace {

// Puts back the setup values of everything `animation` keys.
void ResetToSetup(const Animation& animation, Skeleton& skeleton) {
    // Only bones and slots with a timeline in `animation` are touched, so values set by hand on
    // others survive a change of animation.
    auto& bones = skeleton.bones();
    for (const auto& line : animation.rotates)
        bones[static_cast<std::size_t>(line.bone)].rotation = bones[static_cast<std::size_t>(line.bone)].data->rotation;
    for (const auto& line : animation.translates) {
        Bone& bone = bones[static_cast<std::size_t>(line.bone)];
        bone.x = bone.data->x;
        bone.y = bone.data->y;
    }
    for (const auto& line : animation.scales) {
        Bone& bone = bones[static_cast<std::size_t>(line.bone)];
        bone.scaleX = bone.data->scaleX;
        bone.scaleY = bone.data->scaleY;
    }
    auto& slots = skeleton.slots();
    for (const auto& line : animation.colors)
        slots[static_cast<std::size_t>(line.slot)].color = slots[static_cast<std::size_t>(line.slot)].data->color;
    for (const auto& line : animation.attachments) {
        Slot& slot = slots[static_cast<std::size_t>(line.slot)];
        skeleton.SetAttachment(slot, slot.data->attachment);
    }
}

}  // namespace

// With a duration of 2 and a track time of 5, a looping entry gives 1 and a one-shot gives 2. At
// exactly 4 the looping entry gives 0, the start of the next cycle. A zero duration skips fmod and
// gives 0.
float TrackEntry::AnimationTime() const {
    const float duration = animation->duration;
    if (trackTime <= 0) return 0;
    if (loop && duration > 0) return std::fmod(trackTime, duration);
    return std::min(trackTime, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const Animation* AnimationState::Find(std::string_view name, int track) const {
    if (track < 0) {
        Log::Warning("{}: animation track {} does not exist (tracks count from 0)", data_->source, track);
        return nullptr;
    }
    const Animation* animation = data_->FindAnimation(name);
    if (!animation) Log::Warning("{}: no animation \"{}\"", data_->source, name);
    return animation;
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    // Growing the vector can move the tracks, which invalidates earlier Track references and
    // pointers to current entries.
    if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1);
    return tracks_[static_cast<std::size_t>(track)];
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = Find(name, track);
    if (!animation) return nullptr;
    // Counted only once the name has been found, so a failed call leaves both the tracks and a
    // running update undisturbed.
    ++changes_;
    Track& t = TrackAt(track);
    t.queue.clear();
    // lastApplied is left alone: the next Apply compares it with the new animation to decide
    // whether a reset is needed.
    t.current = TrackEntry{animation, track, loop, 0, 0, 0};
    return &*t.current;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* animation = Find(name, track);
    if (!animation) return nullptr;
    ++changes_;
    Track& t = TrackAt(track);
    if (!t.current) {
        // The wait is stored as negative track time: a delay of 0.5 starts at -0.5 and playback
        // begins on reaching 0. A negative delay counts as none.
        t.current = TrackEntry{animation, track, loop, delay, -std::max(delay, 0.0f), 0};
        return &*t.current;
    }
    const TrackEntry& previous = t.queue.empty() ? *t.current : t.queue.back();
    float end = previous.animation->duration;
    // Only the current entry has a running time; one still in the queue counts as a single pass.
    // With duration 2 and track time 5, floor(2.5) + 1 = 3 cycles, so the end is at 6.
    if (t.queue.empty() && previous.loop && end > 0 && previous.trackTime > 0) {
        end *= std::floor(previous.trackTime / end) + 1;  // the end of the running cycle
    }
    TrackEntry entry{animation, track, loop, delay, 0, 0};
    // This is measured in the previous entry's track time, which keeps growing over loops instead
    // of wrapping. The result may already have passed; the next Update then promotes the entry.
    entry.startAt = std::max(end + delay, 0.0f);
    t.queue.push_back(entry);
    return &t.queue.back();
}

TrackEntry* AnimationState::GetCurrent(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    auto& current = tracks_[static_cast<std::size_t>(track)].current;
    return current ? &*current : nullptr;
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    // Casting const away is harmless here because the other overload only reads the track.
    return const_cast<AnimationState*>(this)->GetCurrent(track);
}

std::size_t AnimationState::QueuedCount(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return 0;
    return tracks_[static_cast<std::size_t>(track)].queue.size();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    ++changes_;
    // lastApplied stays set so that the next Apply can still put this animation's bones and slots
    // back.
    tracks_[static_cast<std::size_t>(track)].current.reset();
    tracks_[static_cast<std::size_t>(track)].queue.clear();
}

void AnimationState::ClearTracks() {
    for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

// The track must have a current entry, as it is dereferenced without a check.
bool AnimationState::RaiseCompletions(int track, float before, float after) {
    TrackEntry* entry = GetCurrent(track);
    const float duration = entry->animation->duration;
    int ends = 0;
    if (entry->loop && duration > 0) {
        // Counts the cycle ends crossed: with duration 2, going from 1.5 to 4.5 gives 2 - 0 = 2.
        // Clamping `before` stops a wait below 0 from counting as a cycle.
        ends = static_cast<int>(std::floor(after / duration)) -
               static_cast<int>(std::floor(std::max(before, 0.0f) / duration));
    } else if (entry->completions == 0 && after >= duration && after >= 0) {
        ends = 1;
    }
    for (int i = 0; i < ends; ++i) {
        entry = GetCurrent(track);
        // Incremented before the copy is taken, so handlers see a count that includes this end.
        ++entry->completions;
        if (completed.Empty()) continue;
        const TrackEntry copy = *entry;  // handlers may replace the entry
        const unsigned changes = changes_;
        completed.Invoke(copy);
        // The counter is shared by all tracks, so a handler that changes any of them stops this
        // track's step, and its remaining ends are not raised.
        if (changes_ != changes) return false;
    }
    return true;
}

bool AnimationState::UpdateTrack(int track, float dt) {
    TrackEntry* entry = GetCurrent(track);
    if (!entry) return true;
    const float before = entry->trackTime;
    entry->trackTime += dt;
    if (!RaiseCompletions(track, before, entry->trackTime)) return false;
    // Loops because one long step can run through several short queued entries.
    for (;;) {
        Track& t = tracks_[static_cast<std::size_t>(track)];
        if (t.queue.empty()) return true;
        const TrackEntry& previous = *t.current;
        const float start = t.queue.front().startAt;
        if (previous.trackTime < start) return true;
        // It began at most this step ago, also when it was queued behind an entry long finished.
        const float carried = std::min(previous.trackTime - start, dt);
        t.current = t.queue.front();
        t.queue.erase(t.queue.begin());
        t.current->trackTime = carried;
        // The carried time may already reach past the new entry's end, so its completions are
        // checked from 0.
        if (!RaiseCompletions(track, 0, carried)) return false;
    }
}

void AnimationState::Update(float dt) {
    const float step = dt * timeScale;
    // An index stays usable when a handler adds a track and the vector reallocates; an iterator
    // would not.
    for (std::size_t i = 0; i < tracks_.size(); ++i) UpdateTrack(static_cast<int>(i), step);
}

void AnimationState::Apply(Skeleton& skeleton) {
    // All resets come before any posing. In a single loop, a reset for a higher track could wipe
    // out values a lower track had just applied.
    for (Track& t : tracks_) {
        const Animation* now = t.current ? t.current->animation : nullptr;
        if (t.lastApplied && t.lastApplied != now) ResetToSetup(*t.lastApplied, skeleton);
        if (t.lastApplied != now) t.lastApplied = nullptr;
    }
    for (Track& t : tracks_) {
        // A waiting entry is not recorded as applied, since it has not touched the pose.
        if (!t.current || t.current->trackTime < 0) continue;
        t.current->animation->Apply(skeleton, t.current->AnimationTime());
        t.lastApplied = t.current->animation;
    }
}

}  // namespace engine
