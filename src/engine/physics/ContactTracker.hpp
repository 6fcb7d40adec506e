#pragma once
// Tells which pairs of bodies started touching in the last physics step (internal to the physics
// backend). A pair starts touching when one of its contact points reaches a distance of 0 or
// less, and stays touching for as long as Bullet keeps any contact point between the two (points
// live a little beyond touching), so a body resting with a hair of jitter or pivoting on a corner
// does not start a new contact every step, while one that bounces off and lands again does.
// Bullet drops the contacts of a compound (a body of several colliders) at the first gap, so a
// pair with a compound side stays touching while the broadphase still pairs the two, that is
// while their bounds, grown by the contact margin, overlap.
//
// Pairs are keyed by the bodies' ids, so the order of new contacts is the same in every run.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class PhysicsBody;

class ContactTracker {
public:
    struct Start {
        PhysicsBody* a;  // the body with the lower id
        PhysicsBody* b;
        int childA;  // compound child of each side that holds the point
        int childB;
        btVector3 point;      // between the two surfaces, world space
        btVector3 normalOnB;  // from b towards a
    };

    ContactTracker();

    // Reads the contact manifolds after a step; the result lives until the next call. `bodies`
    // is the world's list, in id order.
    const std::vector<Start>& Update(btCollisionWorld& world, const std::vector<std::unique_ptr<PhysicsBody>>& bodies);
    // Forgets every pair (the world is being emptied).
    void Clear();

private:
    struct Candidate {
        std::uint64_t key;
        btScalar distance;  // deepest point of the pair so far
        Start start;
    };

    std::vector<Candidate> candidates_;
    std::vector<std::uint64_t> touching_;  // sorted keys of the pairs touching after the last step
    std::vector<std::uint64_t> previous_;
    std::vector<Start> started_;
};

}  // namespace engine
