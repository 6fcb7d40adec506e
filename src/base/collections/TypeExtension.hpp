#pragma once
// Classification of a record field's C++ type into its wire kind: a list (std::vector<K>) or a
// dictionary (OrderedMap<K, V>) is told apart from a nested record, and the element, key and value
// types are named so that the codec can recurse into them.
//
//   TypeExtension::IsList<std::vector<int32_t>>                        // true
//   TypeExtension::GetListType<std::vector<NewYear2020UnitData>>       // NewYear2020UnitData
//   TypeExtension::GetDictionarKeyType<OrderedMap<std::string, int>>   // std::string
#include <type_traits>
#include <vector>

#include "base/collections/OrderedMap.hpp"

namespace Kestrane::Common::Extensions {

namespace Detail {
template <class T>
struct ListTraits : std::false_type {};
template <class K, class A>
struct ListTraits<std::vector<K, A>> : std::true_type {
    using Element = K;
};

template <class T>
struct DictionaryTraits : std::false_type {};
template <class K, class V>
struct DictionaryTraits<Common::OrderedMap<K, V>> : std::true_type {
    using Key = K;
    using Value = V;
};
}  // namespace Detail

struct TypeExtension {
    template <class T>
    static constexpr bool IsList = Detail::ListTraits<std::remove_cvref_t<T>>::value;

    template <class T>
    static constexpr bool IsDictionary = Detail::DictionaryTraits<std::remove_cvref_t<T>>::value;

    template <class T>
    using GetListType = typename Detail::ListTraits<std::remove_cvref_t<T>>::Element;

    template <class T>
    using GetDictionarKeyType = typename Detail::DictionaryTraits<std::remove_cvref_t<T>>::Key;

    template <class T>
    using GetDictionarValueType = typename Detail::DictionaryTraits<std::remove_cvref_t<T>>::Value;
};

}  // namespace Kestrane::Common::Extensions
