#pragma once
// How each kind of editor field is read from a scene file and written back. A field's C++ type
// picks its codec; the file side is a Value:
//
//   bool, integers, float, double    true/false, numbers (integers must be whole and in range)
//   std::string                      text
//   glm::vec2, vec3                  [x, y(, z)]
//   glm::vec4                        [r, g, b, a], or a colour "#RRGGBB" / "#RRGGBBAA"
//   glm::quat                        Euler angles in degrees [x, y, z]
//   Rect                             [x, y, width, height]
//   enums with YUT_ENUM_NAMES        the value's name ("ar")
//   std::vector<T>, std::array<T,N>  lists; std::optional<T>: null or the value
//   std::shared_ptr<const A>         an asset by path ("sprites/board"), loaded through Resources
//   Object*, Ref<Object>, Transform*, RectTransform*, C*, Ref<C> for a component type C
//                                    a reference by object path within the same file
//                                    ("Board/Places/40"), or {"ref": path, "component": "Place"}
//                                    to pick a component by its registered type name
//   structs with YUT_STRUCT_DECLARE  objects of their fields (see FieldList.hpp)
//
// A value of the wrong kind is reported as a problem and leaves the field as it was; references
// are resolved once the whole file is built, and one naming nothing leaves the field empty.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/EnumNames.hpp"
#include "engine/scene/Value.hpp"

namespace engine {

struct ObjectReference {
    std::string path;
    std::string component;  // a registered component type name, or "" for the first that fits
};

// What reading a field needs from the loader.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // A problem with the field being read; the reader adds where it is.
    virtual void Problem(std::string message) = 0;
    // Names the part of the field being read ("[2]", ".name"), for problems.
    virtual void PushPath(std::string part) = 0;
    virtual void PopPath() = 0;
    // Resolves a reference once every object of the file exists: `assign` receives the object the
    // path names and returns "" or why that object does not fit the field.
    using Assign = std::function<std::string(Object& target, const std::string& component)>;
    virtual void Defer(ObjectReference reference, Assign assign) = 0;
};

// What writing a field needs from the writer.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    // How a referenced object is named: its path, or null when it lies outside what is written.
    virtual Value PathOf(const Object& object) = 0;
};

