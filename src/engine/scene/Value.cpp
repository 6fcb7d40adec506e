/*
 * Implements the parts of Value that need more than a direct variant access. Whole numbers and
 * fractions are stored as separate kinds, yet reading and comparing treat them as one family of
 * numbers. Maps are plain member lists, so lookup is a linear scan and order is kept.
 */
#include "engine/scene/Value.hpp"

#include <limits>
#include <string>

#include <fmt/format.h>

namespace engine {

Value::Value(std::uint64_t i) {
    // Up to 9223372036854775807 the number stays whole; one more no longer fits the signed type
    // and becomes a double, which may round it.
    if (i <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        data_ = static_cast<std::int64_t>(i);
    } else {
        data_ = static_cast<double>(i);
    }
}

Value Value::FromFloat(float f) { return Value(std::stod(fmt::format("{}", f))); }

double Value::AsNumber() const {
    if (IsInteger()) return static_cast<double>(AsInteger());
    return std::get<double>(data_);
}

const Value* Value::Find(std::string_view key) const {
    if (!IsMap()) return nullptr;
    for (const auto& [name, value] : AsMap()) {
        if (name == key) return &value;
    }
    return nullptr;
}

void Value::Set(std::string key, Value value) {
    // Setting a member on anything but a map discards the old value, so a null can be filled
    // directly.
    if (!IsMap()) *this = Map();
    for (auto& member : AsMap()) {
        if (member.first == key) {
            member.second = std::move(value);
            return;
        }
    }
    AsMap().emplace_back(std::move(key), std::move(value));
}

std::string_view Value::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "true/false";
        case Kind::Integer: return "whole number";
        case Kind::Number: return "number";
        case Kind::String: return "text";
        case Kind::List: return "list";
        case Kind::Map: return "object";
    }
    return "value";
}

std::string Value::Describe() const {
    switch (kind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return AsBool() ? "true" : "false";
        case Kind::Integer: return std::to_string(AsInteger());
        case Kind::Number: return fmt::format("{}", AsNumber());
        case Kind::String: {
            constexpr std::size_t kShown = 40;
            const auto& s = AsString();
            // Text of exactly 40 bytes is shown whole; at 41 the first 40 are followed by "...".
            return s.size() <= kShown ? "\"" + s + "\"" : "\"" + s.substr(0, kShown) + "...\"";
        }
        case Kind::List: return fmt::format("a list of {}", AsList().size());
        case Kind::Map: return "an object";
    }
    return {};
}

bool operator==(const Value& a, const Value& b) {
    // Makes 1 equal 1.0, also inside lists and maps, whose elements are compared through this
    // operator. Maps with the same members in another order are unequal.
    if (a.IsNumber() && b.IsNumber() && a.kind() != b.kind()) return a.AsNumber() == b.AsNumber();
    return a.data_ == b.data_;
}

}  // namespace engine
