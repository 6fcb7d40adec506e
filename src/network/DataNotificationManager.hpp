#pragma once
// The observer hub of one payload kind T (a record, or std::vector of a record), one per module:
// a service of the module's runtime. Observers register per response code; a decoded message is
// delivered on the main thread to the code's observers by priority (lower first; equal priorities
// in registration order). An observer that must see a message before the others (the state it
// keeps is what they read) registers with a lower priority. Every scene unload of the runtime
// drops all registrations of its hubs, so observers register again from the new scene.
//
// A component registers with an owned handle tied to its life, so nothing has to remember to
// unregister:
//
//   Observe(DataNotificationManager<EventStateData>::GetInstance(),
//           QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE, this).AddTo(*this);   // in Start
//
// The hub skips an observer once its component has been destroyed, whether or not its handle
// has gone yet. GetInstance works on every thread of the module; everything else runs on the main
// thread.
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>

#include "common/Singleton.hpp"
#include "network/DataHandler.hpp"
#include "network/IDataObserver.hpp"
#include "network/ObserverHandle.hpp"
#include "network/SceneUnloadHook.hpp"
#include "wire/Codes.hpp"

namespace Kestrane::Network {

template <class T>
class DataNotificationManager : public Kestrane::Common::Singleton<DataNotificationManager<T>> {
public:
    std::map<int, DataHandler<T>> eventObserverMap;

    explicit DataNotificationManager(engine::Runtime& owner)
        : sceneUnload_(owner, [this](int scene) { OnSceneChanged(scene); }) {}

    static DataNotificationManager& GetInstance() {
        return Kestrane::Common::Singleton<DataNotificationManager<T>>::Instance();
    }

    // Registers the observer for the code and returns the handle that owns the registration. An
    // observer already registered for the code stays registered once; its handle owns nothing.
    template <ResponseCodeEnum Code>
    ObserverHandle Observe(Code code, IDataObserver<T>* observer, int priority = 0) {
        return Observe(CodeValue(code), observer, priority);
    }
    ObserverHandle Observe(int code, IDataObserver<T>* observer, int priority = 0) {
        sceneUnload_.Ensure();
        const uint64_t id = ++lastId_;
        if (!eventObserverMap[code].Add(observer, id, priority)) return {};
        // The handle may outlive the hub (its runtime is gone): it then owns nothing.
        std::weak_ptr<const int> hub = alive_;
        return ObserverHandle(
            [this, hub, code, id] {
                if (!hub.expired()) RemoveRegistration(code, id);
            },
            hub);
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

    SceneUnloadHook sceneUnload_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    uint64_t lastId_ = 0;
};

// Named observer priorities (lower runs first; equal priorities keep the order of registration).
namespace ObserverPriority {
inline constexpr int State = -100;  // the holder of the shared state: sees every message before its readers
inline constexpr int Default = 0;
}  // namespace ObserverPriority

// Observe(hub, code, this).AddTo(*this): the registration of `observer` with `hub` for `code`
// (at `priority`, lower first), owned by the returned handle.
// clang-format off
template <class T, class Code>
    requires ResponseCodeEnum<Code> || std::is_same_v<Code, int>
ObserverHandle Observe(DataNotificationManager<T>& hub, Code code, std::type_identity_t<IDataObserver<T>>* observer,
                       int priority = 0) {
    // clang-format on
    return hub.Observe(code, observer, priority);
}

}  // namespace Kestrane::Network
