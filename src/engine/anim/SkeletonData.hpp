#pragma once
// The shared, read-only description of a 2D skeleton: bones, slots, skins with their image
// regions, and animations. One SkeletonData is loaded per file and shared by every Skeleton that
// poses it. The file format is described in docs/skeleton-format.md.
//
//   std::shared_ptr<const engine::SkeletonData> data;
//   std::string error;
//   if (!engine::SkeletonData::Load(base::AssetPath("skeletons/piece.json"), data, error))
//       engine::Log::Error(error);              // "…/piece.json: slots[3].bone: …"
//
// Lengths are in skeleton units (the file's values divided by its pixelsPerUnit); angles are in
// degrees, counter-clockwise; y points up.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animation.hpp"

namespace engine {

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // always an earlier bone; -1 only for the root (bone 0)
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int index = 0;  // also the draw order: slot 0 is drawn first (furthest back)
    int bone = 0;
    glm::vec4 color{1.0f};
    int attachment = -1;  // attachment name id shown in the setup pose, -1 for none
};

// Where a region's pixels come from: a sprite by asset path (sprites/...) or a texture by name.
struct SkeletonImage {
    enum class Kind { Sprite, Texture };
    Kind kind = Kind::Sprite;
    std::string name;
};

// A picture placed on a bone: a rectangle of `width` × `height` centred at (x, y) in the bone's
// space, turned by `rotation` and scaled, showing the `uv` part of its image.
struct RegionAttachment {
    int name = -1;   // attachment name id
    int image = -1;  // index into SkeletonData::images
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    glm::vec4 color{1.0f};
    // Part of the image, as fractions of its width and height from its top-left corner:
    // (u0, v0) top-left, (u1, v1) bottom-right.
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};

    // Derived at load: the corners in the bone's space, in quad order
    // (bottom-left, bottom-right, top-right, top-left), and their texture coordinates.
    std::array<glm::vec2, 4> corners{};
    std::array<glm::vec2, 4> texCoords{};
    void ComputeCorners();
};

struct SkinAttachment {
    int slot = 0;
    RegionAttachment region;
};

// Attachments by (slot, attachment name). A skin that lacks an attachment falls back to the
// skeleton's "default" skin.
struct Skin {
    std::string name;
    std::vector<SkinAttachment> attachments;

    const RegionAttachment* Find(int slot, int name) const;
};

class SkeletonData {
public:
    static constexpr std::string_view kDefaultSkin = "default";

    std::string source;  // the file it was loaded from, for messages
    float pixelsPerUnit = 1;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::string> attachmentNames;  // by attachment name id
    std::vector<SkeletonImage> images;
    std::vector<Skin> skins;
    std::vector<Animation> animations;

    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin* DefaultSkin() const { return FindSkin(kDefaultSkin); }
    const Animation* FindAnimation(std::string_view name) const;
    // -1 when no attachment has that name.
    int FindAttachmentName(std::string_view name) const;
    std::string_view AttachmentName(int id) const;

    // The attachment `name` of `slot` in `skin`, else in the default skin; nullptr if neither has it.
    const RegionAttachment* FindAttachment(const Skin* skin, int slot, int name) const;

    // Parses a skeleton file's text. On failure returns false and `error` names `source` and the
    // offending element (for example "piece.json: animations.idle.bones.head.rotate[2].time: …").
    static bool Parse(std::string_view text, const std::string& source, std::shared_ptr<const SkeletonData>& out,
                      std::string& error);
    // Reads and parses the file at `path`.
    static bool Load(const std::string& path, std::shared_ptr<const SkeletonData>& out, std::string& error);
};

}  // namespace engine
