#pragma once
// The observer hub of one payload kind T (a record, or std::vector of a record). Observers register
// per response code; a decoded message is delivered on the main thread to the code's observers in
// registration order. Every scene unload drops all registrations of every hub, so observers
// register again from the new scene.
//
// A component registers with an owned handle tied to its life, so nothing has to remember to
// unregister:
//
//   Observe(DataNotificationManager<EventStateData>::GetInstance(),
//           QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE, this).AddTo(*this);   // in Start
//
// AddObserver / RemoveObserver register without a handle; whichever way an observer came in, the
// hub skips it once its component has been destroyed.
//
// The hub is created on first use (possibly on the network thread) and lives until the process
// ends; everything but GetInstance runs on the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>

#include "common/Singleton.hpp"
#include "network/DataHandler.hpp"
#include "network/IDataObserver.hpp"
#include "network/ObserverHandle.hpp"
#include "network/SceneUnloadHook.hpp"
#include "network/wire/Codes.hpp"

namespace Kestrane::Network {

template <class T>
class DataNotificationManager : public Kestrane::Common::Singleton<DataNotificationManager<T>> {
public:
    std::map<int, DataHandler<T>> eventObserverMap;

    static DataNotificationManager& GetInstance() {
        return Kestrane::Common::Singleton<DataNotificationManager<T>>::Instance();
    }

    // Registers the observer for the code and returns the handle that owns the registration. An
    // observer already registered for the code stays registered once; its handle owns nothing.
    template <ResponseCodeEnum Code>
    ObserverHandle Observe(Code code, IDataObserver<T>* observer) {
        return Observe(CodeValue(code), observer);
    }
    ObserverHandle Observe(int code, IDataObserver<T>* observer) {
        sceneUnload_.Ensure();
        const uint64_t id = ++lastId_;
        if (!eventObserverMap[code].Add(observer, id)) return {};
        return ObserverHandle([this, code, id] { RemoveRegistration(code, id); });
    }

    // An observer is registered at most once per code.
    template <ResponseCodeEnum Code>
    void AddObserver(Code code, IDataObserver<T>* observer) {
        AddObserver(CodeValue(code), observer);
    }
    void AddObserver(int code, IDataObserver<T>* observer) {
        sceneUnload_.Ensure();
        eventObserverMap[code].Add(observer, ++lastId_);
    }

    template <ResponseCodeEnum Code>
    void RemoveObserver(Code code, IDataObserver<T>* observer) {
        RemoveObserver(CodeValue(code), observer);
    }
    void RemoveObserver(int code, IDataObserver<T>* observer) {
        sceneUnload_.Ensure();
        auto it = eventObserverMap.find(code);
        if (it == eventObserverMap.end()) return;
        it->second.Remove(observer);
        if (it->second.eventCount <= 0) eventObserverMap.erase(it);
    }

    // Delivers the payload to the code's live observers. The observers are copied before the first
    // call, so a callback that registers or unregisters affects the next delivery only.
    void Notify(int code, std::shared_ptr<T> payload) {
        sceneUnload_.Ensure();
        auto it = eventObserverMap.find(code);
        if (it == eventObserverMap.end()) return;
        it->second.DropDead();
        if (it->second.eventCount <= 0) {
            eventObserverMap.erase(it);
            return;
        }
        const DataHandler<T> handler = it->second;
        handler.Execute(code, payload);
    }

    void OnSceneChanged(int /*unloadedScene*/) { eventObserverMap = {}; }

private:
    void RemoveRegistration(int code, uint64_t id) {
        auto it = eventObserverMap.find(code);
        if (it == eventObserverMap.end()) return;
        it->second.RemoveRegistration(id);
        if (it->second.eventCount <= 0) eventObserverMap.erase(it);
    }

    SceneUnloadHook sceneUnload_{[this](int scene) { OnSceneChanged(scene); }};
    uint64_t lastId_ = 0;
};

// Observe(hub, code, this).AddTo(*this): the registration of `observer` with `hub` for `code`,
// owned by the returned handle.
// clang-format off
template <class T, class Code>
    requires ResponseCodeEnum<Code> || std::is_same_v<Code, int>
ObserverHandle Observe(DataNotificationManager<T>& hub, Code code, std::type_identity_t<IDataObserver<T>>* observer) {
    // clang-format on
    return hub.Observe(code, observer);
}

}  // namespace Kestrane::Network
