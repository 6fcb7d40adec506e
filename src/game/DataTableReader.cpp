/*
 * Reads typed fields out of a JSON table and remembers the first thing wrong with it. The
 * constructor parses the text, the getters take values from an Entry by key, and Finish tells at
 * the end whether to keep the result. Getters answer a fault with an empty or zero value instead
 * of stopping, so what was read means nothing until Finish returns true. Each hands its callback
 * entries that refer into the parsed document, so they must not outlive the reader.
 */
#include "game/DataTableReader.hpp"

#include <limits>

namespace yut {

namespace {
// Lives as long as the program because Entry keeps a reference to its value, not a copy.
const nlohmann::json kEmptyObject = nlohmann::json::object();
}

// The last argument of parse turns exceptions off, so bad text yields a discarded value, tested
// below. root_ refers to document_, which is why document_ must be declared before it.
DataTableReader::DataTableReader(std::string table, const std::string& text)
    : table_(std::move(table)), document_(nlohmann::json::parse(text, nullptr, false)), root_{document_, ""} {
    if (document_.is_discarded()) {
        fault_ = table_ + ": not JSON";
    } else if (!document_.is_object()) {
        fault_ = table_ + ": not a JSON object";
    }
}

// Key "code" in entry "frames[1]" gives "frames[1].code"; at the root, whose path is empty, it is
// just "code".
std::string DataTableReader::PathOf(const Entry& entry, std::string_view key) const {
    return entry.path.empty() ? std::string(key) : entry.path + "." + std::string(key);
}

// The first fault is the one reported; reading goes on harmlessly so that callers need no checks.
void DataTableReader::Fault(const Entry& entry, std::string_view key, const std::string& what,
                            const nlohmann::json* value) {
    if (!fault_.empty()) return;
    fault_ = table_ + ": " + PathOf(entry, key) + ": " + what;
    if (value != nullptr) fault_ += ", got " + value->dump();
}

const nlohmann::json* DataTableReader::Find(const Entry& entry, std::string_view key) {
    // Also covers a document that failed to parse: every lookup finds nothing, and the
    // constructor's fault stays the one reported.
    if (!entry.value.is_object()) return nullptr;
    const auto it = entry.value.find(key);
    return it == entry.value.end() || it->is_null() ? nullptr : &*it;
}

void DataTableReader::Each(const Entry& entry, std::string_view key, const std::function<void(const Entry&)>& each) {
    const auto* list = Find(entry, key);
    if (list == nullptr) return;
    if (!list->is_array()) return Fault(entry, key, "expected a list", list);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& item = (*list)[i];
        const std::string path = PathOf(entry, key) + "[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            Fault(entry, std::string(key) + "[" + std::to_string(i) + "]", "expected an object", &item);
            // The callback still runs for a bad element, so records keep their positions. Its
            // required fields then count as missing, but the fault above came first and is kept.
            each(Entry{kEmptyObject, path});
            continue;
        }
        each(Entry{item, path});
    }
}

std::string DataTableReader::Sprite(const Entry& entry, std::string_view key) {
    const auto* value = Find(entry, key);
    if (value == nullptr) return {};
    if (!value->is_string()) {
        Fault(entry, key, "expected a sprite path", value);
        return {};
    }
    return value->get<std::string>();
}

std::vector<std::string> DataTableReader::Sprites(const Entry& entry, std::string_view key) {
    std::vector<std::string> sprites;
    const auto* list = Find(entry, key);
    if (list == nullptr) return sprites;
    if (!list->is_array()) {
        Fault(entry, key, "expected a list of sprite paths", list);
        return sprites;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& item = (*list)[i];
        if (item.is_null()) {
            // A null still takes a slot, since callers pick pictures by index: ["a", null, "b"]
            // keeps "b" at 2.
            sprites.emplace_back();
        } else if (item.is_string()) {
            sprites.push_back(item.get<std::string>());
        } else {
            Fault(entry, std::string(key) + "[" + std::to_string(i) + "]", "expected a sprite path", &item);
            sprites.emplace_back();
        }
    }
    return sprites;
}

std::string DataTableReader::Text(const Entry& entry, std::string_view key) {
    const auto* value = Find(entry, key);
    if (value == nullptr) return {};
    if (!value->is_string()) {
        Fault(entry, key, "expected a text", value);
        return {};
    }
    return value->get<std::string>();
}

int64_t DataTableReader::Int64(const Entry& entry, std::string_view key) {
    const auto* value = Find(entry, key);
    if (value == nullptr) {
        Fault(entry, key, "missing", nullptr);
        return 0;
    }
    // The parser stores non-negative whole numbers as unsigned, so the upper bound is tested
    // before the cast: 9223372036854775808 is a fault, not a negative number.
    if (value->is_number_unsigned()) {
        const auto number = value->get<uint64_t>();
        if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(number);
        Fault(entry, key, "outside the 64-bit range", value);
        return 0;
    }
    if (!value->is_number_integer()) {
        Fault(entry, key, "expected a whole number", value);
        return 0;
    }
    return value->get<int64_t>();
}

int32_t DataTableReader::Int32(const Entry& entry, std::string_view key) {
    const auto* value = Find(entry, key);
    const int64_t number = Int64(entry, key);
    // After a fault Int64 returns 0, which passes this test. A good 2147483648 fails it and is
    // reported with its value.
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        Fault(entry, key, "outside the 32-bit range", value);
        return 0;
    }
    return static_cast<int32_t>(number);
}

bool DataTableReader::Finish(std::string& error) const {
    if (fault_.empty()) return true;
    error = fault_;
    return false;
}

}  // namespace yut
