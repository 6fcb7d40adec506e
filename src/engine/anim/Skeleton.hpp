#pragma once
// The pose of one skeleton instance: local and world transforms of its bones, colour and
// attachment of its slots, and the skin attachments are looked up in.
//
//   engine::Skeleton skeleton(data);
//   skeleton.SetSkin("red1");
//   skeleton.SetToSetupPose();
//   animation.Apply(skeleton, 0.25f);
//   skeleton.UpdateWorldTransform();        // bones' world values, root first
//
// A slot keeps the *name* of its attachment; the attachment itself is looked up in the current
// skin (falling back to the default skin), so switching skins swaps the pictures of every slot
// without changing which part each slot shows.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/SkeletonData.hpp"

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;

    // World transform in skeleton space, from UpdateWorldTransform: a point p of the bone's space
    // lands at (a·p.x + b·p.y + worldX, c·p.x + d·p.y + worldY).
    float a = 1, b = 0, c = 0, d = 1;
    float worldX = 0, worldY = 0;

    glm::vec2 LocalToWorld(glm::vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    void SetToSetupPose();
};

struct Slot {
    const SlotData* data = nullptr;
    glm::vec4 color{1.0f};
    int attachmentName = -1;
    const RegionAttachment* attachment = nullptr;  // resolved from attachmentName in the skin
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // Multiplies every slot's colour.
    glm::vec4 color{1.0f};

    const Skin* skin() const { return skin_; }
    // Switches to the skin of that name (its attachments replace the old skin's, slot by slot).
    // Unknown names change nothing and return false.
    bool SetSkin(std::string_view name);
    void SetSkin(const Skin* skin);

    // Shows the attachment with that name id (-1: none) on the slot.
    void SetAttachment(Slot& slot, int name);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
};

}  // namespace engine
