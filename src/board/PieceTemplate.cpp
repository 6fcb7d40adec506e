/*
 * Assembles a piece on an empty object: components first, then the marker and slot children, and
 * last the references that CharacterPlayer needs to reach them. Build takes each slot's place from
 * SlotPosition and stores the slots in index order, which CarryUnit relies on when it uses the
 * passenger count as an index.
 */
#include "board/PieceTemplate.hpp"

#include <string>

#include "board/CharacterPlayer.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Billboard.hpp"
#include "engine/render/SkeletonRenderer.hpp"

namespace yut {

// Slot 0 lies at (0.45, 0.55, 0.05), slot 1 at (0.80, 0.85, 0.10) and the last, slot 7, at (2.90,
// 2.65, 0.40).
glm::vec3 PieceTemplate::SlotPosition(int slot) {
    // The skeletons face left (−x) at rest: "behind" is +x.
    return {0.45f + 0.35f * static_cast<float>(slot), 0.55f + 0.3f * static_cast<float>(slot),
            0.05f * static_cast<float>(slot + 1)};
}

void PieceTemplate::Build(engine::Object& piece) {
    engine::Runtime& runtime = piece.runtime();
    piece.name = "Character";

    auto* skeleton = piece.AddComponent<engine::SkeletonAnimation>();
    piece.AddComponent<engine::SkeletonRenderer>()->sortingOrder = 6;  // over the board and its highlights
    piece.AddComponent<engine::Billboard>();                           // stands facing the camera
    auto* box = piece.AddComponent<engine::BoxCollider>();
    box->size = {1.3f, 1.9f, 0.6f};
    // Half the height of 1.9, so the box stands on the piece's origin and reaches up from there.
    box->center = {0.0f, 0.95f, 0.0f};
    box->isTrigger = true;  // a tap target; the thrown sticks pass through
    box->SetEnabled(false);

    engine::Object& selectUI = runtime.CreateObject("SelectUI", &piece);
    selectUI.transform().SetLocalPosition({0.0f, 2.3f, 0.0f});
    selectUI.SetActive(false);
    engine::Object& cancelable = runtime.CreateObject("Cancelable", &piece);
    cancelable.transform().SetLocalPosition({0.6f, 2.0f, 0.0f});
    cancelable.SetActive(false);

    // The fields are filled in below, after the component has been added, so nothing that runs
    // during AddComponent may rely on them.
    auto* player = piece.AddComponent<CharacterPlayer>();
    engine::Object& slots = runtime.CreateObject("Slots", &piece);
    for (int i = 0; i < kCarrySlots; ++i) {
        engine::Object& slot = runtime.CreateObject("Slot" + std::to_string(i), &slots);
        slot.transform().SetLocalPosition(SlotPosition(i));
        player->groupingSlots.push_back(&slot);
    }
    player->skeletonAnimation = skeleton;
    player->collider = box;
    player->selectUI = &selectUI;
    player->cancelable = &cancelable;
    player->moveSound = engine::AudioClip::Named("piece_move");
    player->frogSound = engine::AudioClip::Named("piece_frog");
    player->killSound = engine::AudioClip::Named("piece_kill");
    player->carrySound = engine::AudioClip::Named("piece_carry");
}

}  // namespace yut
