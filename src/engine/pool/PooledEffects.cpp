#include "engine/pool/PooledEffects.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/pool/EffectPool.hpp"

namespace engine {

void PooledEffects::Awake() {
    EffectPool& pool = EffectPool::Current();
    for (const Effect& e : effects) {
        if (!e.effect) {
            Log::Error("Pooled effect \"{}\" on \"{}\" has no template{}", e.name, gameObject().name,
                       e.templatePath.empty() ? std::string() : " (\"" + e.templatePath + "\" was not loaded)");
            continue;
        }
        pool.Register(e.name, e.effect, e.lifetime, this);
        if (e.preload > 0) pool.Preload(e.name, e.preload);
    }
}

void PooledEffects::OnDestroy() {
    auto* pool = FindService<EffectPool>();
    if (!pool) return;
    for (const Effect& e : effects) pool->Unregister(e.name, this);
}

std::vector<std::string> PooledEffects::FromJson(const nlohmann::json& fields) {
    std::vector<std::string> problems;
    if (!fields.is_object()) {
        problems.push_back("expected an object of fields");
        return problems;
    }
    for (const auto& [key, value] : fields.items()) {
        if (key != "effects") {
            problems.push_back(key + ": unknown field");
            continue;
        }
        if (!value.is_array()) {
            problems.push_back("effects: expected a list");
            continue;
        }
        effects.clear();
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = "effects[" + std::to_string(i) + "]";
            const auto& in = value[i];
            if (!in.is_object() || !in.contains("name") || !in["name"].is_string() ||
                in["name"].get<std::string>().empty()) {
                problems.push_back(at + ": expected an object with a \"name\"");
                continue;
            }
            Effect effect;
            effect.name = in["name"].get<std::string>();
            for (const auto& [field, v] : in.items()) {
                if (field == "name") continue;
                if (field == "template") {
                    if (v.is_string()) {
                        effect.templatePath = v.get<std::string>();
                    } else {
                        problems.push_back(at + ".template: expected an asset path");
                    }
                } else if (field == "lifetime") {
                    if (v.is_number()) {
                        effect.lifetime = v.get<double>();
                    } else {
                        problems.push_back(at + ".lifetime: expected seconds, got " + v.dump());
                    }
                } else if (field == "preload") {
                    if (v.is_number_integer() && v.get<int>() >= 0) {
                        effect.preload = v.get<int>();
                    } else {
                        problems.push_back(at + ".preload: expected a count of 0 or more, got " + v.dump());
                    }
                } else {
                    problems.push_back(at + "." + field + ": unknown field");
                }
            }
            effects.push_back(std::move(effect));
        }
    }
    return problems;
}

}  // namespace engine
