#pragma once
// The state the socket client shares between the main thread and its network thread, and the
// network-side handling of a complete frame (decode, log, offer to waiting requests, queue the
// delivery). SocketManager owns it and the network side keeps it alive while handlers run.
//
//   main thread                              network thread
//   -----------                              --------------
//   Connect / Request / Disconnect  --post-->  SocketConnection (socket, receive loop, writes)
//   reads connected, link state     <-atomic-  ConnectCallBack, receive loop end, send failure
//   mainThreadQueue.RunAll()        <-queue--  OnDataReceive: notify observers, raise events
//   CorRequest takes responseList   <-lock--   ProcessRequestQueue appends to responseList
//
// A link is numbered by its generation: every Connect and Disconnect starts a new one, and what a
// replaced connection still reports is ignored.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/MainThreadQueue.hpp"
#include "network/ResponseCodeMap.hpp"
#include "network/ResponsePayload.hpp"
#include "wire/ResponseHeader.hpp"
#include "wire/SocketRequest.hpp"

namespace Kestrane::Network {

enum class LinkState { None, Connecting, Open, Broken };

class SocketCore {
public:
    struct WaitingRequest {
        uint64_t id = 0;
        SocketRequest request;
    };
    struct Response {
        int code = 0;
        ResponsePayload payload;  // a single response record, empty otherwise
    };

    // The link flags are read anywhere and written only under the link lock, with the generation.
    std::atomic<bool> connected{false};
    // Completed connects so far; raised before `connected`, so a true `connected` always comes
    // with its count. Lets the fixed step see a link that went down and up between two steps.
    std::atomic<uint64_t> connectCount{0};
    std::atomic<bool> forceConnected{false};
    std::atomic<bool> isDebug{true};
    // Links ended because a frame was broken or could not be decoded; raised before the link ends.
    std::atomic<uint64_t> unreadableLinks{0};
    // Bytes the receive loop has handled, over all links. A read counts once every delivery it
    // carried is queued for the main thread, so the next frame hands them out.
    std::atomic<uint64_t> receivedBytes{0};

    // Seams for tests that force an interleaving of the two threads; empty otherwise. Set them
    // before Connect. linkOpening runs on the network thread when a connect has completed for the
    // current link, before the link counts as up; linkEnding on the main thread when Disconnect
    // ends the link, before the link lock is taken.
    // resolve, when set, stands in for the name lookup on the network thread (the host's addresses
    // as text; throws std::system_error when the name does not resolve).
    struct TestHooks {
        std::function<void()> linkOpening;
        std::function<void()> linkEnding;
        std::function<std::vector<std::string>(const std::string& host)> resolve;
    } testHooks;

    // Sees every complete response frame as it came off the wire (the 12-byte header, parsed, and
    // the body), on the network thread, before it is decoded: how a match is recorded for replay.
    // It must not throw. Any thread may set or clear it; frames handled after the call see it.
    using FrameTap = std::function<void(const ResponseHeader& header, std::span<const uint8_t> body)>;
    void SetFrameTap(FrameTap tap);

    // Work for the main thread (any thread), and running it (main thread, every frame). The count
    // lets an idle frame skip the queue's lock, so the network thread rarely waits for it.
    void RenderSafety(std::function<void()> action);
    void RunMainThreadActions();

    // Logging: any thread.
    void LogConsole(std::string_view message) const;

    // Link state: the main thread starts and ends links, the network thread reports on them.
    uint64_t BeginLink();  // a Connect: the new link is Connecting
    // The link's name gave no address to connect to (network thread): the link before it (its
    // generation and state) is current again, if no other link has started or ended since.
    void AbandonLink(uint64_t generation);
    uint64_t EndLink();  // a Disconnect: no link
    void LinkOpened(uint64_t generation, const std::string& host);
    void LinkFailed(uint64_t generation, std::error_code reason);  // carried until the next link
    bool IsCurrent(uint64_t generation) const;
    // Whether a send may start now; the error says why not.
    std::error_code CanSend(uint64_t& generation) const;
    // The heartbeat's check (main thread): whether a beat may go out on the current link, with
    // `connected` set to the answer under the link lock. hasLink is false when no link was ever
    // started or Disconnect ended it.
    struct HeartbeatCheck {
        bool hasLink = false;
        std::error_code error;
        uint64_t generation = 0;
    };
    HeartbeatCheck CheckHeartbeat();
    LinkState State() const;

    // Requests waiting for an answer and the answers kept for them, guarded by one lock.
    uint64_t AddRequest(SocketRequest request);
    void RemoveRequest(uint64_t id);
    // The first kept answer whose code the request lists; taking it also removes the request.
    bool TakeResponse(uint64_t id, ResponsePayload& payload);
    void ProcessRequestQueue(int code, const ResponsePayload& payload);
    void ClearRequests();
    std::size_t RequestCount() const;
    std::size_t ResponseCount() const;

    // The end of an orderly disconnect (network thread): runs the handler on the main thread.
    std::function<void(std::error_code)> disconnectHandler;  // set before the network thread starts
    void DisconnectDone(std::error_code error);

    // Network thread: one complete response frame. Throws when the body cannot be decoded or
    // handled; the receive loop then ends.
    void OnResponseHeader(const ResponseHeader& header) const;
    void OnDataReceive(const ResponseHeader& header, std::span<const uint8_t> body);
    // Network thread: hands the deliveries of the frames handled since the last flush to the main
    // thread as one action (one read often carries many frames).
    void FlushDeliveries();

private:
    struct Delivery;

    engine::MainThreadQueue mainThreadQueue_;
    std::atomic<int> queued_{0};
    std::vector<Delivery> deliveries_;  // network thread only

    mutable std::mutex tapMutex_;
    std::shared_ptr<const FrameTap> frameTap_;

    mutable std::mutex linkMutex_;
    uint64_t generation_ = 0;
    LinkState state_ = LinkState::None;
    std::error_code reason_;
    LinkState stateBeforeLink_ = LinkState::None;
    std::error_code reasonBeforeLink_;

    mutable std::mutex requestMutex_;
    uint64_t nextRequestId_ = 1;
    std::vector<WaitingRequest> requestList_;
    std::deque<Response> responseList_;
};

struct SocketCore::Delivery {
    const ResponseCodeMap* binding;
    int code;
    ResponsePayload payload;
};

}  // namespace Kestrane::Network
