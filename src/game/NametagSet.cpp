/*
 * Reads the name-tag table into a local set through one reader, then finds plates by scanning that
 * list from the front.
 */
#include "game/NametagSet.hpp"

#include "game/DataTableReader.hpp"

namespace yut {

const NameTag* NametagSet::Find(int64_t code) const {
    for (const auto& tag : nametags) {
        if (tag.code == code) return &tag;
    }
    return nullptr;
}

bool NametagSet::Parse(const std::string& text, NametagSet& out, std::string& error) {
    DataTableReader reader("nametags", text);
    NametagSet set;
    reader.Each(reader.root(), "nametags", [&](const DataTableReader::Entry& e) {
        set.nametags.push_back({reader.Int64(e, "code"), reader.Sprite(e, "image")});
    });
    set.nametagDefault = reader.Sprite(reader.root(), "nametagDefault");
    // Reached before out is touched, so a failed parse leaves the caller's previous set as it was.
    if (!reader.Finish(error)) return false;
    out = std::move(set);
    return true;
}

}  // namespace yut
