/*
 * Describes the badge table's fields to the engine's table reader, which Parse runs over the JSON
 * text, and looks badges up by code. The three ranges share one record type, so a single Find
 * serves them all.
 */
#include "game/CollectionSet.hpp"

#include "engine/resources/Table.hpp"
#include "game/TablePictures.hpp"

YUT_STRUCT_DECLARE(yut::Collection);
template <>
void engine::DescribeFields<yut::Collection>(engine::FieldList<yut::Collection>& fields) {
    YUT_SCENE_ADD_FIELD(yut::Collection, code)
    fields.Required();
    yut::AddPicture(fields, "image", &yut::Collection::image);
}

YUT_STRUCT_DECLARE(yut::CollectionSet);
template <>
void engine::DescribeFields<yut::CollectionSet>(engine::FieldList<yut::CollectionSet>& fields) {
    yut::AddPicture(fields, "collectionDefault", &yut::CollectionSet::collectionDefault);
    YUT_SCENE_ADD_FIELD(yut::CollectionSet, collections1)
    YUT_SCENE_ADD_FIELD(yut::CollectionSet, collections2)
    YUT_SCENE_ADD_FIELD(yut::CollectionSet, collections3)
    yut::AddPicture(fields, "collectionPatriot", &yut::CollectionSet::collectionPatriot);
}

namespace yut {

// Scans in file order, so the first of two equal codes wins. The result points into `range` and is
// valid only while that vector lives unchanged.
const Collection* CollectionSet::Find(const std::vector<Collection>& range, int64_t code) {
    for (const auto& badge : range) {
        if (badge.code == code) return &badge;
    }
    return nullptr;
}

bool CollectionSet::Parse(const std::string& text, CollectionSet& out, std::string& error) {
    return engine::Table::ReadText(text, "collections", out, error);
}

}  // namespace yut
