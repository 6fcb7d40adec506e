#pragma once
// A small JSON-shaped value: what scene files, templates and tables hold once read, and what the
// field declarations of components read from and write to. It keeps the heavy JSON library out of
// every component's translation unit; ValueJson converts at the edges (files, the inspector).
//
//   Value fields = Value::Map();
//   fields.Set("SoundEnable", Value(true));
//   if (const Value* v = fields.Find("SoundEnable"); v && v->IsBool()) ...
//
// Maps keep their members in insertion order, so a scene written back reads like the one loaded.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Value {
public:
    using List = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Members = std::vector<Member>;

    enum class Kind { Null, Bool, Integer, Number, String, List, Map };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : data_(i) {}
    Value(std::uint64_t i);
    Value(double d) : data_(d) {}
    Value(float f) : data_(static_cast<double>(f)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(List list) : data_(std::move(list)) {}

    // A float as the shortest decimal that reads back as the same float (0.1f is written 0.1).
    static Value FromFloat(float f);

    static Value Map() {
        Value v;
        v.data_ = Members{};
        return v;
    }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    // A whole number (written without a fraction or exponent in the file).
    bool IsInteger() const { return kind() == Kind::Integer; }
    // Any number, whole or not.
    bool IsNumber() const { return kind() == Kind::Integer || kind() == Kind::Number; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsList() const { return kind() == Kind::List; }
    bool IsMap() const { return kind() == Kind::Map; }

    bool AsBool() const { return std::get<bool>(data_); }
    std::int64_t AsInteger() const { return std::get<std::int64_t>(data_); }
    double AsNumber() const;
    const std::string& AsString() const { return std::get<std::string>(data_); }
    const List& AsList() const { return std::get<List>(data_); }
    List& AsList() { return std::get<List>(data_); }
    const Members& AsMap() const { return std::get<Members>(data_); }
    Members& AsMap() { return std::get<Members>(data_); }

    // Map access: the member with this key, or nullptr (also when this is not a map).
    const Value* Find(std::string_view key) const;
    // Adds or replaces a member, keeping the position of a replaced one.
    void Set(std::string key, Value value);
    // Appends to a list.
    void Push(Value value) { AsList().push_back(std::move(value)); }

    // "bool", "whole number", "text", ... for messages.
    static std::string_view KindName(Kind kind);
    std::string_view kindName() const { return KindName(kind()); }
    // A short rendering of the value for messages (long texts and containers are abbreviated).
    std::string Describe() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, List, Members> data_;
};

}  // namespace engine
