#pragma once
// The one list of a type's editor fields. A component type or a struct names its fields once, and
// the list drives reading them from a scene file, the live dump and writing a scene back:
//
//   // SoundManager.cpp, at global scope:
//   YUT_COMPONENT(yut::SoundManager, SoundEnable);
//   // a component that extends another one lists the base's fields first:
//   YUT_COMPONENT_EXTENDS(yut::LocalizeImage, engine::Image, koreanSourceImage, EnglishSourceImage);
//   // a struct held in fields or table rows (declared in its header with YUT_STRUCT_DECLARE):
//   YUT_STRUCT(engine::LocalizationParameter, name, value);
//
// Fields are members named as written; a private member needs `YUT_FIELDS_ACCESS;` in the class.
// Field names "component" and "enabled" are taken by the scene file's component entries, and "comment"
// members are an author's notes.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/TypeName.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/FieldsFwd.hpp"

namespace engine {

// One field, over an owner passed as a pointer to the declaring type.
struct FieldDescriptor {
    std::string name;
    std::string kind;  // what the file holds, for messages and the inspector
    std::function<void(void* owner, const Value& value, FieldReader& reader)> read;
    std::function<Value(const void* owner, FieldWriter& writer)> write;
    bool required = false;  // a file that leaves it out is refused ("missing")
};

template <class Owner>
class FieldList {
public:
    explicit FieldList(std::vector<FieldDescriptor>& out) : out_(&out) {}

    // Marks the field added last as one every file must give (a table row's code, say).
    void Required() {
        if (!out_->empty()) out_->back().required = true;
    }

    // `access` maps an owner to the field: [](Owner& o) -> auto& { return o.field; }
    template <class Access>
    void Add(std::string_view name, Access access) {
        using Field = std::remove_cvref_t<std::invoke_result_t<Access, Owner&>>;
        static_assert(FieldType<Field>, "this type cannot be an editor field: it has no FieldCodec");
        FieldDescriptor field;
        field.name = std::string(name);
        field.kind = FieldCodec<Field>::Kind();
        field.read = [access](void* owner, const Value& value, FieldReader& reader) {
            FieldCodec<Field>::Read(access(*static_cast<Owner*>(owner)), value, reader);
        };
        field.write = [access](const void* owner, FieldWriter& writer) {
            // The accessor hands out a mutable reference; writing only reads through it.
            return FieldCodec<Field>::Write(access(*static_cast<Owner*>(const_cast<void*>(owner))), writer);
        };
        out_->push_back(std::move(field));
    }

    // A field read and written through accessors (a value kept behind a setter): `get` gives the
    // value, `set` takes it. References cannot be properties (they are resolved later).
    template <class Get, class Set>
    void Property(std::string_view name, Get get, Set set) {
        using Field = std::remove_cvref_t<std::invoke_result_t<Get, const Owner&>>;
        static_assert(FieldType<Field>, "this type cannot be an editor field: it has no FieldCodec");
        FieldDescriptor field;
        field.name = std::string(name);
        field.kind = FieldCodec<Field>::Kind();
        field.read = [get, set](void* owner, const Value& value, FieldReader& reader) {
            Owner& o = *static_cast<Owner*>(owner);
            Field v = get(o);
            FieldCodec<Field>::Read(v, value, reader);
            set(o, std::move(v));
        };
        field.write = [get](const void* owner, FieldWriter& writer) {
            return FieldCodec<Field>::Write(get(*static_cast<const Owner*>(owner)), writer);
        };
        out_->push_back(std::move(field));
    }

    // Lists Base's fields first, as fields of Owner.
    template <class Base>
    void Inherit() {
        static_assert(std::is_base_of_v<Base, Owner>, "Inherit names a base class");
        std::vector<FieldDescriptor> inherited;
        FieldList<Base> list(inherited);
        DescribeFields<Base>(list);
        for (auto& field : inherited) {
            auto read = std::move(field.read);
            auto write = std::move(field.write);
            field.read = [read](void* owner, const Value& value, FieldReader& reader) {
                read(static_cast<Base*>(static_cast<Owner*>(owner)), value, reader);
            };
            field.write = [write](const void* owner, FieldWriter& writer) {
                return write(static_cast<const Base*>(static_cast<const Owner*>(owner)), writer);
            };
            out_->push_back(std::move(field));
        }
    }

private:
    std::vector<FieldDescriptor>* out_;
};

// The fields of a described type, listed once.
template <class Owner>
const std::vector<FieldDescriptor>& FieldsOf() {
    static const std::vector<FieldDescriptor> fields = [] {
        std::vector<FieldDescriptor> out;
        FieldList<Owner> list(out);
        DescribeFields<Owner>(list);
        return out;
    }();
    return fields;
}

// Reads a map into a described object; unknown members are problems, "comment" members notes.
void ReadFields(const std::vector<FieldDescriptor>& fields, void* owner, const Value& value, FieldReader& reader,
                std::string_view typeName);
Value WriteFields(const std::vector<FieldDescriptor>& fields, const void* owner, FieldWriter& writer);

template <class S>
struct FieldCodec<S, std::enable_if_t<DescribedStruct<S>::value>> {
    static std::string Kind() { return "an object of " + TypeName<S>() + " fields"; }
    static void Read(S& field, const Value& value, FieldReader& reader) {
        ReadFields(FieldsOf<S>(), &field, value, reader, TypeName<S>());
    }
    static Value Write(const S& field, FieldWriter& writer) { return WriteFields(FieldsOf<S>(), &field, writer); }
};

}  // namespace engine

#define YUT_SCENE_ADD_FIELD(Owner, field) \
    fields.Add(                           \
        #field, [](Owner & owner) -> auto& { return owner.field; });

#define YUT_STRUCT(Type, ...)                                             \
    template <>                                                           \
    void engine::DescribeFields<Type>(engine::FieldList<Type> & fields) { \
        (void)fields;                                                     \
        YUT_FOR_EACH(YUT_SCENE_ADD_FIELD, Type, __VA_ARGS__)              \
    }                                                                     \
    static_assert(true, "")

// Gives the field declaration of this class access to its private members.
#define YUT_FIELDS_ACCESS     \
    template <class YutOwner> \
    friend void ::engine::DescribeFields(::engine::FieldList<YutOwner>&)
