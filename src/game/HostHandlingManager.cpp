/*
 * Links the host application to the game: it takes the session text, applies its settings, opens
 * the connection and passes the end and close requests on. The first text is only stored and the
 * game scene reloaded; SceneLoaded then feeds the stored text back in, and this second pass parses
 * and applies it. The object outlives scene loads, which is what carries the text across.
 */
#include "game/HostHandlingManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/AttachedService.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/host/HostActivity.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/SessionText.hpp"
#include "match/SoundManager.hpp"
#include "network/SessionManager.hpp"
#include "network/SocketManager.hpp"

namespace yut {

using Kestrane::Network::KestraneRequestCode;
using Kestrane::Network::SessionManager;
using Kestrane::Network::SocketManager;

void HostHandlingManager::Awake() {
    // A boot scene loaded again brings a second bridge: the first one stays.
    if (auto* existing = Instance(); existing != nullptr && existing != this) {
        engine::Destroy(gameObject());
        // Leaving here keeps the duplicate from attaching itself as the bridge and from loading
        // the game scene again.
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    engine::AttachWhileAlive<Kestrane::Network::IHostBridge>(*this, *this);
    runtime().LoadScene(kGameSceneIndex);
}

void HostHandlingManager::Start() { runtime().sceneLoaded.Add(this, &HostHandlingManager::SceneLoaded); }

void HostHandlingManager::SceneLoaded(int /*buildIndex*/) { OnSessionEvent(sessionTokens.value_or(std::string{})); }

void HostHandlingManager::OnSessionEvent(const std::string& text) {
    // Unset and empty both count as no session yet, so an empty text never reaches the parser.
    if (!sessionTokens || sessionTokens->empty()) {
        sessionTokens = text;
        ReRun();
        return;
    }
    // The whole text is parsed before anything is applied, so a malformed one leaves sound,
    // language and connection as they were.
    const auto parsed = SessionText::Parse(text);
    if (!parsed.ok()) {
        engine::Log::Error("OnSessionEvent: {}; nothing was applied", parsed.error);
        return;
    }
    Apply(*parsed.value);
}

// Each part is applied on its own, so a missing camera audio source or sound manager does not stop
// the connection. Connecting comes last, when sound and language are already set.
void HostHandlingManager::Apply(const SessionText& session) {
    if (auto* music = MainCameraAudio()) {
        // The session says whether music is on and the source whether it is muted, hence the
        // negation.
        music->SetMute(!session.music);
    } else {
        engine::Log::Warning("OnSessionEvent: no audio source on the main camera; the music switch is not applied");
    }
    if (auto* sound = SoundManager::Instance()) sound->SoundEnable = session.soundEffects;
    engine::Localization::SetLanguage(session.language);
    if (auto* link = SessionManager::Instance()) link->SessionConnect(session.token, session.host, session.port);
}

// Rebuilds the game scene while this object stays, so its subscription to sceneLoaded is still
// there when the load ends.
void HostHandlingManager::ReRun() { runtime().LoadScene(kGameSceneIndex); }

void HostHandlingManager::OnGameEnd() {
    auto* socket = SocketManager::Instance();
    if (socket == nullptr) return;
    // Queued first: the exit-room frame goes out before the connection is closed.
    socket->Request(KestraneRequestCode::REQUEST_CODE_EXITROOM);
    socket->Disconnect();
}

void HostHandlingManager::OnClose() {
    auto* activity = engine::HostActivity::Current();
    // There may be no activity, for example in a run without a host; closing then only logs.
    if (activity == nullptr) {
        engine::Log::Error("OnClose: the module runs without a host activity; nothing to finish");
        return;
    }
    activity->Finish();
}

// Searched on each call, since a reload replaces the camera and a kept pointer would dangle. The
// first tagged source wins.
engine::AudioSource* HostHandlingManager::MainCameraAudio() {
    for (auto* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        if (source->gameObject().CompareTag("MainCamera")) return source;
    }
    return nullptr;
}

}  // namespace yut

YUT_COMPONENT(yut::HostHandlingManager, sessionTokens);
