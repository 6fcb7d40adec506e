/*
 * Stores loaded assets by kind and file, and beside them the request path by asset address. Clear
 * empties both maps together, since a path left behind could match a new object that reuses a
 * freed address.
 */
#include "engine/resources/ResourceCache.hpp"

namespace engine {

std::shared_ptr<const void> ResourceCache::Find(std::type_index type, const std::string& file) const {
    const auto it = assets_.find({type, file});
    return it == assets_.end() ? nullptr : it->second;
}

void ResourceCache::Add(std::type_index type, const std::string& file, const std::string& request,
                        std::shared_ptr<const void> asset) {
    // emplace keeps the path of the first request. It must run before the move below, which
    // empties `asset`.
    paths_.emplace(asset.get(), request);
    assets_[{type, file}] = std::move(asset);
}

std::string ResourceCache::PathOf(const void* asset) const {
    const auto it = paths_.find(asset);
    return it == paths_.end() ? std::string() : it->second;
}

void ResourceCache::Clear() {
    assets_.clear();
    paths_.clear();
}

}  // namespace engine
