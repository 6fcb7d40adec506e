#pragma once
// The stick table of the game scene, as its editor values lay it out: a ground tagged
// "GameGround" (the mat and the floor round it, one slab) and the four sticks lying side by side
// in the middle of the mat, front up, each with its Rigidbody, box collider, Yut and the
// upTransform marker on its front. Scene files describe the same objects; tests and benchmarks
// build them from here.
//
//   auto table = yut::YutTable::Build(scene);
//   table.yuts[3]->ThrowYut(yut::YutType::Back, false);
//
// Sizes are metres. The mat is 1.2 m square; the ground slab reaches well beyond it, so a stick
// that falls out of a failed throw lands beside the tray, between it and the board.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.hpp"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace yut {

class Yut;
struct YutStickShape;

struct YutTable {
    static constexpr float kMatSize = 1.2f;
    static constexpr float kGroundSize = 6.0f;
    static constexpr float kStickSpacing = 0.08f;
    // The tray the sticks lie on (x across, z deep), centred under them.
    static constexpr glm::vec2 kTraySize{0.36f, 0.44f};
    // How far from the tray's centre, towards −x, the board begins.
    static constexpr float kBoardSideGap = 0.30f;

    // Rigidbody values of a stick: a hardwood stick of the standard shape, with a little air drag
    // and a spin limit that keeps its contacts with the mat reliable.
    static constexpr float kStickMass = 0.8f;
    static constexpr float kStickDrag = 0.05f;
    static constexpr float kStickAngularDrag = 0.3f;
    static constexpr float kStickMaxSpin = 14.0f;
    // Drawn after the mat (renderers of one order draw far to near, with no depth test).
    static constexpr int kStickSortingOrder = 2;

    engine::Object* root = nullptr;
    engine::Object* ground = nullptr;
    std::array<Yut*, 4> yuts{};

    // Everything under one object ("YutObject") at the scene's origin, the mat's top at y = 0.
    static YutTable Build(engine::Scene& scene, engine::Object* parent = nullptr);
    static YutTable Build(engine::Scene& scene, const YutStickShape& shape, engine::Object* parent = nullptr);
};

}  // namespace yut
