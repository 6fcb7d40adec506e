#pragma once
// The module's one connection to the game server, a scene-object service (SocketManager::Instance()).
// It connects over TCP, sends request frames in call order, runs a receive loop on its network
// thread that cuts the stream into response frames and hands each decoded payload to waiting
// requests and, on the main thread, to the observers of its code: in the frame's Network phase
// (after input, before Start and Update), in arrival order. A heartbeat (request 16) goes out
// every 5 s while the link is up; a lost link is re-established every 5 s through the session
// link's ReJoin until Disconnect.
//
//   auto* socket = SocketManager::Instance();
//   socket->Request(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION, {"0", "57"});   // fire and forget
//   auto login = co_await socket->RequestWithDataAsync<QuillmoorLoginData>(
//       QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK, token, {10003});           // awaited answer
//
// Link states: Idle (connected false, forceConnected false) -> Up (true, true) when a connect
// completes -> Lost (false, true) when a heartbeat cannot start -> Up again through the reconnect;
// Disconnect returns to Idle. OnSocketConnected / OnSocketDisconnected follow `connected` at the
// fixed step, on the main thread.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/SingletonComponent.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Pending.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Runtime.hpp"
#include "network/SocketCore.hpp"
#include "wire/Codes.hpp"

namespace Kestrane::Network {

class SocketNetwork;

class SocketManager : public Kestrane::Common::SingletonComponent<SocketManager> {
    // First member: the settings below refer into it.
    std::shared_ptr<SocketCore> core_ = std::make_shared<SocketCore>();

public:
    static constexpr double TimerPeriod = 5.0;
    // A server whose frames this client cannot read is tried again less and less often: after 5 s,
    // then twice as long after each such link, up to this; a link that then stays up as long
    // brings the 5 s back.
    static constexpr double MaxReconnectPeriod = 60.0;
    static constexpr double RequestTimeout = 30.0;
    // The largest response body accepted. Real payloads stay within a few kilobytes (the login
    // record with its card deck, a room of four members); 4 MiB leaves three orders of magnitude
    // of headroom while a hostile length can never make the client reserve gigabytes.
    static constexpr std::size_t DefaultMaxBodySize = 4u * 1024u * 1024u;

    SocketManager();
    ~SocketManager() override;

    engine::Event<> OnSocketConnected;
    engine::Event<> OnSocketDisconnected;
    std::string Host;
    // Settings (as a scene would set them). isDebug gates the traffic and connection log.
    std::atomic<bool>& isDebug;
    std::size_t maxBodySize = DefaultMaxBodySize;  // applies from the next Connect

    // --- Connection
    void Connect(const std::string& host, const std::string& port);
    void Disconnect();
    void Poll();
    // While on, the heartbeat goes out from the network thread (at once, then every 5 s) instead
    // of from the frames: for a module whose host stopped its frames (an app in the background).
    // Turned off, the next frame beats at once.
    void SetBackgroundHeartbeat(bool on);
    // The wait between two reconnects now (TimerPeriod unless the server sent unreadable frames).
    double ReconnectPeriod() const { return reconnectPeriod_; }
    // The first address of the list that is not IPv6 link-local (fe80::/10), or none.
    static std::optional<std::string> GetHostIPv4(const std::vector<std::string>& addressList);

    bool IsConnected() const { return core_->connected; }
    bool IsForceConnected() const { return core_->forceConnected; }
    // The socket as the network side last reported it (Broken: the loss is waiting to be noticed
    // by the next heartbeat).
    LinkState GetLinkState() const { return core_->State(); }
    // Bytes received and handled so far, over all links; what they carried is delivered at the
    // next frame.
    SocketCore::TestHooks& testHooks() { return core_->testHooks; }
    uint64_t ReceivedByteCount() const { return core_->receivedBytes.load(std::memory_order_acquire); }
    // Every complete response frame, as received, on the network thread (see SocketCore::SetFrameTap).
    void SetFrameTap(SocketCore::FrameTap tap) { core_->SetFrameTap(std::move(tap)); }

