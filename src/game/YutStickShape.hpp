#pragma once
// The size and look of a yut stick, as data shared by what builds a stick (its box collider, the
// upTransform marker on its front) and by a renderer that draws it as a prism.
//
// In the stick's own space the long axis is y, the width x and the thickness z. The front is the
// flat side, facing local +z; the back is rounded, its crown at local −z. The back-do stick (stick
// 3, the only one whose back shows for BACK_DO) carries a band across the middle of its back.
//
//   const auto& shape = yut::YutStickShape::Standard();
//   box->size = shape.ColliderSize();
//   marker.transform().SetLocalPosition(shape.UpMarker());
//   for (const auto& face : shape.Faces(isBackDo)) mesh.AddFace(face.corners, face.color);
#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace yut {

struct YutStickShape {
    float length = 0.24f;     // metres
    float width = 0.05f;
    float thickness = 0.022f; // from the flat front to the crown of the back
    int backFacets = 6;       // facets of the rounded back in the drawn prism

    glm::vec4 frontColor{0.93f, 0.82f, 0.62f, 1.0f};  // planed birch
    glm::vec4 backColor{0.62f, 0.38f, 0.20f, 1.0f};   // the rounded back, with its bark tone
    glm::vec4 endColor{0.80f, 0.64f, 0.42f, 1.0f};    // the sawn ends
    glm::vec4 markColor{0.70f, 0.08f, 0.10f, 1.0f};   // the back-do stick's band
    float markFrom = 0.42f;   // the band, as fractions of the length from the lower end
    float markTo = 0.58f;

    static constexpr int kBackDoStick = 3;

    static const YutStickShape& Standard();

    // The box the physics sees: the full width, length and thickness.
    glm::vec3 ColliderSize() const { return {width, length, thickness}; }
    // Where the upTransform marker sits, on the front face's centre.
    glm::vec3 UpMarker() const { return {0.0f, 0.0f, thickness * 0.5f}; }

    // The cross-section in the stick's (x, z) plane: from the front's +x corner round the back's
    // arc to its −x corner (the front edge closes it). Centred like the collider, so the flat front
    // lies at z = +thickness / 2 and the crown at −thickness / 2.
    std::vector<glm::vec2> CrossSection() const;

    struct Face {
        std::vector<glm::vec3> corners;  // in order around the face, outward normal by the right hand
        glm::vec4 color;
    };
    // Every face of the drawn prism: the front, each facet of the back (split into three bands
    // along the length when the stick is marked), and the two ends.
    std::vector<Face> Faces(bool marked) const;
};

}  // namespace yut
