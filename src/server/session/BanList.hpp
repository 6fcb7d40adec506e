#pragma once
// The banned user ids, read from a text file: one decimal id per line; blank lines and lines
// starting with '#' are skipped.
#include <cstdint>
#include <string>
#include <unordered_set>

namespace yut::server {

class BanList {
public:
    BanList() = default;

    // Throws std::runtime_error naming the file, the line and the offending text.
    static BanList Load(const std::string& path);

    void Add(int64_t userId) { banned_.insert(userId); }
    bool IsBanned(int64_t userId) const { return banned_.contains(userId); }
    std::size_t Size() const { return banned_.size(); }
    const std::unordered_set<int64_t>& Ids() const { return banned_; }

private:
    std::unordered_set<int64_t> banned_;
};

}  // namespace yut::server
