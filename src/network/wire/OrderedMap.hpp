#pragma once
// A small dictionary that keeps its pairs in insertion order: the order in which a payload's pairs
// arrived is the order they are written back and dumped in. Lookups go through a hash index, so a
// dictionary of many pairs costs no more to fill than an unordered one.
//
//   Kestrane::Common::OrderedMap<int32_t, int32_t> skins;
//   skins.TryAdd(3, 30);      // true: added
//   skins.TryAdd(3, 99);      // false: the first value for a key stays
//   for (const auto& [key, value] : skins) { ... }   // 3 -> 30
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kestrane::Common {

template <class K, class V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = typename std::vector<value_type>::iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> pairs) {
        for (const auto& pair : pairs) {
            TryAdd(pair.first, pair.second);
        }
    }

    // Adds the pair unless the key is already present; returns whether it was added.
    bool TryAdd(K key, V value) {
        auto [slot, added] = index.try_emplace(key, entries.size());
        if (!added) {
            return false;
        }
        entries.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // The value of key, added with a default value at the end when absent.
    V& operator[](const K& key) {
        auto [slot, added] = index.try_emplace(key, entries.size());
        if (added) {
            entries.emplace_back(key, V{});
        }
        return entries[slot->second].second;
    }

    const V& at(const K& key) const {
        auto found = index.find(key);
        if (found == index.end()) {
            throw std::out_of_range("OrderedMap::at: no such key");
        }
        return entries[found->second].second;
    }
    V& at(const K& key) { return const_cast<V&>(std::as_const(*this).at(key)); }

    const V* Find(const K& key) const {
        auto found = index.find(key);
        return found == index.end() ? nullptr : &entries[found->second].second;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    bool contains(const K& key) const { return index.contains(key); }

    // Removes key if present, keeping the order of the others.
    bool Remove(const K& key) {
        auto found = index.find(key);
        if (found == index.end()) {
            return false;
        }
        const std::size_t position = found->second;
        index.erase(found);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t i = position; i < entries.size(); ++i) {
            index[entries[i].first] = i;
        }
        return true;
    }

    void clear() {
        entries.clear();
        index.clear();
    }
    void reserve(std::size_t count) {
        entries.reserve(count);
        index.reserve(count);
    }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }

    // Equal when both hold the same pairs in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries == b.entries; }

private:
    std::vector<value_type> entries;
    std::unordered_map<K, std::size_t> index;
};

}  // namespace Kestrane::Common
