/*
 * Reads the tier icon list from its table text and looks up icons by tier.
 */
#include "game/TierDataSet.hpp"

#include "game/DataTableReader.hpp"

namespace yut {

const std::string* TierDataSet::IconOf(int tier) const {
    if (tier < 1 || static_cast<std::size_t>(tier) > tierIconsEvent.size()) return nullptr;
    return &tierIconsEvent[static_cast<std::size_t>(tier - 1)];
}

bool TierDataSet::Parse(const std::string& text, TierDataSet& out, std::string& error) {
    DataTableReader reader("tiers", text);
    // Filled apart from out, so a failed Finish leaves the caller's set as it was.
    TierDataSet set;
    set.tierIconsEvent = reader.Sprites(reader.root(), "tierIconsEvent");
    if (!reader.Finish(error)) return false;
    out = std::move(set);
    return true;
}

}  // namespace yut
