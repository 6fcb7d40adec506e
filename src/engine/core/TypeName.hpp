#pragma once
// A type's class name as people write it: without namespaces or enclosing scopes
// (`SoundManager`, `Hub<EventStateData>`), for log lines.
#include <string>
#include <typeinfo>

namespace engine {

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return ShortTypeName(typeid(T));
}

// Drops every namespace and scope qualifier from a demangled name.
std::string StripQualifiers(const std::string& demangled);

}  // namespace engine
