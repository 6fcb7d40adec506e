#pragma once
// The size and look of a yut stick, as data shared by what builds a stick (its box collider, the
// upTransform marker on its front) and by a renderer that draws it as a prism: a planed flat front
// and a rounded bark-toned back, both with a grain of long strips in slightly varying tones.
//
// In the stick's own space the long axis is y, the width x and the thickness z. The front is the
// flat side, facing local +z; the back is rounded, its crown at local −z. The back-do stick (stick
// 3, the only one whose back shows for BACK_DO) carries a band across the middle of its back.
//
//   const auto& shape = yut::YutStickShape::Standard();
//   box->size = shape.ColliderSize();
//   marker.transform().SetLocalPosition(shape.UpMarker());
//   renderer->mesh = shape.MakeMesh(index == YutStickShape::kBackDoStick);
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Mesh;
}

namespace yut {

struct YutStickShape {
    float length = 0.24f;  // metres
    float width = 0.05f;
    float thickness = 0.022f;  // from the flat front to the crown of the back
    int backFacets = 6;        // facets of the rounded back in the drawn prism

    glm::vec4 frontColor{0.93f, 0.82f, 0.62f, 1.0f};  // planed birch
    glm::vec4 backColor{0.62f, 0.38f, 0.20f, 1.0f};   // the rounded back, with its bark tone
    glm::vec4 endColor{0.80f, 0.64f, 0.42f, 1.0f};    // the sawn ends
    glm::vec4 markColor{0.70f, 0.08f, 0.10f, 1.0f};   // the back-do stick's band
    float markFrom = 0.42f;                           // the band, as fractions of the length from the lower end
    float markTo = 0.58f;
    int grainStrips = 7;          // strips across the flat front, each its own tone of the wood
    float grainContrast = 0.09f;  // how far a strip's tone strays from the face's colour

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

    // The drawn prism: the front in grain strips ("front"), each facet of the back ("back", split
    // into three bands along the length on the marked stick, the middle one "mark"), and the two
    // ends.
    std::shared_ptr<engine::Mesh> MakeMesh(bool marked) const;
    // The tone of grain strip `i`: the colour lightened or darkened by up to `grainContrast`, in a
    // fixed irregular pattern, so every stick shows the same wood.
    glm::vec4 GrainTone(const glm::vec4& color, int i) const;
};

}  // namespace yut
