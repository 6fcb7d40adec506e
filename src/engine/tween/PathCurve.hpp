#pragma once
// A path through a list of points, walked at constant speed. Each segment between two points is
// cut into `subdivisions` straight pieces (a Catmull-Rom curve through the points, or the straight
// line), and a position is looked up by the share of the whole length, so the eased progress of a
// path tween moves evenly along the curve whatever the spacing of the points.
//
//   PathCurve curve;
//   curve.Build(points, PathType::CatmullRom, 10);
//   glm::vec3 p = curve.Evaluate(0.5f);      // halfway along the length
//
// Progress below 0 or above 1 (an overshooting ease) continues straight along the first or last
// piece. Build reuses the curve's storage, so rebuilding a pooled curve allocates nothing once it
// has held as many points before.
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class PathType { Linear, CatmullRom };

class PathCurve {
public:
    void Build(std::span<const glm::vec3> points, PathType type, int subdivisions);
    void Clear();

    glm::vec3 Evaluate(float progress) const;
    // The unit direction of travel at that progress; zero for a path of no length.
    glm::vec3 Direction(float progress) const;

    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    const std::vector<glm::vec3>& samples() const { return samples_; }

private:
    // The piece holding `distance` along the path, clamped to the first and last piece.
    std::size_t PieceAt(float distance) const;

    std::vector<glm::vec3> samples_;
    std::vector<float> cumulative_;  // length from the first sample to each sample
};

}  // namespace engine
