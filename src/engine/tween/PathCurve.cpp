/*
 * Turns control points into a chain of straight pieces and walks it by distance, so equal steps of
 * progress cover equal lengths however unevenly the points are spaced. Build fills samples_ and,
 * index for index, cumulative_ with the length up to each sample; PieceAt searches those lengths
 * for Evaluate and Direction. Before Build, or after building from no points, both return the zero
 * vector.
 */
#include "engine/tween/PathCurve.hpp"

#include <algorithm>

namespace engine {

namespace {

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents, (p2 - p0) / 2 at
// p1.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
    float u2 = u * u;
    float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

}  // namespace

void PathCurve::Clear() {
    samples_.clear();
    cumulative_.clear();
}

void PathCurve::Build(std::span<const glm::vec3> points, PathType type, int subdivisions) {
    Clear();
    if (points.empty()) return;
    subdivisions = std::max(1, subdivisions);
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        // The ends repeat their own point as the outer control point.
        const glm::vec3& p0 = points[i == 0 ? 0 : i - 1];
        const glm::vec3& p1 = points[i];
        const glm::vec3& p2 = points[i + 1];
        const glm::vec3& p3 = points[std::min(i + 2, last)];
        // Stops short of u = 1, since the next segment starts with that point; only the last point
        // is added separately. Three points with 4 subdivisions make 2 * 4 + 1 = 9 samples.
        for (int j = 0; j < subdivisions; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(subdivisions);
            samples_.push_back(type == PathType::CatmullRom ? CatmullRom(p0, p1, p2, p3, u) : p1 + (p2 - p1) * u);
        }
    }
    samples_.push_back(points[last]);

    cumulative_.push_back(0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        cumulative_.push_back(cumulative_.back() + glm::length(samples_[i] - samples_[i - 1]));
    }
}

// Needs at least two samples. With lengths {0, 2, 5}, distance 3 finds index 2 and so piece 1,
// while distance 2 still belongs to piece 0.
std::size_t PathCurve::PieceAt(float distance) const {
    // The first sample whose cumulative length reaches the distance ends the piece.
    auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), distance);
    std::size_t end = static_cast<std::size_t>(it - cumulative_.begin());
    // A distance beyond the total finds no sample and is given the last piece.
    end = std::clamp<std::size_t>(end, 1, samples_.size() - 1);
    return end - 1;
}

glm::vec3 PathCurve::Evaluate(float progress) const {
    if (samples_.empty()) return glm::vec3(0.0f);
    if (samples_.size() == 1 || length() <= 0) return samples_.back();
    // Exact ends, free of the rounding in the interpolation below.
    if (progress == 1.0f) return samples_.back();
    if (progress == 0.0f) return samples_.front();
    float distance = progress * length();
    std::size_t piece = PieceAt(distance);
    float from = cumulative_[piece];
    float span = cumulative_[piece + 1] - from;
    // Progress is not clamped, so values outside 0..1 continue the end pieces in a straight line:
    // with lengths {0, 2, 5}, progress 1.2 is distance 6 and u = 4 / 3.
    float u = span > 0 ? (distance - from) / span : 0.0f;
    return samples_[piece] + (samples_[piece + 1] - samples_[piece]) * u;
}

glm::vec3 PathCurve::Direction(float progress) const {
    if (samples_.size() < 2 || length() <= 0) return glm::vec3(0.0f);
    // Pieces of no length (repeated points) have no direction: take the next one that has.
    for (std::size_t piece = PieceAt(std::clamp(progress, 0.0f, 1.0f) * length()); piece + 1 < samples_.size();
         ++piece) {
        glm::vec3 d = samples_[piece + 1] - samples_[piece];
        float len = glm::length(d);
        // Dividing by the length gives a unit vector.
        if (len > 0) return d / len;
    }
    return glm::vec3(0.0f);
}

}  // namespace engine
