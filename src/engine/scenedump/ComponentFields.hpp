#pragma once
// What the scene dump shows of one component: its registered editor fields (SceneWriter::DumpFields,
// references as object paths), then its debugging state (IDebugState).
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;

nlohmann::ordered_json ComponentFields(const Component& component);

}  // namespace engine
