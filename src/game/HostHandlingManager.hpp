#pragma once
// The host bridge, a scene-object service (HostHandlingManager::Instance()) in the boot scene that
// survives every scene load. The host calls its four operations by name on the main thread:
//
//   OnSessionEvent(text)  the session text (token, server, audio switches, language, port)
//   ReRun()               reload the game scene (build index 1)
//   OnGameEnd()           leave the room (request 12), then drop the connection
//   OnClose()             ask the host to finish its activity
//
// The first session text is stored and the game scene reloaded; when that load completes, the
// scene-loaded handler hands the stored text back to OnSessionEvent, which now parses it, applies
// the audio and language switches and connects through the session link (which clears the stored
// text). While no text is stored, every completed scene load reloads the game scene, so the module
// waits in the game scene's first frame until the host speaks.
//
// States by sessionTokens: waiting (absent or empty) -> pending (a text stored) on a non-empty
// OnSessionEvent; pending -> waiting when the session link starts connecting.
#include <optional>
#include <string>

#include "common/SingletonComponent.hpp"
#include "network/IHostBridge.hpp"

namespace engine {
class AudioSource;
}

namespace yut {

struct SessionText;

class HostHandlingManager : public Kestrane::Common::SingletonComponent<HostHandlingManager>,
                            public Kestrane::Network::IHostBridge {
public:
    static constexpr int kGameSceneIndex = 1;

    std::optional<std::string> sessionTokens;

    // Host-facing operations.
    void OnSessionEvent(const std::string& text);
    void ReRun();
    void OnGameEnd() override;
    void OnClose() override;

    // The platform's scene-loaded notification (subscribed on the first frame, never removed).
    void SceneLoaded(int buildIndex);

    void ClearSessionTokens() override { sessionTokens.reset(); }

    // The audio source on the object tagged "MainCamera" in the loaded scenes, or nullptr.
    static engine::AudioSource* MainCameraAudio();

protected:
    void Awake() override;
    void Start() override;

private:
    void Apply(const SessionText& session);
};

}  // namespace yut
