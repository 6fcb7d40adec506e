/*
 * Builds solids from flat faces and computes face normals. Box and Prism list corners in the order
 * that makes Normal point outward, and the mesh renderer relies on this to drop faces turned away
 * from the camera. HalfRoundProfile supplies a cross-section that can be passed to Prism.
 */
#include "engine/render/Mesh.hpp"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

namespace engine {

// Sums a term per edge, wrapping from the last corner to the first; the sum's length is twice the
// face's area. The square (0,0,0), (0,0,1), (1,0,1), (1,0,0) sums to (0, 2, 0), giving the normal
// (0, 1, 0).
glm::vec3 MeshFace::Normal() const {
    glm::vec3 n(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3& a = corners[i];
        const glm::vec3& b = corners[(i + 1) % corners.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    const float length = glm::length(n);
    // A face without area has no direction; up is returned instead of dividing by zero.
    return length > 0 ? n / length : glm::vec3(0, 1, 0);
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size, const std::array<glm::vec4, 6>& colors) {
    const glm::vec3 h = size * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    // Texture coordinates follow corner order: the first two corners get v = 1. Starting from
    // another corner turns the texture, and reversing the corners turns the normal inward.
    const auto face = [&](const char* name, glm::vec4 color, std::array<glm::vec3, 4> corners) {
        mesh->faces.push_back(
            MeshFace{{corners.begin(), corners.end()}, color, nullptr, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, name});
    };
    face("+x", colors[0], {{{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}}});
    face("-x", colors[1], {{{-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}}});
    face("+y", colors[2], {{{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}}});
    face("-y", colors[3], {{{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}}});
    face("+z", colors[4], {{{h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}}});
    face("-z", colors[5], {{{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}}});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size, const glm::vec4& color) {
    return Box(size, {color, color, color, color, color, color});
}

std::shared_ptr<Mesh> Mesh::Prism(std::span<const glm::vec2> profile, float length,
                                  std::span<const glm::vec4> sideColors, const glm::vec4& endColor) {
    if (profile.size() < 3)
        throw std::invalid_argument("a prism profile needs at least 3 points, got " + std::to_string(profile.size()));
    // Checked up front because the loop below indexes sideColors by edge when there is more than
    // one.
    if (sideColors.size() != 1 && sideColors.size() != profile.size()) {
        throw std::invalid_argument("a prism of " + std::to_string(profile.size()) + " sides takes 1 or " +
                                    std::to_string(profile.size()) + " side colours, got " +
                                    std::to_string(sideColors.size()));
    }
    const float h = length * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Prism";
    const auto at = [](float x, glm::vec2 p) { return glm::vec3(x, p.x, p.y); };  // profile (y, z)
    const std::size_t n = profile.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = profile[i];
        const glm::vec2 b = profile[(i + 1) % n];
        const glm::vec4 color = sideColors.size() == 1 ? sideColors[0] : sideColors[i];
        // Seen from outside the edge a→b runs counter-clockwise around +x, so the side's corners
        // go a(-x), a(+x), b(+x), b(-x) to face outwards.
        mesh->faces.push_back(MeshFace{{at(-h, a), at(-h, b), at(h, b), at(h, a)},
                                       color,
                                       nullptr,
                                       {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
                                       "side " + std::to_string(i)});
    }
    // The ends carry no texture coordinates, as they have as many corners as the profile.
    MeshFace plusX{{}, endColor, nullptr, {}, "+x"};
    MeshFace minusX{{}, endColor, nullptr, {}, "-x"};
    for (std::size_t i = 0; i < n; ++i) {
        plusX.corners.push_back(at(h, profile[i]));
        // Walked backwards so that this end faces -x: with three points, the +x end takes 0, 1, 2
        // and this one 2, 1, 0.
        minusX.corners.push_back(at(-h, profile[n - 1 - i]));
    }
    mesh->faces.push_back(std::move(plusX));
    mesh->faces.push_back(std::move(minusX));
    return mesh;
}

// Returns arcSegments + 1 points. Width 2, thickness 0.5 and 2 segments give (0, -1), (0, 1),
// (-0.5, 0). With 1 segment only the two flat points remain, fewer than the 3 Prism accepts.
std::vector<glm::vec2> Mesh::HalfRoundProfile(float width, float thickness, int arcSegments) {
    if (arcSegments < 1) arcSegments = 1;
    // Counter-clockwise in the (y, z) plane: up the flat top at y = 0 from -z to +z, then around
    // the underside (y < 0) back.
    std::vector<glm::vec2> points;
    const float r = width * 0.5f;
    points.push_back({0.0f, -r});
    points.push_back({0.0f, r});
    // Both ends of the arc are left out, since i = 0 and i = arcSegments would repeat the two
    // points of the flat edge.
    for (int i = 1; i < arcSegments; ++i) {
        const float angle = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(arcSegments);
        points.push_back({-thickness * std::sin(angle), r * std::cos(angle)});
    }
    return points;
}

}  // namespace engine
