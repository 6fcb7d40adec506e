/*
 * Turns Bullet's contact manifolds into the list of body pairs that began touching since the call
 * before. Update moves the last keys into previous_, gathers one candidate per manifold, sorts the
 * candidates by pair and compares them with previous_ to tell new contacts from old ones. A second
 * pass carries over compound pairs that lost their points but are still paired in the broadphase.
 * The binary searches need the body list in ascending id order and the key lists sorted, so Update
 * sorts touching_ before it returns.
 */
#include "engine/physics/ContactTracker.hpp"

#include <algorithm>

#include "engine/physics/PhysicsBody.hpp"

namespace engine {

namespace {
constexpr std::size_t kInitialPairs = 64;

// The lower id goes into the high half, so ids 3 and 7 give 0x0000000300000007. Callers must pass
// the lower id first, or one pair would get two keys.
std::uint64_t KeyOf(const PhysicsBody& a, const PhysicsBody& b) {
    return (static_cast<std::uint64_t>(a.id) << 32) | b.id;
}

// Binary search, so the bodies must be in ascending id order. Returns nullptr when the body has
// left the world since its key was stored.
const PhysicsBody* Find(const std::vector<std::unique_ptr<PhysicsBody>>& bodies, std::uint32_t id) {
    const auto it = std::lower_bound(bodies.begin(), bodies.end(), id,
                                     [](const auto& body, std::uint32_t wanted) { return body->id < wanted; });
    return it != bodies.end() && (*it)->id == id ? it->get() : nullptr;
}
}  // namespace

ContactTracker::ContactTracker() {
    candidates_.reserve(kInitialPairs);
    touching_.reserve(kInitialPairs);
    previous_.reserve(kInitialPairs);
    started_.reserve(kInitialPairs);
}

// With previous_ and touching_ empty, a pair still in contact at the next Update counts as a new
// start.
void ContactTracker::Clear() {
    candidates_.clear();
    touching_.clear();
    previous_.clear();
    started_.clear();
}

const std::vector<ContactTracker::Start>& ContactTracker::Update(
    btCollisionWorld& world, const std::vector<std::unique_ptr<PhysicsBody>>& bodies) {
    btDispatcher& dispatcher = *world.getDispatcher();
    // The swap reuses both buffers, and previous_ arrives sorted because the last call sorted
    // touching_ before returning.
    previous_.swap(touching_);
    touching_.clear();
    candidates_.clear();
    started_.clear();

    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        auto* body0 = static_cast<PhysicsBody*>(manifold->getBody0()->getUserPointer());
        auto* body1 = static_cast<PhysicsBody*>(manifold->getBody1()->getUserPointer());
        if (!body0 || !body1 || body0 == body1) continue;

        int deepest = 0;
        for (int i = 1; i < points; ++i) {
            // Distance is negative where the surfaces overlap, so the smallest value is the
            // deepest point.
            if (manifold->getContactPoint(i).getDistance() < manifold->getContactPoint(deepest).getDistance())
                deepest = i;
        }
        const btManifoldPoint& p = manifold->getContactPoint(deepest);
        // Bullet's order of the two bodies is not tied to their ids. With ids 9 and 4 the sides
        // trade places, the child indices go with them, and the normal flips so that it still
        // points from b towards a.
        const bool swapped = body1->id < body0->id;
        Start start{swapped ? body1 : body0,
                    swapped ? body0 : body1,
                    swapped ? p.m_index1 : p.m_index0,
                    swapped ? p.m_index0 : p.m_index1,
                    (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5),
                    swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB};
        candidates_.push_back({KeyOf(*start.a, *start.b), p.getDistance(), start});
    }

    // Several manifolds may join one pair (a compound against a compound): keep its deepest.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& x, const Candidate& y) {
        return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& c = candidates_[i];
        // Equal keys are neighbours after the sort, deepest first, so only the first of each run
        // counts.
        if (i > 0 && candidates_[i - 1].key == c.key) continue;
        const bool wasTouching = std::binary_search(previous_.begin(), previous_.end(), c.key);
        // A gap of 0.01 does not start a contact, but it does keep one that was already touching.
        if (!wasTouching && c.distance > 0) continue;  // near, not yet touching
        touching_.push_back(c.key);
        if (!wasTouching) started_.push_back(c.start);
    }

    // Pairs that lost every contact point: a compound may only have lost its manifold.
    const std::size_t withPoints = touching_.size();
    for (const std::uint64_t key : previous_) {
        if (std::binary_search(touching_.begin(), touching_.begin() + static_cast<std::ptrdiff_t>(withPoints), key))
            continue;
        const PhysicsBody* a = Find(bodies, static_cast<std::uint32_t>(key >> 32));
        const PhysicsBody* b = Find(bodies, static_cast<std::uint32_t>(key & 0xffffffffu));
        if (!a || !b || !(a->isCompound() || b->isCompound())) continue;
        btBroadphaseProxy* pa = a->collisionObject ? a->collisionObject->getBroadphaseHandle() : nullptr;
        btBroadphaseProxy* pb = b->collisionObject ? b->collisionObject->getBroadphaseHandle() : nullptr;
        // Kept as touching without an entry in started_, so the pair raises no second start when
        // its points come back.
        if (pa && pb && world.getPairCache()->findPair(pa, pb)) touching_.push_back(key);
    }
    std::sort(touching_.begin(), touching_.end());
    return started_;
}

}  // namespace engine
