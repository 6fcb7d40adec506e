/*
 * Shortens a type's name for display: the C++ ABI demangler yields the full name, then the
 * qualifiers are cut out in place, inside template arguments too.
 */
#include "engine/core/TypeName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string StripQualifiers(const std::string& demangled) {
    std::string s = demangled;
    // The one qualifier with a space in it.
    static const std::string anonymous = "(anonymous namespace)::";
    for (std::size_t at; (at = s.find(anonymous)) != std::string::npos;) s.erase(at, anonymous.size());
    std::size_t i = 0;
    while ((i = s.find("::", i)) != std::string::npos) {
        // Walk back over the qualifier, skipping balanced (...) and <...> groups.
        std::size_t start = i;
        // Going backwards, a closing bracket raises the depth and an opening one lowers it, so
        // `Foo<int>::Bar` loses all of `Foo<int>::`. In `Hub<b::C>` the walk stops at the
        // unmatched `<`, giving `Hub<C>`.
        int depth = 0;
        while (start > 0) {
            const char c = s[start - 1];
            if (c == ')' || c == '>') {
                ++depth;
            } else if ((c == '(' || c == '<') && depth > 0) {
                --depth;
            } else if (depth == 0 && (c == '(' || c == '<' || c == ',' || c == ' ')) {
                break;
            }
            --start;
        }
        s.erase(start, i + 2 - start);
        i = start;
    }
    return s;
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return StripQualifiers(status == 0 && name ? name.get() : type.name());
}

}  // namespace engine
