#pragma once
// What the inspector shows of one component: its debugging state (IDebugState), with references
// as object paths. The one place the dump of a component's editor fields joins in.
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;

nlohmann::json ComponentFields(const Component& component);

}  // namespace engine
