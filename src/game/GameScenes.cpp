#include "game/GameScenes.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "base/assets/AssetPath.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/HostHandlingManager.hpp"
#include "game/SoundManager.hpp"
#include "network/SessionManager.hpp"
#include "network/SocketManager.hpp"
#include "web/NetworkManager.hpp"

namespace yut {

namespace {

using nlohmann::json;

// A scene layout; a missing or broken file is logged and the scene is built from defaults.
json ReadLayout(const std::string& name) {
    const auto path = base::AssetPath("scenes/" + name);
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("Scene layout {} is missing; building the scene with default values", path);
        return json::object();
    }
    try {
        json layout = json::parse(in);
        if (layout.is_object()) return layout;
        engine::Log::Error("Scene layout {} does not hold an object; building the scene with default values", path);
    } catch (const json::exception& e) {
        engine::Log::Error("Scene layout {} is unreadable ({}); building the scene with default values", path, e.what());
    }
    return json::object();
}

const json& Section(const json& layout, const char* key) {
    static const json empty = json::object();
    const auto it = layout.find(key);
    return it != layout.end() && it->is_object() ? *it : empty;
}

template <class T>
T Value(const json& section, const char* key, T fallback) {
    const auto it = section.find(key);
    if (it == section.end()) return fallback;
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        engine::Log::Error("Scene layout value {} has the wrong type; using its default", key);
        return fallback;
    }
}

glm::vec4 ColorValue(const json& section, const char* key, glm::vec4 fallback) {
    const auto values = Value<std::vector<float>>(section, key, {});
    if (values.empty()) return fallback;
    if (values.size() != 3 && values.size() != 4) {
        engine::Log::Error("Scene layout colour {} needs 3 or 4 numbers; using its default", key);
        return fallback;
    }
    return {values[0], values[1], values[2], values.size() == 4 ? values[3] : 1.0f};
}

glm::vec3 VectorValue(const json& section, const char* key, glm::vec3 fallback) {
    const auto values = Value<std::vector<float>>(section, key, {});
    if (values.empty()) return fallback;
    if (values.size() != 3) {
        engine::Log::Error("Scene layout vector {} needs 3 numbers; using its default", key);
        return fallback;
    }
    return {values[0], values[1], values[2]};
}

// The table the match is played on: a mat on a wooden top, lit from above.
void BuildTable(engine::Scene& scene, const json& layout) {
    const auto& table = Section(layout, "table");
    auto& top = scene.CreateObject(Value<std::string>(table, "object", "Table"));
    top.transform().SetLocalPosition(VectorValue(table, "position", {0, -0.2f, 0}));
    auto* wood = top.AddComponent<engine::MeshRenderer>();
    wood->mesh = engine::Mesh::Box(VectorValue(table, "size", {14, 0.4f, 9}), ColorValue(table, "color", {0.45f, 0.22f, 0.12f, 1}));

    const auto& mat = Section(layout, "mat");
    auto& cloth = scene.CreateObject(Value<std::string>(mat, "object", "Mat"), &top);
    cloth.transform().SetLocalPosition(VectorValue(mat, "position", {0, 0.22f, 0}));
    auto* clothRenderer = cloth.AddComponent<engine::MeshRenderer>();
    clothRenderer->mesh = engine::Mesh::Box(VectorValue(mat, "size", {9, 0.04f, 6.5f}), ColorValue(mat, "color", {0.78f, 0.16f, 0.14f, 1}));
    clothRenderer->sortingOrder = 1;

    const auto& light = Section(layout, "light");
    auto& sun = scene.CreateObject(Value<std::string>(light, "object", "Directional Light"));
    sun.transform().SetLocalEulerAngles(VectorValue(light, "rotation", {55, -25, 0}));
    sun.AddComponent<engine::Light>()->color = ColorValue(light, "color", {1.0f, 0.95f, 0.85f, 1});
}

}  // namespace

void GameScenes::Register(engine::Runtime& runtime, Options options) {
    runtime.RegisterScene(kBootScene, &GameScenes::BuildBoot);
    runtime.RegisterScene(kGameScene, [extend = std::move(options.extendGameScene)](engine::Scene& scene) {
        BuildGame(scene);
        if (extend) extend(scene);
    });
}

void GameScenes::BuildBoot(engine::Scene& scene) {
    const json layout = ReadLayout("boot.json");
    const auto& bridge = Section(layout, "hostBridge");
    scene.CreateObject(Value<std::string>(bridge, "object", "HostHandlingManager")).AddComponent<HostHandlingManager>();
    const auto& web = Section(layout, "webClient");
    scene.CreateObject(Value<std::string>(web, "object", "NetworkManager")).AddComponent<Kestrane::Network::NetworkManager>();
}

void GameScenes::BuildGame(engine::Scene& scene) {
    const json layout = ReadLayout("game.json");

    const auto& network = Section(layout, "network");
    auto& networkObject = scene.CreateObject(Value<std::string>(network, "object", "Network"));
    auto* socket = networkObject.AddComponent<Kestrane::Network::SocketManager>();
    socket->isDebug = Value<bool>(network, "isDebug", false);
    networkObject.AddComponent<Kestrane::Network::SessionManager>();

    const auto& sound = Section(layout, "sound");
    auto& soundObject = scene.CreateObject(Value<std::string>(sound, "object", "SoundManager"));
    soundObject.AddComponent<engine::AudioSource>();
    soundObject.AddComponent<SoundManager>()->SoundEnable = Value<bool>(sound, "SoundEnable", true);

    const auto& camera = Section(layout, "mainCamera");
    auto& cameraObject = scene.CreateObject(Value<std::string>(camera, "object", "Main Camera"));
    cameraObject.tag = Value<std::string>(camera, "tag", "MainCamera");
    auto* music = cameraObject.AddComponent<engine::AudioSource>();
    if (const auto clip = Value<std::string>(camera, "music", ""); !clip.empty()) music->clip = engine::AudioClip::Named(clip);
    music->mute = Value<bool>(camera, "mute", false);
    cameraObject.transform().SetLocalPosition(VectorValue(camera, "position", {0, 7, -8}));
    cameraObject.transform().SetLocalEulerAngles(VectorValue(camera, "rotation", {42, 0, 0}));
    auto* view = cameraObject.AddComponent<engine::Camera>();
    view->fieldOfView = Value<float>(camera, "fieldOfView", 60);
    view->backgroundColor = ColorValue(camera, "backgroundColor", {0.36f, 0.07f, 0.06f, 1});

    BuildTable(scene, layout);
}

}  // namespace yut
