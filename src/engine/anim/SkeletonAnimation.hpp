#pragma once
// A scene component that animates a 2D skeleton on its object and hands the posed pictures to the
// skeleton renderer.
//
//   auto* anim = piece.AddComponent<engine::SkeletonAnimation>();
//   anim->skeletonDataAsset = data;           // shared, loaded once per file
//   anim->initialSkinName = "red1";
//   anim->Initialize(true);                   // a fresh pose and empty tracks
//   anim->state().SetAnimation(0, "idle", true);
//   ...                                       // each frame's Update advances and poses it
//   for (const engine::SkeletonQuad& quad : anim->Quads()) draw(quad);
//
// Fields are plain and public so that a template or scene file can set them. Initialize builds
// the skeleton from them; changing them later takes effect at the next Initialize(true), which
// throws away the old pose and animation state. Awake initialises the component when its data is
// already set. Each Update advances the tracks by the frame's step × timeScale, applies them and
// poses the quads; a steady frame allocates nothing.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.hpp"
#include "engine/anim/Skeleton.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/anim/SkeletonQuad.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class SkeletonAnimation : public Component {
public:
    std::shared_ptr<const SkeletonData> skeletonDataAsset;
    // Skin shown after Initialize; empty or unknown (with a warning): the default skin.
    std::string initialSkinName;
    // Animation Initialize starts on track 0; empty: none.
    std::string animationName;
    bool loop = false;
    float timeScale = 1;

    // Builds the skeleton in its setup pose with empty tracks, from the fields above. Without
    // `overwrite` a component that is already initialised keeps its pose and state.
    void Initialize(bool overwrite);
    // Drops the skeleton and its state (valid() is false until the next Initialize).
    void ClearState();
    bool valid() const { return skeleton_ != nullptr; }

    // Only while valid().
    Skeleton& skeleton() { return *skeleton_; }
    AnimationState& state() { return *state_; }

    // Advances by `dt` seconds (× timeScale), applies the tracks and poses the quads: what Update
    // does with the frame's step.
    void Advance(float dt);
    // Poses the quads from the current tracks without advancing them.
    void Pose();

    // The posed pictures in draw order, their world positions taken through the object's
    // Transform as it is at this call.
    std::span<const SkeletonQuad> Quads();

    void Awake() override;
    void Update() override;

private:
    void BuildQuads();

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<SkeletonQuad> quads_;
};

}  // namespace engine
