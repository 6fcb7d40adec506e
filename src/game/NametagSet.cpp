/*
 * Describes the name-tag table to the table reader, which Parse uses to fill the set that Find
 * searches.
 */
#include "game/NametagSet.hpp"

#include "engine/resources/Table.hpp"
#include "game/TablePictures.hpp"

YUT_STRUCT_DECLARE(yut::NameTag);
template <>
void engine::DescribeFields<yut::NameTag>(engine::FieldList<yut::NameTag>& fields) {
    // The Required() below applies to this field, so nothing may come between them.
    YUT_SCENE_ADD_FIELD(yut::NameTag, code)
    fields.Required();
    yut::AddPicture(fields, "image", &yut::NameTag::image);
}

YUT_STRUCT_DECLARE(yut::NametagSet);
template <>
void engine::DescribeFields<yut::NametagSet>(engine::FieldList<yut::NametagSet>& fields) {
    YUT_SCENE_ADD_FIELD(yut::NametagSet, nametags)
    yut::AddPicture(fields, "nametagDefault", &yut::NametagSet::nametagDefault);
}

namespace yut {

const NameTag* NametagSet::Find(int64_t code) const {
    // Codes are not positions, so the list is searched in table order; an unknown code gives
    // nullptr, not nametagDefault.
    for (const auto& tag : nametags) {
        if (tag.code == code) return &tag;
    }
    return nullptr;
}

bool NametagSet::Parse(const std::string& text, NametagSet& out, std::string& error) {
    return engine::Table::ReadText(text, "nametags", out, error);
}

}  // namespace yut
