#pragma once
// One of the four yut sticks: a rigid body thrown with random impulses and steered in the air so
// that it comes to rest showing the face the server decided. The throw controller tells each stick
// its face; the stick makes the physics agree. Nothing reads the face back: the sticks only show
// the result.
//
//   yuts[i]->Reset();                          // at the start of a throw phase
//   yuts[i]->ThrowYut(Yut::YutType::Back, i == 3 && isNak);
//
// A throw, frame by frame (Update, after the frame's physics step):
//   in flight    with the target face up the spin is held at zero; from 0.5 s after the last Reset
//                on, with the wrong face up, a corrective roll about the stick's long axis (its
//                local y) is added every frame
//   landing      the first touch of "GameGround" ends the flight: both velocities are zeroed and a
//                pooled "YutDust" puff is placed at the stick
//   settling     the corrective roll stays on until the stick lies still (slow for 0.1 s); still
//                with the wrong face up, it is picked up and turned over in a short visible settle
//                (0.3 s, kinematic), then dropped flat, target face up
//   at rest      IsAtRest(): the stick lies still showing its target face (the flight is over
//                too, also for a stick that came to rest on another stick); a knock from another
//                stick makes it watch again
// A second ThrowYut throws again from where the stick lies; Reset puts it back at rest at its
// starting pose.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"
#include "engine/physics/CollisionHandler.hpp"
#include "wire/GameEnums.hpp"

namespace engine {
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace yut {

class Yut : public engine::Component, public engine::ICollisionHandler {
public:
    using YutType = yut::YutType;

    static constexpr const char* kGroundTag = "GameGround";
    static constexpr const char* kDustEffect = "YutDust";
    // The extra impulse towards −x of the stick that falls out of a nak: enough to leave the tray,
    // little enough to come to rest beside it, short of the board.
    static constexpr float kFallPush = 0.12f;

    // Editor fields. The ranges are impulses (newton seconds) for a stick of the standard shape
    // (YutStickShape) weighing 0.8 kg: about 3 m/s up and 0.3 m/s to the side, a tumble of a few
    // turns a second.
    int index = 0;
    engine::Transform* upTransform = nullptr;  // a marker on the front face, a child of the stick
    float horizontalRangeMin = 0.12f;
    float horizontalRangeMax = 0.36f;
    float verticalRangeMin = 2.2f;
    float verticalRangeMax = 2.8f;
    float rotationForce = 0.04f;
    // What draws the stick; Reset makes it visible again.
    engine::Renderer* stickRenderer = nullptr;

    // Taken when the stick is created.
    engine::Rigidbody* rigidbody = nullptr;
    glm::quat originRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 originPosition{0.0f};

    YutType targetFace = YutType::Front;
    float time = 0.0f;     // seconds since the last Reset
    bool isThrew = false;  // thrown and not yet on the ground

    void ThrowYut(YutType face, bool isFall);
    void Reset();

    // On the unit vector from the stick's centre to upTransform: up is y > 0.5, down y < −0.5;
    // neither while the stick stands on its edge.
    bool IsFront() const;
    bool IsBackward() const;
    bool IsTargetFaceUp() const;

    // The throw is over: the stick lies still with its target face up (true after Reset too).
    bool IsAtRest() const { return resting_; }
    bool IsSettling() const { return settle_.active; }
    // Turn-overs the current throw needed (0 when the steering alone brought the face up).
    int SettleCount() const { return settles_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    struct Settle {
        bool active = false;
        float elapsed = 0.0f;
        glm::vec3 fromPosition{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 toPosition{0.0f};
        glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    float FaceHeight() const;  // y of the unit vector towards upTransform
    void Steer();
    void WatchForRest(float dt);
    void StartSettle();
    void AdvanceSettle(float dt);
    void EndSettle();
    glm::quat FlatRotation(YutType face) const;
    void Halt();

    bool steering_ = false;  // set up on the first frame
    bool thrown_ = false;    // thrown since the last Reset
    bool resting_ = true;
    float sinceThrow_ = 0.0f;
    float stillFor_ = 0.0f;
    int settles_ = 0;
    Settle settle_;
};

}  // namespace yut
