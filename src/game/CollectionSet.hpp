#pragma once
// The collection badges, assets/tables/collections.json: three ranges of badges by code (a
// member's userCollection, userCollection2 and userCollection3), a default badge and the patriot
// badge shown for the code 4096 in Japanese.
//
//   const auto& set = *DataManager::Instance()->collectionSet;
//   const Collection* badge = CollectionSet::Find(set.collections1, member.userCollection);
#include <cstdint>
#include <string>
#include <vector>

namespace yut {

struct Collection {
    int64_t code = 0;
    std::string image;  // sprite path; "" for none
};

struct CollectionSet {
    std::string collectionDefault;
    std::vector<Collection> collections1;
    std::vector<Collection> collections2;
    std::vector<Collection> collections3;
    std::string collectionPatriot;

    // The first badge of the range with the code, or nullptr.
    static const Collection* Find(const std::vector<Collection>& range, int64_t code);

    static bool Parse(const std::string& text, CollectionSet& out, std::string& error);
};

}  // namespace yut
