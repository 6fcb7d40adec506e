/*
 * Holds what the main and network threads share: the link state, the waiting requests with their
 * answers, and the work queued for the main thread. Link reports carry a generation, and those
 * from a link that is no longer current are dropped. A complete frame is shown to the tap, decoded
 * by the binding of its code, offered to the waiting requests and collected in deliveries_.
 * FlushDeliveries posts the collected batch as one action, and RunMainThreadActions later notifies
 * the observers from it.
 */
#include "network/SocketCore.hpp"

#include <algorithm>

#include "engine/log/Log.hpp"
#include "network/ResponseCodeMap.hpp"
#include "network/SocketErrors.hpp"
#include "network/TrafficLog.hpp"

namespace Kestrane::Network {

void SocketCore::LogConsole(std::string_view message) const {
    // Relaxed order is enough, since the flag guards no other data.
    if (isDebug.load(std::memory_order_relaxed)) engine::Log::Info(message);
}

uint64_t SocketCore::BeginLink() {
    std::lock_guard lock(linkMutex_);
    // Kept for AbandonLink. If link 4 is Open, this call returns 5, and abandoning 5 makes link 4
    // current and Open again.
    stateBeforeLink_ = state_;
    reasonBeforeLink_ = reason_;
    state_ = LinkState::Connecting;
    reason_ = {};
    return ++generation_;
}

// The flags change under the link lock together with the generation, so a connect that completes
// while Disconnect runs either lands before it (and is cleared by it) or finds its link replaced.
uint64_t SocketCore::EndLink() {
    if (testHooks.linkEnding) testHooks.linkEnding();
    std::lock_guard lock(linkMutex_);
    connected = false;
    forceConnected = false;
    state_ = LinkState::None;
    reason_ = {};
    // The new number makes late reports from the ended link stale.
    return ++generation_;
}

void SocketCore::AbandonLink(uint64_t generation) {
    std::lock_guard lock(linkMutex_);
    // Only an attempt that is still connecting can be undone; one that has opened, failed or been
    // replaced is left alone.
    if (generation != generation_ || state_ != LinkState::Connecting) return;
    // No connection was made for it: the link before it, if any, is current again.
    --generation_;
    state_ = stateBeforeLink_;
    reason_ = reasonBeforeLink_;
}

void SocketCore::LinkOpened(uint64_t generation, const std::string& host) {
    std::lock_guard lock(linkMutex_);
    if (generation != generation_) return;
    // Runs with linkMutex_ held, so a hook that calls a method taking that lock would deadlock.
    if (testHooks.linkOpening) testHooks.linkOpening();
    state_ = LinkState::Open;
    LogConsole("Connection Successful: " + host);
    ++connectCount;
    connected = true;
    forceConnected = true;
}

void SocketCore::LinkFailed(uint64_t generation, std::error_code reason) {
    std::lock_guard lock(linkMutex_);
    // The first failure of a link keeps its reason; later ones are ignored. `connected` is not
    // touched here: CheckHeartbeat lowers it on its next run.
    if (generation != generation_ || state_ == LinkState::Broken) return;
    state_ = LinkState::Broken;
    reason_ = reason;
}

bool SocketCore::IsCurrent(uint64_t generation) const {
    std::lock_guard lock(linkMutex_);
    return generation == generation_;
}

std::error_code SocketCore::CanSend(uint64_t& generation) const {
    std::lock_guard lock(linkMutex_);
    // Filled in even when sending is refused. It is read under the same lock as the state, so both
    // describe the same link.
    generation = generation_;
    switch (state_) {
        case LinkState::Open: return {};
        case LinkState::Broken: return reason_;
        case LinkState::None:
        case LinkState::Connecting: break;
    }
    return std::make_error_code(std::errc::not_connected);
}

SocketCore::HeartbeatCheck SocketCore::CheckHeartbeat() {
    std::lock_guard lock(linkMutex_);
    // With no link, hasLink is false and the error is not_connected. A broken link gives hasLink
    // true and its stored reason. Only Open leaves the error empty, and so `connected` true.
    HeartbeatCheck check{state_ != LinkState::None, {}, generation_};
    if (state_ == LinkState::Broken) {
        check.error = reason_;
    } else if (state_ != LinkState::Open) {
        check.error = std::make_error_code(std::errc::not_connected);
    }
    connected = !check.error;
    return check;
}

LinkState SocketCore::State() const {
    std::lock_guard lock(linkMutex_);
    return state_;
}

uint64_t SocketCore::AddRequest(SocketRequest request) {
    std::lock_guard lock(requestMutex_);
    // Ids only grow and requests are appended, so list order is starting order, which TakeResponse
    // relies on.
    const uint64_t id = nextRequestId_++;
    requestList_.push_back({id, std::move(request)});
    return id;
}

void SocketCore::RemoveRequest(uint64_t id) {
    std::lock_guard lock(requestMutex_);
    std::erase_if(requestList_, [id](const WaitingRequest& w) { return w.id == id; });
}

bool SocketCore::TakeResponse(uint64_t id, ResponsePayload& payload) {
    std::lock_guard lock(requestMutex_);
    auto request =
        std::find_if(requestList_.begin(), requestList_.end(), [id](const WaitingRequest& w) { return w.id == id; });
    // The request may have been removed or cleared while its caller was still waiting; the payload
    // is then left untouched.
    if (request == requestList_.end()) return false;
    // An answer goes to the earliest-started request that lists its code, even when it arrives
    // while the waiting routines are being walked.
    for (auto answer = responseList_.begin(); answer != responseList_.end(); ++answer) {
        if (!request->request.IsAnsweredBy(answer->code)) continue;
        auto earliest = std::find_if(requestList_.begin(), requestList_.end(),
                                     [&](const WaitingRequest& w) { return w.request.IsAnsweredBy(answer->code); });
        // If requests 1 and 2 both list code 10003 and one such answer is kept, a call for 2 skips
        // it and returns false, while a call for 1 takes it.
        if (earliest != request) continue;
        payload = std::move(answer->payload);
        responseList_.erase(answer);
        requestList_.erase(request);
        return true;
    }
    return false;
}

void SocketCore::ProcessRequestQueue(int code, const ResponsePayload& payload) {
    std::lock_guard lock(requestMutex_);
    const bool awaited = std::any_of(requestList_.begin(), requestList_.end(),
                                     [code](const WaitingRequest& w) { return w.request.IsAnsweredBy(code); });
    // Unawaited answers are not kept, so a request added later cannot pick up an old one.
    if (!awaited) return;
    // A list or other non-record still completes the request, but with an empty payload.
    responseList_.push_back({code, payload.isResponseRecord ? payload : ResponsePayload{}});
}

void SocketCore::ClearRequests() {
    std::lock_guard lock(requestMutex_);
    // Both lists go under one lock, so no kept answer outlives the requests it was meant for.
    requestList_.clear();
    responseList_.clear();
}

std::size_t SocketCore::RequestCount() const {
    std::lock_guard lock(requestMutex_);
    return requestList_.size();
}

std::size_t SocketCore::ResponseCount() const {
    std::lock_guard lock(requestMutex_);
    return responseList_.size();
}

void SocketCore::DisconnectDone(std::error_code error) {
    RenderSafety([this, error] {
        if (disconnectHandler) disconnectHandler(error);
    });
}

void SocketCore::OnResponseHeader(const ResponseHeader& header) const {
    if (isDebug.load(std::memory_order_relaxed)) engine::Log::Info(ResponseLine(header.dataCode, header.dataSize));
}

void SocketCore::SetFrameTap(FrameTap tap) {
    // Shared ownership keeps a tap alive while a frame is still passing through it, even if it is
    // replaced meanwhile. An empty tap stores null, which turns tapping off.
    auto shared = tap ? std::make_shared<const FrameTap>(std::move(tap)) : nullptr;
    std::lock_guard lock(tapMutex_);
    frameTap_ = std::move(shared);
}

void SocketCore::OnDataReceive(const ResponseHeader& header, std::span<const uint8_t> body) {
    std::shared_ptr<const FrameTap> tap;
    {
        std::lock_guard lock(tapMutex_);
        tap = frameTap_;
    }
    // Called outside the lock, so the tap may itself call SetFrameTap. It comes before the lookup,
    // so frames with unbound codes are seen too.
    if (tap) (*tap)(header, body);

    const auto* binding = ResponseCodeMap::GetResponseType(header.dataCode);
    if (binding == nullptr) return;  // not a bound code: the body is dropped

    ResponsePayload payload = binding->Decode(body, header.dataCount);
    if (isDebug.load(std::memory_order_relaxed)) {
        // For a secret response only the body's size is passed on for the log, never its content.
        const std::string json = IsSecretResponse(header.dataCode) ? RedactedBody(body.size()) : binding->Dump(payload);
        engine::Log::Info(ResponseTypeLine(payload.typeName, json));
    }
    // Must come before the move on the next line, which empties the payload; the request's copy
    // shares the same record.
    ProcessRequestQueue(header.dataCode, payload);
    deliveries_.push_back({binding, header.dataCode, std::move(payload)});
}

void SocketCore::FlushDeliveries() {
    if (deliveries_.empty()) return;
    RenderSafety([deliveries = std::move(deliveries_)] {
        for (const auto& delivery : deliveries) {
            // A failing observer ends that delivery only; the next message is delivered as usual.
            try {
                delivery.binding->Notify(delivery.code, delivery.payload);
            } catch (const std::exception& e) {
                engine::Log::Error("An observer of {} failed: {}",
                                   ResponseCode::ToStringFromResponseCode(delivery.code), e.what());
            }
        }
    });
    // A moved-from vector is not guaranteed to be empty, so it is cleared before the next read
    // adds to it.
    deliveries_.clear();
}

void SocketCore::RenderSafety(std::function<void()> action) {
    mainThreadQueue_.Enqueue(std::move(action));
    // Counted after the action is queued, so the main thread may run it before it is counted. With
    // one counted and one uncounted action, RunAll returns 2, the count drops to -1, and this add
    // brings it back to 0.
    queued_.fetch_add(1, std::memory_order_release);
}

void SocketCore::RunMainThreadActions() {
    if (queued_.load(std::memory_order_acquire) == 0) return;
    // Subtracts the number actually run instead of resetting to zero, so that actions queued
    // meanwhile stay counted for the next frame.
    queued_.fetch_sub(mainThreadQueue_.RunAll(), std::memory_order_acq_rel);
}

}  // namespace Kestrane::Network
