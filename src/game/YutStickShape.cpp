/*
 * Builds the stick's outline, colours and mesh from a few dimensions; the only state is one shared
 * constant shape. The mesh is the outline from CrossSection drawn out along y, with GrainTone
 * varying the tone from strip to strip. MakeMesh lists the corners of each face counterclockwise
 * as seen from outside, and a new face has to keep to that winding.
 */
#include "game/YutStickShape.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/Mesh.hpp"

namespace yut {

const YutStickShape& YutStickShape::Standard() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const YutStickShape shape;
    return shape;
}

glm::vec4 YutStickShape::GrainTone(const glm::vec4& color, int i) const {
    // A fixed irregular run of lighter and darker strips, like the rings of a split branch.
    static constexpr float kPattern[] = {0.2f, -0.7f, 0.55f, -0.25f, 1.0f, -0.5f, 0.1f, -1.0f, 0.4f};
    // The index wraps, so strip 9 repeats strip 0. With the default contrast strip 4 shifts by
    // 0.09, which takes a red of 0.93 to 1.014; hence the clamp.
    const float shift = grainContrast * kPattern[static_cast<std::size_t>(i) % std::size(kPattern)];
    return glm::vec4(glm::clamp(glm::vec3(color) * (1.0f + shift), 0.0f, 1.0f), color.a);
}

std::vector<glm::vec2> YutStickShape::CrossSection() const {
    const float halfWidth = width * 0.5f;
    const float front = thickness * 0.5f;
    // At least one facet keeps the angle's division valid; with just one the back collapses onto
    // the front edge.
    const int facets = std::max(1, backFacets);
    std::vector<glm::vec2> points;
    points.reserve(static_cast<std::size_t>(facets) + 1);
    // An ellipse's lower half through both front corners down to the crown.
    for (int i = 0; i <= facets; ++i) {
        // With 6 facets, i = 3 is a quarter turn: x = 0 and z = 0.011 - 0.022 = -0.011, the crown.
        const float a = static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(facets);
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
    const int strips = std::max(1, grainStrips);
    for (int i = 0; i < strips; ++i) {
        const glm::vec2 a = glm::mix(right, left, static_cast<float>(i) / static_cast<float>(strips));
        const glm::vec2 b = glm::mix(right, left, static_cast<float>(i + 1) / static_cast<float>(strips));
        add({at(a, lo), at(a, hi), at(b, hi), at(b, lo)}, GrainTone(frontColor, i), "front");
    }

    std::vector<float> cuts{lo, hi};
    // By default the cuts lie at y = -0.12, -0.0192, 0.0192 and 0.12. They must ascend, so
    // markFrom may not exceed markTo.
    if (marked) cuts = {lo, lo + markFrom * length, lo + markTo * length, hi};
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        const glm::vec2 a = section[i];
        const glm::vec2 b = section[i + 1];
        for (std::size_t band = 0; band + 1 < cuts.size(); ++band) {
            const bool isMark = marked && band == 1;
            // The offset of 3 starts the back at another place in the pattern than the front. The
            // outer bands of a facet share i, so its tone carries on beyond the mark.
            add({at(a, cuts[band]), at(b, cuts[band]), at(b, cuts[band + 1]), at(a, cuts[band + 1])},
                isMark ? markColor : GrainTone(backColor, static_cast<int>(i) + 3), isMark ? "mark" : "back");
        }
    }

    std::vector<glm::vec3> top;
    std::vector<glm::vec3> bottom;
    for (const glm::vec2& p : section) top.push_back(at(p, hi));
    // Walked backwards, because the order that faces up at the top end would face into the stick
    // here.
    for (auto it = section.rbegin(); it != section.rend(); ++it) bottom.push_back(at(*it, lo));
    add(std::move(top), endColor, "end");
    add(std::move(bottom), endColor, "end");
    return mesh;
}

}  // namespace yut
