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

// Preprocessor loop: macro(fixed, item) for each item (up to 256).
#define YUT_SCENE_PARENS ()
#define YUT_SCENE_EXPAND(...) YUT_SCENE_EXPAND4(YUT_SCENE_EXPAND4(YUT_SCENE_EXPAND4(YUT_SCENE_EXPAND4(__VA_ARGS__))))
#define YUT_SCENE_EXPAND4(...) YUT_SCENE_EXPAND3(YUT_SCENE_EXPAND3(YUT_SCENE_EXPAND3(YUT_SCENE_EXPAND3(__VA_ARGS__))))
#define YUT_SCENE_EXPAND3(...) YUT_SCENE_EXPAND2(YUT_SCENE_EXPAND2(YUT_SCENE_EXPAND2(YUT_SCENE_EXPAND2(__VA_ARGS__))))
#define YUT_SCENE_EXPAND2(...) YUT_SCENE_EXPAND1(YUT_SCENE_EXPAND1(YUT_SCENE_EXPAND1(YUT_SCENE_EXPAND1(__VA_ARGS__))))
#define YUT_SCENE_EXPAND1(...) __VA_ARGS__
#define YUT_SCENE_FOR_EACH(macro, fixed, ...) \
    __VA_OPT__(YUT_SCENE_EXPAND(YUT_SCENE_FOR_EACH_HELPER(macro, fixed, __VA_ARGS__)))
#define YUT_SCENE_FOR_EACH_HELPER(macro, fixed, item, ...) \
    macro(fixed, item) __VA_OPT__(YUT_SCENE_FOR_EACH_AGAIN YUT_SCENE_PARENS(macro, fixed, __VA_ARGS__))
#define YUT_SCENE_FOR_EACH_AGAIN() YUT_SCENE_FOR_EACH_HELPER
