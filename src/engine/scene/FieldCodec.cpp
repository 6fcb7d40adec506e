/*
 * Moves data between a Value and a struct known only through its field descriptors, and holds the
 * conversions for colours, rotations and references that the codecs call. ReadFields walks the
 * keys of a map and passes each value to the matching descriptor's read function; WriteFields
 * builds such a map from the descriptors. Reading carries on after a problem, which goes to the
 * FieldReader under the current path.
 */
#include "engine/scene/FieldCodec.hpp"

#include <cctype>
#include <cmath>

#include "engine/scene/FieldList.hpp"

namespace engine {

std::optional<glm::vec4> ParseHexColour(std::string_view text) {
    // Six digits leave alpha at 1: "#FF8000" gives 255, 128 and 0, so about (1, 0.502, 0, 1).
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    glm::vec4 colour{1.0f};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const int digit = std::isdigit(static_cast<unsigned char>(text[k])) ? text[k] - '0'
                              : std::isxdigit(static_cast<unsigned char>(text[k]))
                                  ? std::tolower(static_cast<unsigned char>(text[k])) - 'a' + 10
                                  : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        colour[static_cast<int>(c)] = static_cast<float>(value) / 255.0f;
    }
    return colour;
}

// The inverse of glm::quat(eulerRadians), which builds Rz * Ry * Rx. Read off the rotation matrix
// with atan2 so that angles near +-90 degrees about y stay exact (asin loses them in float).
glm::vec3 EditorEulerDegrees(const glm::quat& rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::dquat(rotation));
    const auto r = [&](int row, int column) { return m[column][row]; };  // glm is column-major
    // Never negative, so y comes out between -90 and 90 degrees.
    const double cosY = std::sqrt(r(0, 0) * r(0, 0) + r(1, 0) * r(1, 0));
    double x, y, z;
    y = std::atan2(-r(2, 0), cosY);
    // Near zero, both atan2 calls below would work on rounding noise and give arbitrary angles.
    if (cosY > 1e-6) {
        x = std::atan2(r(2, 1), r(2, 2));
        z = std::atan2(r(1, 0), r(0, 0));
    } else {
        // Straight up or down: only x - z (or x + z) is defined; z takes 0.
        x = std::atan2(-r(1, 2), r(1, 1));
        z = 0;
    }
    glm::vec3 degrees{glm::degrees(x), glm::degrees(y), glm::degrees(z)};
    for (int i = 0; i < 3; ++i) {
        // Rounding hides conversion noise, so 29.99999 is shown as 30.
        const float d = std::round(degrees[i] * 1e4f) / 1e4f;
        degrees[i] = d == 0.0f ? 0.0f : d;  // no "-0"
    }
    return degrees;
}

// Nullopt stands both for no reference and for a malformed one; the malformed one is also
// reported.
std::optional<ObjectReference> ReadReference(const Value& value, FieldReader& reader, std::string_view kind) {
    if (value.IsNull()) return std::nullopt;
    if (value.IsString()) {
        if (value.AsString().empty()) return std::nullopt;
        return ObjectReference{value.AsString(), {}};
    }
    if (value.IsMap()) {
        const Value* path = value.Find("ref");
        const Value* component = value.Find("component");
        bool wellFormed = path && path->IsString() && (!component || component->IsString());
        // An unknown key makes the whole reference malformed, so a misspelt "component" is
        // reported instead of ignored.
        for (const auto& [key, item] : value.AsMap()) wellFormed = wellFormed && (key == "ref" || key == "component");
        if (wellFormed) return ObjectReference{path->AsString(), component ? component->AsString() : std::string()};
    }
    ReportExpected(reader, std::string(kind) + " (an object path, or {\"ref\": path, \"component\": type})", value);
    return std::nullopt;
}

// The owner must stay at its address until deferred references are resolved, since the reference
// codecs capture the address of the field they will assign.
void ReadFields(const std::vector<FieldDescriptor>& fields, void* owner, const Value& value, FieldReader& reader,
                std::string_view typeName) {
    if (!value.IsMap()) return ReportExpected(reader, "an object of " + std::string(typeName) + " fields", value);
    for (const auto& [key, item] : value.AsMap()) {
        if (key == "comment") continue;  // an author's note, allowed anywhere in a file
        const FieldDescriptor* field = nullptr;
        for (const auto& f : fields) {
            if (f.name == key) field = &f;
        }
        // Opened before the lookup result is checked, so that an unknown key is reported under its
        // own path.
        FieldScope scope(reader, "." + key);
        if (!field) {
            reader.Problem(fmt::format("{} has no field \"{}\"", typeName, key));
            continue;
        }
        field->read(owner, item, reader);
    }
    // This pass looks for absence alone: a required field given with a wrong value was already
    // reported by its codec.
    for (const auto& f : fields) {
        if (f.required && !value.Find(f.name)) {
            FieldScope scope(reader, "." + f.name);
            reader.Problem("missing");
        }
    }
}

Value WriteFields(const std::vector<FieldDescriptor>& fields, const void* owner, FieldWriter& writer) {
    Value map = Value::Map();
    for (const auto& field : fields) map.AsMap().emplace_back(field.name, field.write(owner, writer));
    return map;
}

}  // namespace engine
