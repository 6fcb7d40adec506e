#pragma once
// How Rigidbody::AddForce and AddTorque read their vector.
namespace engine {

enum class ForceMode {
    Force,           // newtons (newton metres), spread over the next physics step, mass counted
    Acceleration,    // like Force, mass ignored
    Impulse,         // a kick now: newton seconds, mass counted
    VelocityChange,  // a kick now, mass ignored
};

}  // namespace engine
