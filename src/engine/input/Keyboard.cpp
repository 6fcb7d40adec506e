/*
 * Collects key events, repeats and text between frames and publishes them together in Update().
 * Key events that would hide an earlier edge of the same key stay queued, while text and repeats
 * are handed over at once.
 */
#include "engine/input/Keyboard.hpp"

#include <algorithm>

namespace engine {

const Keyboard::State& Keyboard::Find(Key key) const {
    static const State kUp{};
    const auto it = keys_.find(key);
    return it == keys_.end() ? kUp : it->second;
}

void Keyboard::Update() {
    for (auto& [key, state] : keys_) state.down = state.up = state.repeated = false;
    std::deque<RawKey>& waiting = waiting_;  // a member: a steady frame allocates nothing
    waiting.clear();
    while (!raw_.empty()) {
        const RawKey e = raw_.front();
        raw_.pop_front();
        // Keeps a key's events in order: down, up, down fed together are seen as down, up and down
        // over three frames.
        const bool blocked =
            std::any_of(waiting.begin(), waiting.end(), [&](const RawKey& w) { return w.key == e.key; });
        State& state = keys_[e.key];
        // A press and its release in one frame: the second half is seen next frame.
        if (blocked || (e.down && state.up) || (!e.down && state.down)) {
            waiting.push_back(e);
            continue;
        }
        if (e.down && !state.held) {
            state.held = true;
            state.down = true;
        } else if (!e.down && state.held) {
            state.held = false;
            state.up = true;
        }
    }
    raw_.swap(waiting);
    for (const Key key : pendingRepeats_) {
        // A repeat counts only for a key still held and not newly pressed this frame; others are
        // dropped.
        if (auto found = keys_.find(key); found != keys_.end() && found->second.held && !found->second.down) {
            found->second.repeated = true;
        }
    }
    pendingRepeats_.clear();
    inputString_.swap(pendingText_);
    pendingText_.clear();
    // Copied, not cleared: the composition stays until another is fed.
    composition_ = pendingComposition_;
}

}  // namespace engine
