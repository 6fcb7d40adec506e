/*
 * Builds the throwing table in a scene: a root, a tagged ground slab and four sticks lying side by
 * side. Each stick gets a body, a collider, a marker child and a renderer before its Yut
 * component, which is then pointed at the marker and renderer. The returned table holds plain
 * pointers to these objects.
 */
#include "game/YutTable.hpp"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/Yut.hpp"
#include "game/YutStickShape.hpp"

namespace yut {

YutTable YutTable::Build(engine::Scene& scene, engine::Object* parent) {
    return Build(scene, YutStickShape::Standard(), parent);
}

YutTable YutTable::Build(engine::Scene& scene, const YutStickShape& shape, engine::Object* parent) {
    YutTable table;
    scene.runtime().RunBuilder([&] {
        table.root = &scene.CreateObject("YutObject", parent);

        table.ground = &scene.CreateObject("GameGround", table.root);
        table.ground->tag = Yut::kGroundTag;
        auto* slab = table.ground->AddComponent<engine::BoxCollider>();
        slab->size = {kGroundSize, 0.5f, kGroundSize};
        // Half the 0.5 height down, which puts the slab's top at the ground object's own y = 0.
        slab->center = {0.0f, -0.25f, 0.0f};

        // Lying front up, the long axis (local y) pointing away along −z.
        const glm::quat lying = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        // Sticks 0 and 1 fly towards +x, 2 and 3 towards −x: each pair starts on its own side.
        constexpr float kOffsets[4] = {0.5f, 1.5f, -0.5f, -1.5f};
        for (int i = 0; i < 4; ++i) {
            engine::Object& stick = scene.CreateObject("Yut" + std::to_string(i), table.root);
            // Half the thickness up, 0.011 for the standard shape, so the back just touches a top
            // at y = 0. Neighbours lie one spacing apart.
            stick.transform().SetPosition({kOffsets[i] * kStickSpacing, shape.thickness * 0.5f, 0.0f});
            stick.transform().SetRotation(lying);
            auto* body = stick.AddComponent<engine::Rigidbody>();
            body->mass = kStickMass;
            body->drag = kStickDrag;
            body->angularDrag = kStickAngularDrag;
            body->maxAngularVelocity = kStickMaxSpin;
            stick.AddComponent<engine::BoxCollider>()->size = shape.ColliderSize();
            engine::Object& marker = scene.CreateObject("UpTransform", &stick);
            // As a child the marker turns with the stick; Yut compares its height with the stick's
            // centre to tell which face is up.
            marker.transform().SetLocalPosition(shape.UpMarker());
            auto* look = stick.AddComponent<engine::MeshRenderer>();
            look->mesh = shape.MakeMesh(i == YutStickShape::kBackDoStick);
            look->sortingOrder = kStickSortingOrder;
            // Yut's Awake looks for the Rigidbody on this same object, and a stick that found none
            // ignores ThrowYut.
            auto* yut = stick.AddComponent<Yut>();
            // The index also picks the sideways push: stick 1 goes towards +x and +z, stick 2
            // towards -x and -z.
            yut->index = i;
            yut->upTransform = &marker.transform();
            yut->stickRenderer = look;
            table.yuts[static_cast<std::size_t>(i)] = yut;
        }
    });
    return table;
}

}  // namespace yut
