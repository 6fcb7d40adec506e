/*
 * Samples timelines at one moment and writes the results into a skeleton's bones and slots. Apply
 * goes through the timelines kind by kind; SampleKeys gives it the interpolated numbers, while
 * attachments use the key search directly. Only local bone values are written, so
 * Skeleton::UpdateWorldTransform has to run afterwards. Bone and slot indices are used unchecked
 * and must fit the skeleton passed in.
 */
#include "engine/anim/Animation.hpp"

#include <algorithm>

#include "engine/anim/Skeleton.hpp"

namespace engine {

namespace {

// Index of the last key at or before `time`, or -1 when `time` lies before the first key.
template <class Key>
int KeyAtOrBefore(const std::vector<Key>& keys, float time) {
    // The search finds the first key strictly later than `time`, so a key exactly at `time` counts
    // as reached: with keys at 0, 0.5 and 1, time 0.5 gives index 1.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

}  // namespace

template <std::size_t N>
std::array<float, N> SampleKeys(const std::vector<CurveKey<N>>& keys, float time) {
    const int i = KeyAtOrBefore(keys, time);
    if (i < 0) return keys.front().value;
    const auto& from = keys[static_cast<std::size_t>(i)];
    // Testing for the last key here also keeps the read of key i + 1 below in range.
    if (static_cast<std::size_t>(i) + 1 == keys.size() || from.curve == CurveType::Stepped) return from.value;
    const auto& to = keys[static_cast<std::size_t>(i) + 1];
    // Strictly increasing times keep the divisor above zero. Keys 10 at 0.2 s and 30 at 0.6 s,
    // sampled at 0.3 s, give t = 0.25 and the value 15.
    const float t = (time - from.time) / (to.time - from.time);
    std::array<float, N> value;
    for (std::size_t k = 0; k < N; ++k) value[k] = from.value[k] + (to.value[k] - from.value[k]) * t;
    return value;
}

// The template's body is in this source file, so other files can link only to the sizes
// instantiated here.
template std::array<float, 1> SampleKeys(const std::vector<CurveKey<1>>&, float);
template std::array<float, 2> SampleKeys(const std::vector<CurveKey<2>>&, float);
template std::array<float, 4> SampleKeys(const std::vector<CurveKey<4>>&, float);

void Animation::Apply(Skeleton& skeleton, float time) const {
    auto& bones = skeleton.bones();
    for (const RotateTimeline& line : rotates) {
        Bone& bone = bones[static_cast<std::size_t>(line.bone)];
        // Starting from the setup rotation, not the current one, makes repeated calls at the same
        // time give the same pose.
        bone.rotation = bone.data->rotation + SampleKeys(line.keys, time)[0];
    }
    for (const TranslateTimeline& line : translates) {
        Bone& bone = bones[static_cast<std::size_t>(line.bone)];
        const auto v = SampleKeys(line.keys, time);
        bone.x = bone.data->x + v[0];
        bone.y = bone.data->y + v[1];
    }
    for (const ScaleTimeline& line : scales) {
        Bone& bone = bones[static_cast<std::size_t>(line.bone)];
        const auto v = SampleKeys(line.keys, time);
        bone.scaleX = bone.data->scaleX * v[0];
        bone.scaleY = bone.data->scaleY * v[1];
    }
    auto& slots = skeleton.slots();
    for (const ColorTimeline& line : colors) {
        const auto v = SampleKeys(line.keys, time);
        slots[static_cast<std::size_t>(line.slot)].color = {v[0], v[1], v[2], v[3]};
    }
    for (const AttachmentTimeline& line : attachments) {
        // Before the first key the search gives -1; raising it to 0 makes the first key's name
        // hold, as SampleKeys does for values.
        const int i = std::max(KeyAtOrBefore(line.keys, time), 0);
        skeleton.SetAttachment(slots[static_cast<std::size_t>(line.slot)], line.keys[static_cast<std::size_t>(i)].name);
    }
}

}  // namespace engine
