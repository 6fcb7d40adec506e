/*
 * Computes the outline of a partly filled unit square as fan points. Shape clamps the amount and
 * picks a method: Band returns a rectangle's four corners, while Radial walks from a start
 * direction around the centre and adds each corner of the square that the sweep passes. The
 * functions keep no state, so equal arguments give equal fans.
 */
#include "engine/ui/ImageFill.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ImageFill {

namespace {

constexpr float kSnap = 1e-5f;

// Sine and cosine leave tiny errors at right angles, such as about 6e-17 for the cosine of π/2.
// Snapping makes edge middles and corners land exactly on 0, 0.5 or 1.
float Snap(float v) {
    if (std::abs(v) < kSnap) return 0;
    if (std::abs(v - 1) < kSnap) return 1;
    if (std::abs(v + 1) < kSnap) return -1;
    return v;
}

// The point of the square [-1, 1]² in direction `angle` from its centre, as a unit-square point.
glm::vec2 EdgePoint(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Dividing by the larger component pushes the point from the circle out to the square's edge.
    // It is at least about 0.7, so the division cannot fail.
    const double reach = std::max(std::abs(c), std::abs(s));
    const glm::vec2 q{Snap(static_cast<float>(c / reach)), Snap(static_cast<float>(s / reach))};
    return (q + 1.0f) * 0.5f;
}

FillFan Band(glm::vec2 min, glm::vec2 max) {
    FillFan fan;
    fan.points[0] = {min.x, min.y};
    fan.points[1] = {max.x, min.y};
    fan.points[2] = {max.x, max.y};
    fan.points[3] = {min.x, max.y};
    fan.count = 4;
    return fan;
}

// Uses at most 7 of the fan's 8 points: the centre, the start, four corners and the end. Origin 0,
// clockwise, at 0.25 gives (0.5, 0.5), (0.5, 0), (0, 0), (0, 0.5), the bottom-left quadrant.
FillFan Radial(int origin, bool clockwise, float amount) {
    constexpr double kPi = std::numbers::pi;
    // Start directions: bottom, right, top, left.
    const double starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
    const double start = starts[origin >= 0 && origin < 4 ? origin : 0];
    const double turn = clockwise ? -1.0 : 1.0;  // y up: clockwise turns the angle down
    const double sweep = amount * 2 * kPi;

    FillFan fan;
    fan.points[fan.count++] = {0.5f, 0.5f};
    fan.points[fan.count++] = EdgePoint(start);
    // Corners passed on the way, in sweep order.
    double passed[4];
    int passedCount = 0;
    for (int k = 0; k < 4; ++k) {
        const double corner = kPi / 4 + k * kPi / 2;
        // The angle from the start to the corner, measured in the turning direction. fmod keeps
        // the sign of its input, so a negative result is lifted into 0 to 2π.
        double along = std::fmod(turn * (corner - start), 2 * kPi);
        if (along < 0) along += 2 * kPi;
        if (!(along > 0 && along < sweep)) continue;
        // Insert in order (at most four).
        int at = passedCount++;
        // Corners are visited in a fixed counter-clockwise order, which is not the sweep order for
        // every start and direction; unsorted points would make the fan's triangles overlap.
        while (at > 0 && passed[at - 1] > along) {
            passed[at] = passed[at - 1];
            --at;
        }
        passed[at] = along;
    }
    for (int k = 0; k < passedCount; ++k) fan.points[fan.count++] = EdgePoint(start + turn * passed[k]);
    fan.points[fan.count++] = EdgePoint(start + turn * sweep);
    return fan;
}

}  // namespace

FillFan Shape(FillMethod method, int origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    // Nothing filled gives an empty fan, not a band or sweep of no width.
    if (!(amount > 0)) return {};
    switch (method) {
        case FillMethod::Horizontal:
            return origin == FillOrigin::Right ? Band({1 - amount, 0}, {1, 1}) : Band({0, 0}, {amount, 1});
        case FillMethod::Vertical:
            return origin == FillOrigin::Top ? Band({0, 1 - amount}, {1, 1}) : Band({0, 0}, {1, amount});
        case FillMethod::Radial360: return Radial(origin, clockwise, amount);
    }
    return {};
}

}  // namespace engine::ImageFill
