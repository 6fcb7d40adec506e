#include "game/YutStickShape.hpp"

#include <algorithm>
#include <cmath>

namespace yut {

const YutStickShape& YutStickShape::Standard() {
    static const YutStickShape shape;
    return shape;
}

std::vector<glm::vec2> YutStickShape::CrossSection() const {
    const float halfWidth = width * 0.5f;
    const float front = thickness * 0.5f;
    const int facets = std::max(1, backFacets);
    std::vector<glm::vec2> points;
    points.reserve(static_cast<std::size_t>(facets) + 1);
    // An ellipse's lower half through both front corners down to the crown.
    for (int i = 0; i <= facets; ++i) {
        const float a = static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(facets);
        points.push_back({halfWidth * std::cos(a), front - thickness * std::sin(a)});
    }
    // points[0] = (+w/2, front), points[facets] = (−w/2, front): the front edge joins them.
    return points;
}

std::vector<YutStickShape::Face> YutStickShape::Faces(bool marked) const {
    const std::vector<glm::vec2> section = CrossSection();
    const float lo = -length * 0.5f;
    const float hi = length * 0.5f;
    auto at = [](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };
    std::vector<Face> faces;

    const glm::vec2 right = section.front();
    const glm::vec2 left = section.back();
    faces.push_back({{at(right, lo), at(right, hi), at(left, hi), at(left, lo)}, frontColor});

    std::vector<float> cuts{lo, hi};
    if (marked) cuts = {lo, lo + markFrom * length, lo + markTo * length, hi};
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        const glm::vec2 a = section[i];
        const glm::vec2 b = section[i + 1];
        for (std::size_t band = 0; band + 1 < cuts.size(); ++band) {
            const bool isMark = marked && band == 1;
            faces.push_back({{at(a, cuts[band]), at(b, cuts[band]), at(b, cuts[band + 1]), at(a, cuts[band + 1])},
                             isMark ? markColor : backColor});
        }
    }

    Face top{{}, endColor};
    Face bottom{{}, endColor};
    for (const glm::vec2& p : section) top.corners.push_back(at(p, hi));
    for (auto it = section.rbegin(); it != section.rend(); ++it) bottom.corners.push_back(at(*it, lo));
    faces.push_back(std::move(top));
    faces.push_back(std::move(bottom));
    return faces;
}

}  // namespace yut
