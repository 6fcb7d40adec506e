#pragma once
// The name-tag plates, assets/tables/nametags.json: plates by code (a member's userNameTag) and
// the default plate.
#include <cstdint>
#include <string>
#include <vector>

namespace yut {

struct NameTag {
    int64_t code = 0;
    std::string image;  // sprite path; "" for none
};

struct NametagSet {
    std::vector<NameTag> nametags;
    std::string nametagDefault;

    // The first plate with the code, or nullptr.
    const NameTag* Find(int64_t code) const;

    static bool Parse(const std::string& text, NametagSet& out, std::string& error);
};

}  // namespace yut