    // --- Sending. Each returns at once; an error says why the send could not start (no link,
    // or the failure that broke the link). Failures after the start are logged. A code is an int
    // or a request enumeration, sent as its integer value.
    template <RequestCodeEnum Code>
    std::error_code Request(Code code) {
        return Request(CodeValue(code));
    }
    std::error_code Request(int code) { return Request(code, std::span<const uint8_t>{}); }
    template <RequestCodeEnum Code>
    std::error_code Request(Code code, const std::vector<std::string>& lines) {
        return Request(CodeValue(code), lines);
    }
    std::error_code Request(int code, const std::vector<std::string>& lines);
    std::error_code Request(int code, std::span<const uint8_t> bytes);

    // --- Awaitable requests: the pending result completes on the main thread with the first
    // answer whose code is listed (none when that payload is neither a T nor a record derived
    // from T), or with a RequestTimeoutError after 30 s of frame time.
    template <class T, RequestCodeEnum Code>
    engine::Pending<std::shared_ptr<T>> RequestAsync(Code code, std::vector<int> responseCodes) {
        return RequestAsync<T>(CodeValue(code), std::move(responseCodes));
    }
    template <class T>
    engine::Pending<std::shared_ptr<T>> RequestAsync(int code, std::vector<int> responseCodes) {
        return RequestWithDataAsync<T>(code, std::span<const uint8_t>{}, std::move(responseCodes));
    }
    template <class T, RequestCodeEnum Code>
    engine::Pending<std::shared_ptr<T>> RequestWithDataAsync(Code code, std::string_view text,
                                                             std::vector<int> responseCodes) {
        return RequestWithDataAsync<T>(CodeValue(code), AsBytes(text), std::move(responseCodes));
    }
    template <class T, RequestCodeEnum Code>
    engine::Pending<std::shared_ptr<T>> RequestWithDataAsync(Code code, std::span<const uint8_t> data,
                                                             std::vector<int> responseCodes) {
        return RequestWithDataAsync<T>(CodeValue(code), data, std::move(responseCodes));
    }
    template <class T>
    engine::Pending<std::shared_ptr<T>> RequestWithDataAsync(int code, std::span<const uint8_t> data,
                                                             std::vector<int> responseCodes);

    // Network thread: offers a decoded frame to the waiting requests.
    void ProcessRequestQueue(int code, const ResponsePayload& payload) { core_->ProcessRequestQueue(code, payload); }
    std::size_t WaitingRequestCount() const { return core_->RequestCount(); }
    std::size_t KeptResponseCount() const { return core_->ResponseCount(); }

    // --- Main thread and logging
    void RenderSafety(std::function<void()> action) { core_->RenderSafety(std::move(action)); }
    void LogConsole(std::string_view message) const { core_->LogConsole(message); }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // One awaited request while its routine runs.
    struct Wait {
        uint64_t id = 0;
        int requestCode = 0;
        bool done = false;
        std::function<void(const ResponsePayload&)> complete;
        std::function<void(std::exception_ptr)> fail;
    };

    static std::span<const uint8_t> AsBytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }

    void StartWait(int code, std::span<const uint8_t> data, std::vector<int> responseCodes,
                   std::function<void(const ResponsePayload&)> complete, std::function<void(std::exception_ptr)> fail);
    engine::Routine CorRequest(std::shared_ptr<Wait> wait);
    void FinishWait(Wait& wait, std::exception_ptr error);
    void TickTimers();
    void TrackUnreadableLinks();
    void DisconnectCallBack(std::error_code error);

    std::unique_ptr<SocketNetwork> network_;
    engine::HookHandle networkHook_;
    std::vector<std::shared_ptr<Wait>> waits_;
    bool prevConnected = false;
    uint64_t seenConnects_ = 0;
    double heartbeatElapsed_ = 0;
    double reconnectElapsed_ = 0;
    double reconnectPeriod_ = TimerPeriod;
    uint64_t seenUnreadableLinks_ = 0;
    int unreadableRun_ = 0;         // links in a row ended by a frame that could not be read
    double upSinceUnreadable_ = 0;  // frame time the link has been up since the last of them
};

template <class T>
engine::Pending<std::shared_ptr<T>> SocketManager::RequestWithDataAsync(int code, std::span<const uint8_t> data,
                                                                        std::vector<int> responseCodes) {
    engine::Pending<std::shared_ptr<T>> pending;
    StartWait(
        code, data, std::move(responseCodes),
        [pending](const ResponsePayload& payload) mutable { pending.SetResult(payload.AsRecord<T>()); },
        [pending](std::exception_ptr error) mutable { pending.SetError(error); });
    return pending;
}

}  // namespace Kestrane::Network
