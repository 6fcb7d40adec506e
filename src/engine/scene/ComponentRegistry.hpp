#pragma once
// The component types that scene files can name, each with its editor fields. A type is declared
// once, in its .cpp, with the fields listed (see FieldList.hpp):
//
//   YUT_COMPONENT(yut::SoundManager, SoundEnable);
//
// and each library registers its types through one function, written with
//
//   YUT_COMPONENT_LIBRARY(yut::RegisterGameComponents, yut::HostHandlingManager, yut::SoundManager);
//
// which the program calls before it builds scenes: `yut::RegisterGameComponents(ComponentRegistry::Shared())`.
// The function names every type, so the linker keeps each type's declaration even in a static
// library where nothing else refers to that object file (a registration made by a static object
// alone would be dropped); a type listed without a declaration fails at link time. The engine's
// own components are registered by Shared() itself.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/FieldList.hpp"

namespace engine {

class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    // Adds a fresh component of this type to the object; empty for abstract types.
    std::function<Component*(Object&)> create;
    // From a component whose dynamic type is this one, the pointer its fields are read through.
    void* (*owner)(Component&) = nullptr;
    std::vector<FieldDescriptor> fields;

    const FieldDescriptor* FindField(std::string_view fieldName) const;
};

class ComponentRegistry {
public:
    // The process's registry, with the engine's own components in it.
    static ComponentRegistry& Shared();

    template <class T>
    void Register() {
        static_assert(std::is_base_of_v<Component, T>, "component types derive from engine::Component");
        if (Find(typeid(T))) return;
        ComponentType type;
        type.name = TypeName<T>();
        type.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            type.create = [](Object& object) -> Component* { return object.AddComponent<T>(); };
        }
        type.owner = [](Component& c) -> void* { return static_cast<T*>(&c); };
        FieldList<T> list(type.fields);
        DescribeFields<T>(list);
        Add(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // The registered type of the component's dynamic type, or nullptr.
    const ComponentType* TypeOf(const Component& component) const;
    std::vector<const ComponentType*> Types() const;

private:
    void Add(ComponentType type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::string, const ComponentType*, std::less<>> byName_;
    std::map<std::type_index, const ComponentType*> byType_;
};

// The engine's own component types (audio sources, localized texts, ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine

#define YUT_COMPONENT(Type, ...) YUT_STRUCT(Type, __VA_ARGS__)

#define YUT_COMPONENT_EXTENDS(Type, Base, ...)                            \
    template <>                                                           \
    void engine::DescribeFields<Base>(engine::FieldList<Base> & fields);  \
    template <>                                                           \
    void engine::DescribeFields<Type>(engine::FieldList<Type> & fields) { \
        fields.template Inherit<Base>();                                  \
        YUT_FOR_EACH(YUT_SCENE_ADD_FIELD, Type, __VA_ARGS__)              \
    }                                                                     \
    static_assert(true, "")

#define YUT_COMPONENT_LIBRARY_DECLARE(unused, Type) \
    template <>                                     \
    void engine::DescribeFields<Type>(engine::FieldList<Type> & fields);
#define YUT_COMPONENT_LIBRARY_REGISTER(registry, Type) registry.Register<Type>();

#define YUT_COMPONENT_LIBRARY(Function, ...)                                \
    YUT_FOR_EACH(YUT_COMPONENT_LIBRARY_DECLARE, _, __VA_ARGS__)             \
    void Function(::engine::ComponentRegistry& registry) {                  \
        YUT_FOR_EACH(YUT_COMPONENT_LIBRARY_REGISTER, registry, __VA_ARGS__) \
    }                                                                       \
    static_assert(true, "")
