#pragma once
// The assets one runtime has loaded (a service of it), by kind and file, with the path each was
// first asked for. Resources:: reads it; code rarely needs it directly.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

class ResourceCache {
public:
    std::shared_ptr<const void> Find(std::type_index type, const std::string& file) const;
    void Add(std::type_index type, const std::string& file, const std::string& request,
             std::shared_ptr<const void> asset);
    // "" when the asset is not in this cache.
    std::string PathOf(const void* asset) const;
    void Clear();
    std::size_t size() const { return assets_.size(); }

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets_;
    std::map<const void*, std::string> paths_;
};

}  // namespace engine
