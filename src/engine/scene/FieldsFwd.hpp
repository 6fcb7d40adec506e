#pragma once
// The light half of field declarations, for headers: a struct that components hold as a field (or
// a table row) declares in its header that it has a field list, and lists the fields in its .cpp.
//
//   // Header
//   struct LocalizationParameter { std::string name; std::string value; };
//   YUT_STRUCT_DECLARE(engine::LocalizationParameter);
//   // .cpp (at global scope, the type fully qualified)
//   YUT_STRUCT(engine::LocalizationParameter, name, value);
#include <type_traits>

#include "base/macros/ForEach.hpp"

namespace engine {

template <class Owner>
class FieldList;

// Lists the editor fields of Owner into `fields`. Each type's one declaration (YUT_STRUCT,
// YUT_COMPONENT, YUT_COMPONENT_EXTENDS) defines it.
template <class Owner>
void DescribeFields(FieldList<Owner>& fields);

// True for structs declared with YUT_STRUCT_DECLARE: they are read and written as objects.
template <class T>
struct DescribedStruct : std::false_type {};

}  // namespace engine

#define YUT_STRUCT_DECLARE(Type)                              \
    template <>                                               \
    struct engine::DescribedStruct<Type> : std::true_type {}; \
    template <>                                               \
    void engine::DescribeFields<Type>(engine::FieldList<Type> & fields)
