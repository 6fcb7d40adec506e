/*
 * Turns the badge table's JSON into three code-to-picture lists and two single pictures, and looks
 * a code up in whichever list the caller passes.
 */
#include "game/CollectionSet.hpp"

#include "game/DataTableReader.hpp"

namespace yut {

// The result points into the caller's vector, so it holds only while that vector lives unchanged.
const Collection* CollectionSet::Find(const std::vector<Collection>& range, int64_t code) {
    for (const auto& badge : range) {
        if (badge.code == code) return &badge;
    }
    return nullptr;
}

bool CollectionSet::Parse(const std::string& text, CollectionSet& out, std::string& error) {
    DataTableReader reader("collections", text);
    CollectionSet set;
    set.collectionDefault = reader.Sprite(reader.root(), "collectionDefault");
    set.collectionPatriot = reader.Sprite(reader.root(), "collectionPatriot");
    auto range = [&](const char* key, std::vector<Collection>& into) {
        reader.Each(reader.root(), key, [&](const DataTableReader::Entry& e) {
            into.push_back({reader.Int64(e, "code"), reader.Sprite(e, "image")});
        });
    };
    range("collections1", set.collections1);
    range("collections2", set.collections2);
    range("collections3", set.collections3);
    if (!reader.Finish(error)) return false;
    // Reached only without a fault, so a malformed table leaves out as it was.
    out = std::move(set);
    return true;
}

}  // namespace yut
