/*
 * Ties a skeleton and its animation state to a scene object and turns each pose into quads.
 * Initialize creates both from the same data; Advance then steps the tracks, and Pose applies
 * them, updates the bones and rebuilds the quads in skeleton space. Quads adds world positions
 * only when asked, so moving the object needs no new pose. Advance and Pose do nothing while the
 * component is not initialised.
 */
#include "engine/anim/SkeletonAnimation.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/log/Log.hpp"

namespace engine {

void SkeletonAnimation::Initialize(bool overwrite) {
    if (valid() && !overwrite) return;
    // Cleared before the data check, so overwriting without data leaves the component invalid
    // instead of showing the old skeleton.
    ClearState();
    if (!skeletonDataAsset) {
        Log::Warning("SkeletonAnimation on \"{}\": no skeleton data to initialise from", gameObject().name);
        return;
    }
    skeleton_ = std::make_unique<Skeleton>(skeletonDataAsset);
    state_ = std::make_unique<AnimationState>(skeletonDataAsset);
    if (!initialSkinName.empty() && !skeleton_->SetSkin(initialSkinName)) {
        Log::Warning("{}: no skin \"{}\" (on \"{}\"); showing the default skin", skeletonDataAsset->source,
                     initialSkinName, gameObject().name);
    }
    skeleton_->SetToSetupPose();
    // Each slot yields at most one quad, so this capacity lets later rebuilds avoid allocating.
    quads_.reserve(skeleton_->slots().size());
    if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
    // Fills the quads at once, so there is something to draw before the first Update.
    Pose();
}

void SkeletonAnimation::ClearState() {
    state_.reset();
    skeleton_.reset();
    quads_.clear();
}

void SkeletonAnimation::Advance(float dt) {
    if (!valid()) return;
    // The state multiplies by its own timeScale too: 0.5 here and 2 there play at normal speed.
    state_->Update(dt * timeScale);
    Pose();
}

void SkeletonAnimation::Pose() {
    if (!valid()) return;
    // The order matters: tracks write local values, the world transforms derive from those, and
    // the quads read the world transforms.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    BuildQuads();
}

void SkeletonAnimation::BuildQuads() {
    quads_.clear();
    const SkeletonData& data = skeleton_->data();
    const auto& bones = skeleton_->bones();
    for (const Slot& slot : skeleton_->slots()) {
        const RegionAttachment* region = slot.attachment;
        if (!region) continue;
        const Bone& bone = bones[static_cast<std::size_t>(slot.data->bone)];
        SkeletonQuad& quad = quads_.emplace_back();
        for (std::size_t i = 0; i < 4; ++i) quad.skeletonPositions[i] = bone.LocalToWorld(region->corners[i]);
        quad.texCoords = region->texCoords;
        // Multiplied channel by channel, so a skeleton alpha of 0.5 and a slot alpha of 0.5 leave
        // a quarter of the region's alpha.
        quad.color = skeleton_->color * slot.color * region->color;
        quad.imageIndex = region->image;
        quad.image = &data.images[static_cast<std::size_t>(region->image)];
        // Slots without an attachment are skipped, so these numbers can have gaps.
        quad.drawOrder = slot.data->index;
    }
}

std::span<const SkeletonQuad> SkeletonAnimation::Quads() {
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    for (SkeletonQuad& quad : quads_) {
        for (std::size_t i = 0; i < 4; ++i) {
            // Computed from the untouched skeleton positions, so repeated calls do not add up the
            // object's transform.
            quad.positions[i] = glm::vec3(toWorld * glm::vec4(quad.skeletonPositions[i], 0.0f, 1.0f));
        }
    }
    return quads_;
}

void SkeletonAnimation::Awake() {
    // Passing false keeps a pose that was set up before Awake ran.
    if (skeletonDataAsset) Initialize(false);
}

void SkeletonAnimation::Update() { Advance(static_cast<float>(Time::deltaTime())); }

}  // namespace engine
