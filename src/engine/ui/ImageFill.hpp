#pragma once
// The shape a filled image shows for a fill amount, as a triangle fan in the unit square of the
// image's rectangle ((0, 0) bottom-left, (1, 1) top-right): triangles (0, i, i + 1).
//
//   Horizontal  a band from the left (origin 0) or right (1) edge, `amount` of the width
//   Vertical    a band from the bottom (0) or top (1) edge
//   Radial360   a sweep around the centre starting at the middle of the bottom (0), right (1),
//               top (2) or left (3) edge, clockwise or not, cut by the rectangle's edges; the
//               angle grows with the amount, so a quarter covers exactly one quadrant
//
//   FillFan fan = ImageFill::Shape(FillMethod::Radial360, 0, true, 0.25f);
#include <array>

#include <glm/glm.hpp>

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

namespace FillOrigin {
enum Horizontal { Left = 0, Right = 1 };
enum Vertical { Bottom = 0, Top = 1 };
enum Radial360 { Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2, Radial360Left = 3 };
}  // namespace FillOrigin

struct FillFan {
    std::array<glm::vec2, 8> points{};
    int count = 0;  // 0: nothing shows
    int triangleCount() const { return count >= 3 ? count - 2 : 0; }
};

namespace ImageFill {
// `amount` is clamped to 0..1; an unknown origin counts as 0.
FillFan Shape(FillMethod method, int origin, bool clockwise, float amount);
}  // namespace ImageFill

}  // namespace engine
