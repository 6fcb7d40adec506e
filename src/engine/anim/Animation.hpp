#pragma once
// One named animation of a skeleton: timelines of keys for bone rotation, translation and scale
// and for slot colour and attachment.
//
// Bone values are relative to the setup pose: a rotate key's angle is added to the bone's setup
// rotation, a translate key's offset to its setup position, and a scale key's factors multiply
// its setup scale. Slot colours and attachments are absolute.
//
// Between two keys a value moves linearly, unless the earlier key is stepped: then it holds until
// the next key. Before the first key the first key's value holds, after the last key the last
// one's. Attachment keys always step.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Skeleton;

enum class CurveType { Linear, Stepped };

template <std::size_t N>
struct CurveKey {
    float time = 0;
    std::array<float, N> value{};
    CurveType curve = CurveType::Linear;
};

// The value of the keys at `time`; the keys are non-empty and in strictly increasing time.
template <std::size_t N>
std::array<float, N> SampleKeys(const std::vector<CurveKey<N>>& keys, float time);

struct RotateTimeline {
    int bone = 0;
    std::vector<CurveKey<1>> keys;  // angle in degrees
};

struct TranslateTimeline {
    int bone = 0;
    std::vector<CurveKey<2>> keys;  // x, y
};

struct ScaleTimeline {
    int bone = 0;
    std::vector<CurveKey<2>> keys;  // x, y factors
};

struct ColorTimeline {
    int slot = 0;
    std::vector<CurveKey<4>> keys;  // r, g, b, a
};

struct AttachmentKey {
    float time = 0;
    int name = -1;  // attachment name id, -1 hides the slot's attachment
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

class Animation {
public:
    std::string name;
    float duration = 0;  // the last key's time unless the file gives a longer one
    std::vector<RotateTimeline> rotates;
    std::vector<TranslateTimeline> translates;
    std::vector<ScaleTimeline> scales;
    std::vector<ColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;

    // Poses the bones and slots this animation keys at `time` (seconds into it, 0 … duration).
    // Bones and slots it does not key are left as they are.
    void Apply(Skeleton& skeleton, float time) const;
};

}  // namespace engine
