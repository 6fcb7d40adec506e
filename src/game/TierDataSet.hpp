#pragma once
// The tier icons, assets/tables/tiers.json: element tier - 1 is the icon of a unit of that tier
// (tiers are 1-based).
#include <string>
#include <vector>

namespace yut {

struct TierDataSet {
    std::vector<std::string> tierIconsEvent;  // sprite paths

    // The icon of a tier, or nullptr for a tier without one.
    const std::string* IconOf(int tier) const;

    static bool Parse(const std::string& text, TierDataSet& out, std::string& error);
};

}  // namespace yut
