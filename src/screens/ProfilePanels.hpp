#pragma once
// The four player panels of the game screen by screen slot, one set per module
// (engine::Service<ProfilePanels>()): slot 2 is the user's own panel, slot 0 the partner's, slot 3
// the next seat's and slot 1 the previous one's. The game scene's status manager hands them over
// when the scene starts; the screens read them.
//
//   if (ProfileInfo* mine = engine::Service<yut::ProfilePanels>().At(2)) ...
#include <array>

#include "engine/core/Ref.hpp"

namespace yut {

class ProfileInfo;

struct ProfilePanels {
    static constexpr int kSlots = 4;
    std::array<engine::Ref<ProfileInfo>, kSlots> slots;

    // The panel in a slot; none for an empty slot or one outside 0-3.
    ProfileInfo* At(int slot) const {
        return slot >= 0 && slot < kSlots ? slots[static_cast<std::size_t>(slot)].get() : nullptr;
    }
};

}  // namespace yut
