/*
 * Builds a sequence's timeline, turning each call into an item or a length on the sequence's
 * record. Append, Join and AppendCallback only pick a start time and pass it to Insert or
 * InsertCallback. When Get finds no record the call does nothing, yet it still returns *this so a
 * chain can go on.
 */
#include "engine/tween/Sequence.hpp"

#include "engine/log/Log.hpp"

namespace engine {

Tween* Sequence::Adoptable(Tween& sequence, const TweenHandle& tween) const {
    Tween* child = tween.Get();
    if (!child) {
        Log::Warning("A tween sequence was given a tween that is no longer alive");
        return nullptr;
    }
    // AddItem sets owner, so a second insertion of the same child is refused here.
    if (child == &sequence || child->owner) {
        Log::Error("A tween can be in one sequence only, once");
        return nullptr;
    }
    if (child->started) {
        Log::Error("A tween that has already started cannot be put into a sequence");
        return nullptr;
    }
    return child;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    Tween* sequence = Get();
    if (!sequence) return *this;
    return Insert(sequence->sequenceLength, tween);
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    Tween* sequence = Get();
    if (!sequence) return *this;
    return Insert(sequence->lastInsertStart, tween);
}

Sequence& Sequence::Insert(double at, const TweenHandle& tween) {
    Tween* sequence = Get();
    if (!sequence) return *this;
    if (Tween* child = Adoptable(*sequence, tween)) {
        sequence->AddItem(at, child, nullptr);
        // Clamped as AddItem clamps the start: after Insert(-1, a), a Join(b) also lands at 0.
        sequence->lastInsertStart = at > 0 ? at : 0;
    }
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (Tween* sequence = Get(); sequence && seconds > 0) {
        // No item is stored, only length: with the end at 2, an interval of 0.5 makes the next
        // Append start at 2.5.
        sequence->sequenceLength += seconds;
        sequence->duration = sequence->sequenceLength;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Tween* sequence = Get();
    if (!sequence) return *this;
    return InsertCallback(sequence->sequenceLength, std::move(callback));
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> callback) {
    if (Tween* sequence = Get()) sequence->AddItem(at, nullptr, std::move(callback));
    return *this;
}

}  // namespace engine
