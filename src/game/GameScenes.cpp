#include "game/GameScenes.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "base/assets/AssetPath.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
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
}

}  // namespace yut
