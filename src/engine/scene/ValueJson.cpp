/*
 * Converts Values to JSON text and back, and to and from the JSON library's ordered type. Reading
 * goes through the library: ParseJson parses the text to a Json tree, which FromJson turns into
 * Values recursively. Writing text builds no such tree: WriteJson starts Write at depth 0, which
 * recurses through lists and maps, appends to one shared string and leaves plain values to
 * WriteScalar. ToJson is the separate path for callers that want a tree. Both ways out turn
 * infinities and NaN into null.
 */
#include "engine/scene/ValueJson.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A list of 8 plain values still fits one line; with 9, or with one nested list or map, each item
// gets its own.
constexpr std::size_t kInlineListLength = 8;

bool IsScalar(const Value& v) { return !v.IsList() && !v.IsMap(); }

void WriteScalar(const Value& v, std::string& out) {
    switch (v.kind()) {
        case Value::Kind::Null: out += "null"; break;
        case Value::Kind::Bool: out += v.AsBool() ? "true" : "false"; break;
        case Value::Kind::Integer: out += std::to_string(v.AsInteger()); break;
        case Value::Kind::Number:
            // Whole numbers under 1e15 fit an int64 and are exact in a double, so the cast loses
            // nothing. The text then has no decimal point, so 1280.0 reads back as an integer; 0.5
            // goes to the library instead.
            if (const double d = v.AsNumber(); std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15) {
                out += std::to_string(static_cast<std::int64_t>(d));  // 1280, not 1280.0
            } else if (std::isfinite(d)) {
                out += Json(d).dump();
            } else {
                out += "null";
            }
            break;
        case Value::Kind::String: out += Json(v.AsString()).dump(); break;
        default: break;
    }
}

// Appends v where the output stands: the caller has already written the indent or the key. At
// depth 1, items are indented 4 spaces and the closing bracket 2.
void Write(const Value& v, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (v.IsList()) {
        const auto& list = v.AsList();
        if (list.empty()) {
            out += "[]";
            return;
        }
        const bool inlined = list.size() <= kInlineListLength && std::all_of(list.begin(), list.end(), IsScalar);
        out += inlined ? "[" : "[\n";
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!inlined) out += indent;
            Write(list[i], depth + 1, out);
            if (i + 1 < list.size()) out += inlined ? ", " : ",\n";
        }
        out += inlined ? "]" : "\n" + closing + "]";
    } else if (v.IsMap()) {
        const auto& members = v.AsMap();
        if (members.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (std::size_t i = 0; i < members.size(); ++i) {
            out += indent;
            out += Json(members[i].first).dump();
            out += ": ";
            Write(members[i].second, depth + 1, out);
            out += i + 1 < members.size() ? ",\n" : "\n";
        }
        out += closing + "}";
    } else {
        WriteScalar(v, out);
    }
}

std::string Position(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

}  // namespace

std::optional<Value> ParseJson(std::string_view text, std::string* error) {
    try {
        // The parse_error handler has to come first, since that type derives from Json::exception
        // and carries the byte position.
        return FromJson(Json::parse(text.begin(), text.end()));
    } catch (const Json::parse_error& e) {
        if (error) {
            // The library's message repeats the position in bytes; keep its reason only.
            std::string what = e.what();
            if (const auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
            *error = Position(text, e.byte) + ": " + what;
        }
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

std::string WriteJson(const Value& value) {
    std::string out;
    Write(value, 0, out);
    out += '\n';
    return out;
}

Json ToJson(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Bool: return v.AsBool();
        case Value::Kind::Integer: return v.AsInteger();
        case Value::Kind::Number: return std::isfinite(v.AsNumber()) ? Json(v.AsNumber()) : Json(nullptr);
        case Value::Kind::String: return v.AsString();
        case Value::Kind::List: {
            Json list = Json::array();
            for (const auto& item : v.AsList()) list.push_back(ToJson(item));
            return list;
        }
        case Value::Kind::Map: {
            Json map = Json::object();
            // A repeated key keeps its first place and takes the last value, whereas Write prints
            // both members.
            for (const auto& [key, item] : v.AsMap()) map[key] = ToJson(item);
            return map;
        }
    }
    return nullptr;
}

Value FromJson(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null: return Value();
        case Json::value_t::boolean: return Value(json.get<bool>());
        case Json::value_t::number_integer: return Value(json.get<std::int64_t>());
        // The parser reports integers without a minus sign as unsigned, so 5 comes through here
        // and -5 through the case above.
        case Json::value_t::number_unsigned: return Value(json.get<std::uint64_t>());
        case Json::value_t::number_float: return Value(json.get<double>());
        case Json::value_t::string: return Value(json.get<std::string>());
        case Json::value_t::array: {
            Value::List list;
            list.reserve(json.size());
            for (const auto& item : json) list.push_back(FromJson(item));
            return Value(std::move(list));
        }
        case Json::value_t::object: {
            Value map = Value::Map();
            for (auto it = json.begin(); it != json.end(); ++it)
                map.AsMap().emplace_back(it.key(), FromJson(it.value()));
            return map;
        }
        default: return Value();
    }
}

}  // namespace engine
