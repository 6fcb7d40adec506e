// The editor fields of the physics components are their plain members, declared here with the
// library's list so that scene files can give bodies and colliders.
#include "engine/physics/PhysicsComponents.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/scene/ComponentRegistry.hpp"

YUT_COMPONENT(engine::Rigidbody, mass, drag, angularDrag, useGravity, isKinematic, maxAngularVelocity);
YUT_COMPONENT(engine::Collider, center, isTrigger);
YUT_COMPONENT_EXTENDS(engine::BoxCollider, engine::Collider, size);
YUT_COMPONENT_EXTENDS(engine::SphereCollider, engine::Collider, radius);
YUT_COMPONENT_EXTENDS(engine::CapsuleCollider, engine::Collider, radius, height, direction);

YUT_COMPONENT_LIBRARY(engine::RegisterPhysicsComponents, engine::Rigidbody, engine::BoxCollider, engine::SphereCollider,
                      engine::CapsuleCollider);
