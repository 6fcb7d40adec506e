#pragma once
// Implemented by components that want to hear when their object starts touching another.
//
//   class Yut : public engine::Component, public engine::ICollisionHandler {
//       void OnCollisionEnter(const engine::Collision& c) override {
//           if (c.other->CompareTag("GameGround")) Land();
//       }
//   };
//
// Called after the physics step that brought the two bodies into contact, once per pair and
// contact: again only after the pair has come apart and touched anew. Both objects hear it, each
// with the other as `other`; components that are disabled hear it too, so a handler can enable
// itself in response.
#include "engine/physics/Collision.hpp"

namespace engine {

class ICollisionHandler {
public:
    virtual void OnCollisionEnter(const Collision& collision) = 0;

protected:
    ~ICollisionHandler() = default;
};

}  // namespace engine
