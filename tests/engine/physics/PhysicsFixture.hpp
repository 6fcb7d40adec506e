#pragma once
// Scenes for the physics tests: a ground tagged "GameGround" with its top face at y = 0, yut-stick
// sized boxes, and a component that writes down every start of contact it hears.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CollisionHandler.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine::test {

struct ContactNote {
    std::string other;
    glm::vec3 point;
    glm::vec3 normal;
    float spin;  // this object's angular speed when the contact started
    double fixedTime;
};

// Writes down each start of contact; with `stopOnGround`, halts its body on touching the ground
// as a landing yut stick does.
class ContactLog : public Component, public ICollisionHandler {
public:
    void OnCollisionEnter(const Collision& c) override {
        auto* body = gameObject().GetComponent<Rigidbody>();
        notes.push_back({c.other->name, c.point, c.normal, body ? glm::length(body->angularVelocity()) : 0.0f,
                         runtime().fixedTime()});
        if (stopOnGround && body && c.other->CompareTag("GameGround")) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
    int CountWith(const std::string& other) const {
        int n = 0;
        for (const auto& note : notes) n += note.other == other ? 1 : 0;
        return n;
    }

    bool stopOnGround = false;
    std::vector<ContactNote> notes;
};

inline Object& MakeGround(Runtime& runtime) {
    Object& ground = runtime.CreateObject("Ground");
    ground.tag = "GameGround";
    auto* box = ground.AddComponent<BoxCollider>();
    box->size = {40, 1, 40};
    box->center = {0, -0.5f, 0};
    ground.AddComponent<ContactLog>();
    return ground;
}

inline Object& MakeStick(Runtime& runtime, const std::string& name, glm::vec3 position) {
    Object& stick = runtime.CreateObject(name);
    stick.transform().SetPosition(position);
    stick.AddComponent<Rigidbody>()->mass = 0.5f;
    stick.AddComponent<BoxCollider>()->size = {0.25f, 0.06f, 1.2f};
    stick.AddComponent<ContactLog>()->stopOnGround = true;
    return stick;
}

inline void StepSeconds(Runtime& runtime, double seconds, double dt = 0.02) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) runtime.Step(dt);
}

}  // namespace engine::test
