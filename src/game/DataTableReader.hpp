#pragma once
// Reading the data tables of assets/tables (jobs' art, job skills, badges, name tags, frames, tier
// icons): JSON objects whose keys are the fields of the table's records. A fault names the field
// by its path in the table ("collections1[2].code: expected a whole number, got \"x\"").
//
//   DataTableReader reader("frames", text);
//   reader.Each(reader.root(), "frames", [&](const DataTableReader::Entry& e) {
//       set.frames.push_back({reader.Int32(e, "code"), reader.Sprite(e, "image")});
//   });
//   return reader.Finish(error);
//
// Sprite fields hold asset paths relative to assets/ ("sprites/frames/gold.svg"); a missing or
// null sprite is "no picture" (""). Keys the records do not have ("comment") are ignored.
// Included only by the tables' own .cpp files: it brings in nlohmann/json.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace yut {

class DataTableReader {
public:
    // An object of the table, with its path for messages ("" for the root, "datas[3]").
    struct Entry {
        const nlohmann::json& value;
        std::string path;
    };

    DataTableReader(std::string table, const std::string& text);
    DataTableReader(const DataTableReader&) = delete;
    DataTableReader& operator=(const DataTableReader&) = delete;

    const Entry& root() const { return root_; }

    // Calls `each` for every element of the list `key` of `entry` (a missing list has none).
    void Each(const Entry& entry, std::string_view key, const std::function<void(const Entry&)>& each);
    std::string Sprite(const Entry& entry, std::string_view key);
    std::vector<std::string> Sprites(const Entry& entry, std::string_view key);
    std::string Text(const Entry& entry, std::string_view key);
    int32_t Int32(const Entry& entry, std::string_view key);
    int64_t Int64(const Entry& entry, std::string_view key);

    // True when everything read was well formed; otherwise false with `error` naming the first
    // fault ("frames: frames[1].code: ...").
    bool Finish(std::string& error) const;

private:
    const nlohmann::json* Find(const Entry& entry, std::string_view key);
    void Fault(const Entry& entry, std::string_view key, const std::string& what, const nlohmann::json* value);
    std::string PathOf(const Entry& entry, std::string_view key) const;

    std::string table_;
    nlohmann::json document_;
    Entry root_;
    std::string fault_;
};

}  // namespace yut
