/*
 * Turns a skeleton's loaded tables into answers: the lookups scan short lists from the front and
 * return a pointer into them, or nullptr when nothing matches. Attachments are found in two steps,
 * from a name to its id and then by slot and id in a skin. Load reads a whole file into memory and
 * hands the text to Parse, which fills those lists.
 */
#include "engine/anim/SkeletonData.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}

// Scales first, then rotates about the region's centre, then moves to (x, y). With x = 10, y = 0,
// rotation 90, width 4, height 2 and scales of 1, the bottom-left corner (-2, -1) lands at (11,
// -2). A negative scale swaps the corners' sides while texCoords stay put, which mirrors the
// picture.
void RegionAttachment::ComputeCorners() {
    const float radians = rotation * kDegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float halfW = width * scaleX / 2;
    const float halfH = height * scaleY / 2;
    const std::array<glm::vec2, 4> local{{{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}}};
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i] = {x + local[i].x * cosine - local[i].y * sine, y + local[i].x * sine + local[i].y * cosine};
    }
    // Images run top to bottom, the skeleton's y runs up: the bottom corners take v1.
    texCoords = {{{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}}};
}

const RegionAttachment* Skin::Find(int slot, int name) const {
    for (const SkinAttachment& entry : attachments) {
        if (entry.slot == slot && entry.region.name == name) return &entry.region;
    }
    return nullptr;
}

const BoneData* SkeletonData::FindBone(std::string_view name) const {
    for (const BoneData& bone : bones) {
        if (bone.name == name) return &bone;
    }
    return nullptr;
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    for (const SlotData& slot : slots) {
        if (slot.name == name) return &slot;
    }
    return nullptr;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& skin : skins) {
        if (skin.name == name) return &skin;
    }
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& animation : animations) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

int SkeletonData::FindAttachmentName(std::string_view name) const {
    for (std::size_t i = 0; i < attachmentNames.size(); ++i) {
        if (attachmentNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string_view SkeletonData::AttachmentName(int id) const {
    if (id < 0 || id >= static_cast<int>(attachmentNames.size())) return {};
    return attachmentNames[static_cast<std::size_t>(id)];
}

// A negative id means no attachment and ends the search at once. A null skin goes straight to the
// default one.
const RegionAttachment* SkeletonData::FindAttachment(const Skin* skin, int slot, int name) const {
    if (name < 0) return nullptr;
    if (skin) {
        if (const RegionAttachment* found = skin->Find(slot, name)) return found;
    }
    const Skin* fallback = DefaultSkin();
    // The default skin is not searched a second time when it was the one passed in.
    return fallback && fallback != skin ? fallback->Find(slot, name) : nullptr;
}

bool SkeletonData::Load(const std::string& path, std::shared_ptr<const SkeletonData>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, error);
}

}  // namespace engine
