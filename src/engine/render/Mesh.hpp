#pragma once
// A solid made of flat faces, each with its own colour or texture: what a mesh renderer draws.
// A face is a convex polygon whose corners run counter-clockwise seen from outside (so its normal
// points out); it is drawn as a fan of triangles.
//
//   auto box = engine::Mesh::Box({2, 0.2f, 2}, {kRed, kRed, kGold, kGold, kRed, kRed});
//   // a stick: a flat front (+y) and a rounded back, 1 unit long along x
//   auto stick = engine::Mesh::Prism(engine::Mesh::HalfRoundProfile(0.12f, 0.06f, 6), 1.0f,
//                                    {front, back, back, back, back, back, back}, end);
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.hpp"

namespace engine {

struct MeshFace {
    std::vector<glm::vec3> corners;  // local space, counter-clockwise seen from outside
    glm::vec4 color{1.0f};
    TexturePtr texture;         // nullptr: flat colour
    std::vector<glm::vec2> uv;  // one per corner when textured
    std::string name;

    // Outward unit normal (Newell's method, so slightly uneven corners still give a fair normal).
    glm::vec3 Normal() const;
};

class Mesh {
public:
    std::string name;
    std::vector<MeshFace> faces;

    // An axis-aligned box centred on the origin; faces in the order +x, -x, +y, -y, +z, -z, each
    // with texture coordinates covering the whole texture.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size, const std::array<glm::vec4, 6>& faceColors);
    static std::shared_ptr<Mesh> Box(const glm::vec3& size, const glm::vec4& color);

    // A prism along the x axis, centred on the origin: `profile` is its cross-section in the y-z
    // plane (convex, counter-clockwise with y as the first axis and z the second), extruded over `length`. Faces: one
    // per profile edge (edge i runs from point i to point i + 1), coloured by `sideColors` (one colour for all, or one
    // per edge), then the two ends (+x, -x) in `endColor`.
    static std::shared_ptr<Mesh> Prism(std::span<const glm::vec2> profile, float length,
                                       std::span<const glm::vec4> sideColors, const glm::vec4& endColor);
    // The cross-section of a stick with a flat side on top (+y): the flat edge comes first, then
    // `arcSegments` edges of the rounded underside. `width` across (z), `thickness` deep (y).
    static std::vector<glm::vec2> HalfRoundProfile(float width, float thickness, int arcSegments);
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
