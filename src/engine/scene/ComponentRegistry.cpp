/*
 * Stores the component types and answers lookups by name and by C++ type. Entries come in through
 * Add, which drops clashing fields first; types_ owns them and both maps point at them.
 * ComponentTypeName asks the shared registry and falls back to the class name.
 */
#include "engine/scene/ComponentRegistry.hpp"

#include "engine/log/Log.hpp"

namespace engine {

namespace {
// Keys of a scene file's component entry; no field may take them.
constexpr std::string_view kReserved[] = {"component", "enabled"};
}  // namespace

const FieldDescriptor* ComponentType::FindField(std::string_view fieldName) const {
    for (const auto& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Shared() {
    // Filled through the local r, because calling Shared() inside this initializer would re-enter
    // it. The maps stay valid when r is handed over, since the entries sit on the heap.
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterEngineComponents(r);
        return r;
    }();
    return registry;
}

void ComponentRegistry::Add(ComponentType type) {
    if (const auto* other = Find(type.name)) {
        Log::Error("Component type name {} is taken by two classes ({} and {}); scene files name the first", type.name,
                   other->type.name(), type.type.name());
        // The refused type is left out of the lookup by C++ type too, so TypeOf gives nullptr for
        // its components.
        return;
    }
    std::vector<FieldDescriptor> fields;
    for (auto& field : type.fields) {
        // The first of two equal names wins: "speed", "enabled", "speed" leaves one "speed".
        bool clash = false;
        for (const auto reserved : kReserved) clash = clash || field.name == reserved;
        for (const auto& kept : fields) clash = clash || kept.name == field.name;
        if (clash) {
            Log::Error(
                "Component {} declares the field \"{}\" twice or under a reserved name; the later one is left out",
                type.name, field.name);
            continue;
        }
        fields.push_back(std::move(field));
    }
    type.fields = std::move(fields);
    auto owned = std::make_unique<ComponentType>(std::move(type));
    byName_.emplace(owned->name, owned.get());
    byType_.emplace(owned->type, owned.get());
    // Moved last, since both maps take their pointer from owned.
    types_.push_back(std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// typeid sees the dynamic type and the match is exact: an unregistered subclass is not found
// through its registered base.
const ComponentType* ComponentRegistry::TypeOf(const Component& component) const { return Find(typeid(component)); }

std::vector<const ComponentType*> ComponentRegistry::Types() const {
    std::vector<const ComponentType*> all;
    for (const auto& t : types_) all.push_back(t.get());
    return all;
}

std::string ComponentTypeName(const Component& component) {
    if (const auto* type = ComponentRegistry::Shared().TypeOf(component)) return type->name;
    return ShortTypeName(typeid(component));
}

}  // namespace engine
