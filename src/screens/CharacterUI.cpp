/*
 * Fills the two images from the picture tables found among the current services; without those
 * tables it logs an error and touches neither image.
 */
#include "screens/CharacterUI.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Image.hpp"
#include "screens/IWidgetArt.hpp"

namespace yut {

void CharacterUI::SetData(const NewYear2020UnitData& unit) {
    const auto* art = engine::CurrentServices().Find<IWidgetArt>();
    if (art == nullptr) {
        engine::Log::Error("CharacterUI: no data tables for unit {}", UnitKey(unit));
        return;
    }
    // The two images are handled independently: either may be unset, and a missing thumbnail does
    // not stop the tier icon from being replaced.
    if (characterImage) {
        if (auto thumb = art->JobThumbnail(unit.jobCode, unit.playerIndex)) {
            characterImage->sprite = std::move(thumb);
        } else {
            // The old sprite stays, so a reused row can still show the previous unit here.
            engine::Log::Warning("CharacterUI: job {} has no thumbnail for seat {} (unit {})", unit.jobCode,
                                 unit.playerIndex, UnitKey(unit));
        }
    }
    if (tierImage) {
        if (auto icon = art->TierIcon(unit.tier)) {
            tierImage->sprite = std::move(icon);
        } else {
            engine::Log::Warning("CharacterUI: tier {} has no icon (unit {})", unit.tier, UnitKey(unit));
        }
    }
}

}  // namespace yut
