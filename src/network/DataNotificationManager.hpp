#pragma once
// The observer hub of one payload kind T (a record, or std::vector of a record). Observers register
// per response code; a decoded message is delivered on the main thread to the code's observers in
// registration order. Every scene unload drops all registrations of every hub, so observers
// register again from the new scene.
//
//   auto& hub = DataNotificationManager<EventStateData>::GetInstance();
//   hub.AddObserver(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE, this);   // in Start
//   hub.RemoveObserver(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE, this); // in OnDestroy
//
// The hub is created on first use (possibly on the network thread) and lives until the process
// ends; everything but GetInstance runs on the main thread.
#include <map>
#include <memory>

#include "network/DataHandler.hpp"
#include "network/IDataObserver.hpp"
#include "network/SceneUnloadHook.hpp"
#include "common/Singleton.hpp"
#include "network/wire/Codes.hpp"

namespace Kestrane::Network {

template <class T>
class DataNotificationManager : public Kestrane::Common::Singleton<DataNotificationManager<T>> {
public:
    std::map<int, DataHandler<T>> eventObserverMap;

    static DataNotificationManager& GetInstance() { return Kestrane::Common::Singleton<DataNotificationManager<T>>::Instance(); }

    void AddObserver(KestraneResponseCode code, IDataObserver<T>* observer) { AddObserver(static_cast<int>(code), observer); }
    void AddObserver(QuillmoorResponseCode code, IDataObserver<T>* observer) { AddObserver(static_cast<int>(code), observer); }
    void AddObserver(int code, IDataObserver<T>* observer) {
        sceneUnload_.Ensure();
        eventObserverMap[code].Add(observer);
    }

    void RemoveObserver(KestraneResponseCode code, IDataObserver<T>* observer) { RemoveObserver(static_cast<int>(code), observer); }
    void RemoveObserver(QuillmoorResponseCode code, IDataObserver<T>* observer) { RemoveObserver(static_cast<int>(code), observer); }
    void RemoveObserver(int code, IDataObserver<T>* observer) {
        sceneUnload_.Ensure();
        auto it = eventObserverMap.find(code);
        if (it == eventObserverMap.end()) return;
        it->second.Remove(observer);
        if (it->second.eventCount <= 0) eventObserverMap.erase(it);
    }

    // Delivers the payload to the code's observers. The observers are copied before the first call,
    // so a callback that registers or unregisters affects the next delivery only.
    void Notify(int code, std::shared_ptr<T> payload) {
        sceneUnload_.Ensure();
        auto it = eventObserverMap.find(code);
        if (it == eventObserverMap.end()) return;
        const DataHandler<T> handler = it->second;
        handler.Execute(code, payload);
    }

    void OnSceneChanged(int /*unloadedScene*/) { eventObserverMap = {}; }

private:
    SceneUnloadHook sceneUnload_{[this](int scene) { OnSceneChanged(scene); }};
};

}  // namespace Kestrane::Network
