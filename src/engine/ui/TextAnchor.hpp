#pragma once
// Where a text sits in its rectangle (and how its lines align within the text's block).
namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Upper, Middle, Lower };

inline HorizontalAlignment HorizontalOf(TextAnchor anchor) {
    return static_cast<HorizontalAlignment>(static_cast<int>(anchor) % 3);
}
inline VerticalAlignment VerticalOf(TextAnchor anchor) {
    return static_cast<VerticalAlignment>(static_cast<int>(anchor) / 3);
}

}  // namespace engine
