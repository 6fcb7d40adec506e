#pragma once
// The runtime's list of live physics worlds, one per scene that has bodies (a runtime service,
// internal to the physics backend): ray casts look into all of them, and gravity is one setting
// for all. Worlds belong to their scenes; this list only watches them.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class PhysicsWorld;

class PhysicsWorlds {
public:
    void Add(const std::shared_ptr<PhysicsWorld>& world);

    // Calls fn(PhysicsWorld&) for every live world, oldest first; a world made meanwhile (a body
    // following its object into another scene) joins from the next call.
    template <class F>
    void ForEach(F&& fn) {
        std::erase_if(worlds_, [](const auto& w) { return w.expired(); });
        const std::size_t count = worlds_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (auto world = worlds_[i].lock()) fn(*world);
        }
    }

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

private:
    std::vector<std::weak_ptr<PhysicsWorld>> worlds_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
