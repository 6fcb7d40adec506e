#pragma once
// The one field declaration of a payload record. A record lists its wire fields once, in wire order,
// and that table drives decoding, encoding and the JSON dump:
//
//   struct EventTurnData {
//       int32_t turnIndex = 0;
//       int32_t turnCount = 0;
//       bool isReverse = false;
//       YUT_FIELDS(EventTurnData, turnIndex, turnCount, isReverse);
//   };
//
// The macro gives the record a static, constexpr field table (name + member pointer per field) and a
// memberwise operator==. A record that derives from another must declare its own table: the codec
// refuses a table inherited from a base (HasFields checks the table's owner).
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "base/macros/ForEach.hpp"

namespace Kestrane::Network {

template <class Record, class Member>
struct FieldInfo {
    using RecordType = Record;
    using MemberType = Member;
    std::string_view name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr FieldInfo<Record, Member> MakeField(std::string_view name, Member Record::*member) {
    return {name, member};
}

// A record kind: a type that declares its own field table.
template <class T>
concept HasFields = requires {
    T::YutFieldTable();
    typename T::YutFieldsOwner;
}
&&std::is_same_v<typename T::YutFieldsOwner, T>;

template <HasFields T>
inline constexpr auto FieldTable = T::YutFieldTable();

template <HasFields T>
inline constexpr std::size_t FieldCount = std::tuple_size_v<std::remove_cvref_t<decltype(FieldTable<T>)>>;

// Calls visit(field) for each field of T in wire order.
template <HasFields T, class Visit>
constexpr void ForEachField(Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field), ...); }, FieldTable<T>);
}

}  // namespace Kestrane::Network

#define YUT_FIELDS_ENTRY(Type, field) ::Kestrane::Network::MakeField(#field, &Type::field),

#define YUT_FIELDS(Type, ...)                                                                                       \
    static constexpr auto YutFieldTable() { return std::tuple{YUT_FOR_EACH(YUT_FIELDS_ENTRY, Type, __VA_ARGS__)}; } \
    friend bool operator==(const Type&, const Type&) = default;                                                     \
    using YutFieldsOwner = Type
