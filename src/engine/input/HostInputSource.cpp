/*
 * Translates host events into touches, mouse moves and keyboard feeds. It remembers which pointers
 * and keys are down, so that unmatched or doubled events are filtered out and FocusLost() can end
 * whatever is still open.
 */
#include "engine/input/HostInputSource.hpp"

namespace engine {

// Scales first, then flips y: with scale 2 and height 720, window point (120, 40) becomes (240,
// 640).
glm::vec2 HostInputSource::ToScreen(glm::vec2 window) const {
    const glm::vec2 pixels = window * pixelScale_;
    return {pixels.x, static_cast<float>(screenHeight_) - pixels.y};
}

// Picks the lowest id not in use, so ids are reused after a lift: with 0 and 2 taken, the result
// is 1.
int HostInputSource::FreeTouchId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& [pointer, touch] : pointers_) used = used || touch == id;
        if (!used) return id;
    }
}

bool HostInputSource::Pointer(int id, PointerPhase phase, glm::vec2 window) {
    const glm::vec2 at = ToScreen(window);
    auto it = pointers_.find(id);
    if (phase == PointerPhase::Down) {
        if (it != pointers_.end()) return false;
        const int touch = FreeTouchId();
        pointers_[id] = touch;
        input_->FeedTouchDown(touch, at);
        return true;
    }
    if (it == pointers_.end()) {
        // A pointer that is not down moves the mouse, as a hovering mouse does.
        if (phase != PointerPhase::Move) return false;
        input_->FeedMouseMove(at);
        return true;
    }
    const int touch = it->second;
    switch (phase) {
        case PointerPhase::Move: input_->FeedTouchMove(touch, at); break;
        case PointerPhase::Up:
            input_->FeedTouchUp(touch, at);
            pointers_.erase(it);
            break;
        case PointerPhase::Cancel:
            input_->FeedTouchCancel(touch);
            pointers_.erase(it);
            break;
        case PointerPhase::Down: break;
    }
    return true;
}

void HostInputSource::Key(engine::Key key, bool down, bool repeat) {
    auto& keyboard = input_->keyboard();
    if (down && repeat && held_.count(key) != 0) {
        keyboard.FeedKeyRepeat(key);
    } else if (down) {
        // A repeat for a key not held, perhaps pressed before the focus arrived, counts as its
        // first press. A second plain press is dropped.
        if (!held_.insert(key).second) return;
        keyboard.FeedKeyDown(key);
    } else {
        if (held_.erase(key) == 0) return;
        keyboard.FeedKeyUp(key);
    }
}

void HostInputSource::Text(const std::string& utf8) {
    input_->keyboard().FeedText(utf8);
    // Committed text replaces the composition, so the pending one is cleared.
    input_->keyboard().FeedComposition({});
}

void HostInputSource::Composition(const std::string& utf8, int cursor) {
    input_->keyboard().FeedComposition({utf8, cursor});
}

void HostInputSource::FocusLost() {
    for (const auto& [pointer, touch] : pointers_) input_->FeedTouchCancel(touch);
    // Forgetting the pointers makes a late lift from the host return false instead of ending a
    // touch twice.
    pointers_.clear();
    for (const auto key : held_) input_->keyboard().FeedKeyUp(key);
    held_.clear();
    input_->keyboard().FeedComposition({});
}

}  // namespace engine
