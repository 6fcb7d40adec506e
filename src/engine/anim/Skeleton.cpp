/*
 * Keeps one instance's pose apart from the shared, constant skeleton data. Bones and slots start
 * as copies of the setup values, callers change the local values, and UpdateWorldTransform
 * combines them down the bone hierarchy. World values are stale after a local change until that
 * call. Slots store an attachment id, resolved through skin_ whenever the id or the skin changes.
 */
#include "engine/anim/Skeleton.hpp"

#include <cmath>

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    // Instances share their index with their data, so parent and timeline indices work on bones_
    // directly. The raw pointers stay valid because data_ shares ownership.
    for (std::size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
    slots_.resize(data_->slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    // The skin has to be set before the setup pose, which resolves attachments through it.
    skin_ = data_->DefaultSkin();
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& bone : bones_) {
        if (bone.data->name == name) return &bone;
    }
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (Slot& slot : slots_) {
        if (slot.data->name == name) return &slot;
    }
    return nullptr;
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* skin = data_->FindSkin(name);
    if (!skin) return false;
    SetSkin(skin);
    return true;
}

void Skeleton::SetSkin(const Skin* skin) {
    // A null skin selects the default one.
    skin_ = skin ? skin : data_->DefaultSkin();
    // Resolved directly, because SetAttachment returns early when the id is unchanged and would
    // keep the old skin's picture.
    for (Slot& slot : slots_) slot.attachment = data_->FindAttachment(skin_, slot.data->index, slot.attachmentName);
}

void Skeleton::SetAttachment(Slot& slot, int name) {
    // Spares the skin lookup when an animation sets the same attachment every frame.
    if (slot.attachmentName == name) return;
    slot.attachmentName = name;
    slot.attachment = name < 0 ? nullptr : data_->FindAttachment(skin_, slot.data->index, name);
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& slot : slots_) {
        slot.color = slot.data->color;
        SetAttachment(slot, slot.data->attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    // Parents come before their children in the data, so one pass in order suffices.
    for (Bone& bone : bones_) {
        const float radians = bone.rotation * kDegreesToRadians;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // Scale is applied before rotation. With 90 degrees and scaleX 2, the local point (1, 0)
        // lands at (0, 2).
        const float la = cosine * bone.scaleX, lb = -sine * bone.scaleY;
        const float lc = sine * bone.scaleX, ld = cosine * bone.scaleY;
        if (bone.data->parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& p = bones_[static_cast<std::size_t>(bone.data->parent)];
        // The parent's matrix times the local one, so a child inherits its parent's rotation and
        // scale.
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        // The offset is in the parent's space: under an unscaled parent at (5, 0) turned 90
        // degrees, a child at (10, 0) lands at (5, 10).
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

}  // namespace engine
