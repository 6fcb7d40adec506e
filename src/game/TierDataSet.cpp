/*
 * Reads the tier icon list from table text and finds a tier's icon in it.
 */
#include "game/TierDataSet.hpp"

#include "engine/resources/Table.hpp"
#include "game/TablePictures.hpp"

YUT_STRUCT_DECLARE(yut::TierDataSet);
template <>
void engine::DescribeFields<yut::TierDataSet>(engine::FieldList<yut::TierDataSet>& fields) {
    yut::AddPictures(fields, "tierIconsEvent", &yut::TierDataSet::tierIconsEvent);
}

namespace yut {

const std::string* TierDataSet::IconOf(int tier) const {
    // Tier 0 would pass the size test, hence the first one. With three icons, tier 3 gives element
    // 2 and tier 4 nullptr.
    if (tier < 1 || static_cast<std::size_t>(tier) > tierIconsEvent.size()) return nullptr;
    return &tierIconsEvent[static_cast<std::size_t>(tier - 1)];
}

bool TierDataSet::Parse(const std::string& text, TierDataSet& out, std::string& error) {
    return engine::Table::ReadText(text, "tiers", out, error);
}

}  // namespace yut