class FieldScope {
public:
    FieldScope(FieldReader& reader, std::string part) : reader_(reader) { reader_.PushPath(std::move(part)); }
    ~FieldScope() { reader_.PopPath(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    FieldReader& reader_;
};

inline void ReportExpected(FieldReader& reader, std::string_view expected, const Value& got) {
    reader.Problem(fmt::format("expected {}, got {}", expected, got.Describe()));
}

// The registered type name of a component ("SoundManager"), or its class name when unregistered.
std::string ComponentTypeName(const Component& component);

// Parses "#RRGGBB" or "#RRGGBBAA" into 0..1 components.
std::optional<glm::vec4> ParseHexColour(std::string_view text);
// Euler degrees of a rotation as an editor shows them, rounded to 1e-4 degrees.
glm::vec3 EditorEulerDegrees(const glm::quat& rotation);

template <class T, class Enable = void>
struct FieldCodec;  // no codec for this type: it cannot be an editor field

template <class T>
concept FieldType = requires {
    FieldCodec<T>::Kind();
};

template <>
struct FieldCodec<bool> {
    static std::string Kind() { return "true/false"; }
    static void Read(bool& field, const Value& value, FieldReader& reader) {
        if (value.IsBool()) {
            field = value.AsBool();
        } else {
            ReportExpected(reader, Kind(), value);
        }
    }
    static Value Write(const bool& field, FieldWriter&) { return Value(field); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Kind() { return "whole number"; }
    static void Read(T& field, const Value& value, FieldReader& reader) {
        if (value.IsInteger()) {
            const std::int64_t v = value.AsInteger();
            const bool fits = std::is_signed_v<T>
                                  ? v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                        v <= static_cast<std::int64_t>(std::numeric_limits<T>::max())
                                  : v >= 0 && static_cast<std::uint64_t>(v) <=
                                                  static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            if (fits) {
                field = static_cast<T>(v);
            } else {
                reader.Problem(fmt::format("{} is out of range ({} to {})", v, +std::numeric_limits<T>::min(),
                                           +std::numeric_limits<T>::max()));
            }
        } else {
            ReportExpected(reader, Kind(), value);
        }
    }
    static Value Write(const T& field, FieldWriter&) {
        if constexpr (std::is_signed_v<T>) {
            return Value(static_cast<std::int64_t>(field));
        } else {
            return Value(static_cast<std::uint64_t>(field));
        }
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Kind() { return "number"; }
    static void Read(T& field, const Value& value, FieldReader& reader) {
        if (value.IsNumber()) {
            field = static_cast<T>(value.AsNumber());
        } else {
            ReportExpected(reader, Kind(), value);
        }
    }
    static Value Write(const T& field, FieldWriter&) {
        if constexpr (std::is_same_v<T, float>) {
            return Value::FromFloat(field);
        } else {
            return Value(static_cast<double>(field));
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string Kind() { return "text"; }
    static void Read(std::string& field, const Value& value, FieldReader& reader) {
        if (value.IsString()) {
            field = value.AsString();
        } else {
            ReportExpected(reader, Kind(), value);
        }
    }
    static Value Write(const std::string& field, FieldWriter&) { return Value(field); }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string Kind() {
        return N == 4 ? "a colour \"#RRGGBBAA\" or [r, g, b, a]" : fmt::format("a list of {} numbers", N);
    }
    static void Read(V& field, const Value& value, FieldReader& reader) {
        if constexpr (N == 4) {
            if (value.IsString()) {
                if (auto colour = ParseHexColour(value.AsString())) {
                    field = *colour;
                } else {
                    ReportExpected(reader, Kind(), value);
                }
                return;
            }
        }
        if (!value.IsList() || value.AsList().size() != N) return ReportExpected(reader, Kind(), value);
        V read{};
        for (int i = 0; i < N; ++i) {
            const Value& item = value.AsList()[static_cast<std::size_t>(i)];
            if (!item.IsNumber()) return ReportExpected(reader, Kind(), value);
            read[i] = static_cast<float>(item.AsNumber());
        }
        field = read;
    }
    static Value Write(const V& field, FieldWriter&) {
        Value::List list;
        for (int i = 0; i < N; ++i) list.push_back(Value::FromFloat(field[i]));
        return Value(std::move(list));
    }
};

template <>
struct FieldCodec<Rect> {
    static std::string Kind() { return "a rectangle [x, y, width, height]"; }
    static void Read(Rect& field, const Value& value, FieldReader& reader) {
        glm::vec4 v{field.x, field.y, field.width, field.height};
        if (!value.IsList() || value.AsList().size() != 4) return ReportExpected(reader, Kind(), value);
        for (std::size_t i = 0; i < 4; ++i) {
            if (!value.AsList()[i].IsNumber()) return ReportExpected(reader, Kind(), value);
            v[static_cast<int>(i)] = static_cast<float>(value.AsList()[i].AsNumber());
        }
        field = {v.x, v.y, v.z, v.w};
    }
    static Value Write(const Rect& field, FieldWriter&) {
        return Value(Value::List{Value::FromFloat(field.x), Value::FromFloat(field.y), Value::FromFloat(field.width),
                                 Value::FromFloat(field.height)});
    }
};

template <>
struct FieldCodec<glm::quat> {
    static std::string Kind() { return "a rotation in Euler degrees [x, y, z]"; }
    static void Read(glm::quat& field, const Value& value, FieldReader& reader) {
        glm::vec3 degrees{0.0f};
        bool ok = value.IsList() && value.AsList().size() == 3;
        for (std::size_t i = 0; ok && i < 3; ++i) {
            ok = value.AsList()[i].IsNumber();
            if (ok) degrees[static_cast<int>(i)] = static_cast<float>(value.AsList()[i].AsNumber());
        }
        if (ok) {
            field = glm::quat(glm::radians(degrees));
        } else {
            ReportExpected(reader, Kind(), value);
        }
    }
    static Value Write(const glm::quat& field, FieldWriter& writer) {
        return FieldCodec<glm::vec3>::Write(EditorEulerDegrees(field), writer);
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<NamedEnum<E>>> {
    static std::string Kind() {
        std::string names;
        for (const auto& [name, v] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(name);
        return "one of " + names;
    }
    static void Read(E& field, const Value& value, FieldReader& reader) {
        if (value.IsString()) {
            if (auto e = EnumFromName<E>(value.AsString())) {
                field = *e;
                return;
            }
        }
        ReportExpected(reader, Kind(), value);
    }
    static Value Write(const E& field, FieldWriter&) {
        const auto name = EnumName(field);
        if (name.empty()) return Value(static_cast<std::int64_t>(field));
        return Value(name);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Kind() { return "a list of " + FieldCodec<T>::Kind(); }
    static void Read(std::vector<T>& field, const Value& value, FieldReader& reader) {
        if (!value.IsList()) return ReportExpected(reader, "a list", value);
        const auto& list = value.AsList();
        field.clear();
        field.resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldScope scope(reader, fmt::format("[{}]", i));
            if constexpr (std::is_same_v<T, bool>) {
                bool item = false;
                FieldCodec<bool>::Read(item, list[i], reader);
                field[i] = item;
            } else {
                // In place: a deferred reference assigns into its element later.
                FieldCodec<T>::Read(field[i], list[i], reader);
            }
        }
    }
    static Value Write(const std::vector<T>& field, FieldWriter& writer) {
        Value::List list;
        list.reserve(field.size());
        for (std::size_t i = 0; i < field.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                list.emplace_back(static_cast<bool>(field[i]));
            } else {
                list.push_back(FieldCodec<T>::Write(field[i], writer));
            }
        }
        return Value(std::move(list));
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static std::string Kind() { return fmt::format("a list of {} × {}", N, FieldCodec<T>::Kind()); }
    static void Read(std::array<T, N>& field, const Value& value, FieldReader& reader) {
        if (!value.IsList()) return ReportExpected(reader, "a list", value);
        const auto& list = value.AsList();
        if (list.size() != N) reader.Problem(fmt::format("expected {} items, got {}", N, list.size()));
        for (std::size_t i = 0; i < N && i < list.size(); ++i) {
            FieldScope scope(reader, fmt::format("[{}]", i));
            FieldCodec<T>::Read(field[i], list[i], reader);
        }
    }
    static Value Write(const std::array<T, N>& field, FieldWriter& writer) {
        Value::List list;
        for (const auto& item : field) list.push_back(FieldCodec<T>::Write(item, writer));
        return Value(std::move(list));
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static std::string Kind() { return FieldCodec<T>::Kind() + " or null"; }
    static void Read(std::optional<T>& field, const Value& value, FieldReader& reader) {
        if (value.IsNull()) {
            field.reset();
            return;
        }
        if (!field) field.emplace();
        FieldCodec<T>::Read(*field, value, reader);
    }
    static Value Write(const std::optional<T>& field, FieldWriter& writer) {
        return field ? FieldCodec<T>::Write(*field, writer) : Value();
    }
};

// Settings that another thread reads (a socket's debug switch).
template <class T>
struct FieldCodec<std::atomic<T>> {
    static std::string Kind() { return FieldCodec<T>::Kind(); }
    static void Read(std::atomic<T>& field, const Value& value, FieldReader& reader) {
        T v = field.load();
        FieldCodec<T>::Read(v, value, reader);
        field.store(v);
    }
    static Value Write(const std::atomic<T>& field, FieldWriter& writer) {
        const T v = field.load();
        return FieldCodec<T>::Write(v, writer);
    }
};

// Assets by path.
template <class A>
struct FieldCodec<std::shared_ptr<const A>> {
    static std::string Kind() { return Resources::KindName<A>() + " (an asset path)"; }
    static void Read(std::shared_ptr<const A>& field, const Value& value, FieldReader& reader) {
        if (value.IsNull() || (value.IsString() && value.AsString().empty())) {
            field.reset();
            return;
        }
        if (!value.IsString()) return ReportExpected(reader, Kind(), value);
        std::string error;
        field = Resources::TryLoad<A>(value.AsString(), error);
        if (!field) reader.Problem(error);
    }
    static Value Write(const std::shared_ptr<const A>& field, FieldWriter&) {
        if (!field) return Value();
        const std::string path = Resources::PathOf(field.get());
        return path.empty() ? Value() : Value(path);
    }
};

// ---- references ---------------------------------------------------------------------------------

template <class T>
inline constexpr bool kReferenceTarget = std::is_same_v<T, Object> || std::is_same_v<T, Transform> ||
                                         std::is_same_v<T, RectTransform> || std::is_base_of_v<Component, T>;

template <class T>
struct ReferenceTarget {
    static std::string Kind() {
        if constexpr (std::is_same_v<T, Object>) {
            return "a reference to an object";
        } else if constexpr (std::is_same_v<T, Transform>) {
            return "a reference to an object's transform";
        } else if constexpr (std::is_same_v<T, RectTransform>) {
            return "a reference to a UI object's rectangle";
        } else {
            return "a reference to a component";
        }
    }
    static T* Pick(Object& object, const std::string& component, std::string& why) {
        if constexpr (std::is_same_v<T, Object>) {
            return &object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &object.transform();
        } else if constexpr (std::is_same_v<T, RectTransform>) {
            if (auto* rect = object.rectTransform()) return rect;
            why = "the object is not a UI object (it has no \"rect\")";
            return nullptr;
        } else {
            for (const auto& c : object.components()) {
                if (c->IsDestroyed()) continue;
                auto* t = dynamic_cast<T*>(c.get());
                if (t && (component.empty() || ComponentTypeName(*c) == component)) return t;
            }
            why = component.empty() ? "the object has no component of the field's type"
                                    : "the object has no " + component + " component of the field's type";
            return nullptr;
        }
    }
    static Value Write(const T* target, FieldWriter& writer) {
        if (!target) return Value();
        if constexpr (std::is_same_v<T, Object>) {
            return writer.PathOf(*target);
        } else if constexpr (std::is_same_v<T, Transform> || std::is_same_v<T, RectTransform>) {
            return writer.PathOf(target->gameObject());
        } else {
            Object& object = target->gameObject();
            Value path = writer.PathOf(object);
            if (path.IsNull()) return path;
            // The plain path picks the first component that fits; name the type only when needed.
            std::string none;
            if (Pick(object, "", none) == target) return path;
            Value reference = Value::Map();
            reference.Set("ref", std::move(path));
            reference.Set("component", ComponentTypeName(*target));
            return reference;
        }
    }
};

// Reads a reference's value: a path, {"ref": path, "component": type}, or null / "" for none.
std::optional<ObjectReference> ReadReference(const Value& value, FieldReader& reader, std::string_view kind);

template <class T>
struct FieldCodec<T*, std::enable_if_t<kReferenceTarget<T>>> {
    static std::string Kind() { return ReferenceTarget<T>::Kind(); }
    static void Read(T*& field, const Value& value, FieldReader& reader) {
        field = nullptr;
        auto reference = ReadReference(value, reader, Kind());
        if (!reference) return;
        reader.Defer(std::move(*reference), [&field](Object& target, const std::string& component) {
            std::string why;
            field = ReferenceTarget<T>::Pick(target, component, why);
            return why;
        });
    }
    static Value Write(T* const& field, FieldWriter& writer) { return ReferenceTarget<T>::Write(field, writer); }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_same_v<T, Object> || std::is_base_of_v<Component, T>>> {
    static std::string Kind() { return ReferenceTarget<T>::Kind(); }
    static void Read(Ref<T>& field, const Value& value, FieldReader& reader) {
        field = nullptr;
        auto reference = ReadReference(value, reader, Kind());
        if (!reference) return;
        reader.Defer(std::move(*reference), [&field](Object& target, const std::string& component) {
            std::string why;
            field = Ref<T>(ReferenceTarget<T>::Pick(target, component, why));
            return why;
        });
    }
    static Value Write(const Ref<T>& field, FieldWriter& writer) {
        return ReferenceTarget<T>::Write(field.get(), writer);
    }
};

}  // namespace engine
