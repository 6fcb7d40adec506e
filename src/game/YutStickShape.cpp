/*
 * Computes the stick's outline and extrudes it into a mesh. CrossSection gives the points across
 * the stick, and MakeMesh places them at heights along y to form the front, the back's facets and
 * the two ends. Both work from the same size fields as the collider and the marker, so a changed
 * size reaches the drawn and the physical stick alike.
 */
#include "game/YutStickShape.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.hpp"

namespace yut {

const YutStickShape& YutStickShape::Standard() {
    static const YutStickShape shape;
    return shape;
}

std::vector<glm::vec2> YutStickShape::CrossSection() const {
    const float halfWidth = width * 0.5f;
    const float front = thickness * 0.5f;
    // At least one facet, since the angle below is divided by this count.
    const int facets = std::max(1, backFacets);
    std::vector<glm::vec2> points;
    points.reserve(static_cast<std::size_t>(facets) + 1);
    // An ellipse's lower half through both front corners down to the crown.
    for (int i = 0; i <= facets; ++i) {
        const float a = static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(facets);
        // With the standard sizes, i = 0 gives (0.025, 0.011) and i = 3 of 6, a quarter turn,
        // gives the crown (0, -0.011).
        points.push_back({halfWidth * std::cos(a), front - thickness * std::sin(a)});
    }
    // points[0] = (+w/2, front), points[facets] = (−w/2, front): the front edge joins them.
    return points;
}

std::shared_ptr<engine::Mesh> YutStickShape::MakeMesh(bool marked) const {
    const std::vector<glm::vec2> section = CrossSection();
    const float lo = -length * 0.5f;
    const float hi = length * 0.5f;
    auto at = [](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = marked ? "YutStickMarked" : "YutStick";
    auto add = [&](std::vector<glm::vec3> corners, const glm::vec4& color, const char* name) {
        engine::MeshFace face;
        face.corners = std::move(corners);
        face.color = color;
        face.name = name;
        mesh->faces.push_back(std::move(face));
    };

    const glm::vec2 right = section.front();
    const glm::vec2 left = section.back();
    // Corners run counter-clockwise seen from outside, here and in the faces below; a new face
    // must keep that order to point outwards.
    add({at(right, lo), at(right, hi), at(left, hi), at(left, lo)}, frontColor, "front");

    std::vector<float> cuts{lo, hi};
    // For length 0.24 the cuts are -0.12, -0.0192, 0.0192 and 0.12, so band 1 is the middle one.
    if (marked) cuts = {lo, lo + markFrom * length, lo + markTo * length, hi};
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        const glm::vec2 a = section[i];
        const glm::vec2 b = section[i + 1];
        for (std::size_t band = 0; band + 1 < cuts.size(); ++band) {
            const bool isMark = marked && band == 1;
            add({at(a, cuts[band]), at(b, cuts[band]), at(b, cuts[band + 1]), at(a, cuts[band + 1])},
                isMark ? markColor : backColor, isMark ? "mark" : "back");
        }
    }

    std::vector<glm::vec3> top;
    std::vector<glm::vec3> bottom;
    for (const glm::vec2& p : section) top.push_back(at(p, hi));
    // Walked backwards so that this end faces down while the top faces up.
    for (auto it = section.rbegin(); it != section.rend(); ++it) bottom.push_back(at(*it, lo));
    add(std::move(top), endColor, "end");
    add(std::move(bottom), endColor, "end");
    return mesh;
}

}  // namespace yut
