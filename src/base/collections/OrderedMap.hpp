#pragma once
// A small dictionary that keeps its pairs in insertion order: the order in which a payload's pairs
// arrived is the order they are written back and dumped in. Small maps are searched in place; a large
// one gets a hash index, so filling a dictionary of many pairs stays linear in its size.
//
//   Kestrane::Common::OrderedMap<int32_t, int32_t> skins;
//   skins.TryAdd(3, 30);      // true: added
//   skins.TryAdd(3, 99);      // false: the first value for a key stays
//   for (const auto& [key, value] : skins) { ... }   // 3 -> 30
#include <cstddef>
#include <functional>
#include <initializer_list>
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
        if (FindPosition(key) != npos) {
            return false;
        }
        Append(std::move(key), std::move(value));
        return true;
    }

    // The value of key, added with a default value at the end when absent.
    V& operator[](const K& key) {
        std::size_t position = FindPosition(key);
        if (position == npos) {
            position = entries.size();
            Append(key, V{});
        }
        return entries[position].second;
    }

    const V& at(const K& key) const {
        const std::size_t position = FindPosition(key);
        if (position == npos) {
            throw std::out_of_range("OrderedMap::at: no such key");
        }
        return entries[position].second;
    }
    V& at(const K& key) { return const_cast<V&>(std::as_const(*this).at(key)); }

    const V* Find(const K& key) const {
        const std::size_t position = FindPosition(key);
        return position == npos ? nullptr : &entries[position].second;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    bool contains(const K& key) const { return FindPosition(key) != npos; }

    // Removes key if present, keeping the order of the others.
    bool Remove(const K& key) {
        const std::size_t position = FindPosition(key);
        if (position == npos) {
            return false;
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
        RebuildIndex();
        return true;
    }

    void clear() {
        entries.clear();
        index.clear();
    }
    void reserve(std::size_t count) { entries.reserve(count); }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }

    // Equal when both hold the same pairs in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries == b.entries; }

private:
    // Small dictionaries (the usual case) are searched linearly; past this size a hash index keeps
    // filling a large one linear in its size.
    static constexpr std::size_t IndexThreshold = 16;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t FindPosition(const K& key) const {
        if (entries.size() <= IndexThreshold) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].first == key) {
                    return i;
                }
            }
            return npos;
        }
        auto found = index.find(key);
        return found == index.end() ? npos : found->second;
    }

    void Append(K key, V value) {
        entries.emplace_back(std::move(key), std::move(value));
        if (entries.size() > IndexThreshold) {
            if (index.empty()) {
                RebuildIndex();
            } else {
                index.emplace(entries.back().first, entries.size() - 1);
            }
        }
    }

    void RebuildIndex() {
        index.clear();
        if (entries.size() > IndexThreshold) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                index.emplace(entries[i].first, i);
            }
        }
    }

    std::vector<value_type> entries;
    std::unordered_map<K, std::size_t> index;  // filled only past IndexThreshold entries
};

}  // namespace Kestrane::Common
