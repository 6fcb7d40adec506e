#include "network/SocketManager.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "network/SessionManager.hpp"
#include "network/SocketErrors.hpp"
#include "network/SocketNetwork.hpp"
#include "network/TrafficLog.hpp"
#include "wire/RequestFrame.hpp"

namespace Kestrane::Network {

namespace {

// Summed frame times can land a rounding error short of the period; a timer this close to it
// counts as due.
constexpr double TimerEpsilon = 1e-9;

// A decimal port as the host gives it: surrounding white space is allowed, anything else is not.
std::optional<uint16_t> ParsePort(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // std::from_chars takes no plus sign, so one is removed here. "+80" gives 80, "+" leaves an
    // empty text and "+-5" a negative value, and both of those are refused below.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, as in "80a"; the range check refuses numbers that
    // fit an int but not a port, such as 70000.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 || value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace

SocketManager::SocketManager() : isDebug(core_->isDebug), network_(std::make_unique<SocketNetwork>(core_)) {
    core_->disconnectHandler = [this](std::error_code error) { DisconnectCallBack(error); };
}

SocketManager::~SocketManager() {
    // After OnDestroy this does nothing, because Stop returns at once when the thread has already
    // been joined.
    if (network_) network_->Stop();
}

// Entries that do not parse are skipped. Despite the name, an IPv6 address that is not link-local
// is accepted, so the order of the list decides.
std::optional<std::string> SocketManager::GetHostIPv4(const std::vector<std::string>& addressList) {
    for (const auto& text : addressList) {
        asio::error_code error;
        auto address = asio::ip::make_address(text, error);
        if (error) continue;
        if (address.is_v6() && address.to_v6().is_link_local()) continue;
        return address.to_string();
    }
    return std::nullopt;
}

void SocketManager::Awake() {
    // What the network thread hands over (decoded messages for the observers, the end of a
    // disconnect) runs at the frame's network point, not at this component's place among the
    // Updates, so every observer sees a message at the same point of the frame.
    network_->SetModule(&runtime());
    networkHook_ = runtime().AddHook(engine::FramePhase::Network, [this] {
        if (isActiveAndEnabled()) core_->RunMainThreadActions();
    });
    // Both timers fire first at once, then every 5 s.
    heartbeatElapsed_ = TimerPeriod;
    reconnectElapsed_ = TimerPeriod;
    TickTimers();
}

void SocketManager::Update() {
    heartbeatElapsed_ += engine::Time::deltaTime();
    reconnectElapsed_ += engine::Time::deltaTime();
    TrackUnreadableLinks();
    TickTimers();
}

// A link dropped for a broken or undecodable frame would be dropped again at once: re-linking every
// 5 s for ever would only load the server, so the wait doubles each time, and the user is told once.
void SocketManager::TrackUnreadableLinks() {
    const uint64_t unreadable = core_->unreadableLinks.load();
    if (unreadable != seenUnreadableLinks_) {
        seenUnreadableLinks_ = unreadable;
        if (unreadableRun_++ == 0) {
            engine::Log::Warning(
                "The server at {} sent a frame this client cannot read; it is tried again in {:.0f} s, then twice as "
                "long each time that happens again, up to {:.0f} s",
                Host, TimerPeriod, MaxReconnectPeriod);
        }
        reconnectPeriod_ = std::min(MaxReconnectPeriod, TimerPeriod * std::ldexp(1.0, unreadableRun_ - 1));
        reconnectElapsed_ = 0;  // the wait starts at the drop
        upSinceUnreadable_ = 0;
        return;
    }
    if (unreadableRun_ == 0 || !core_->connected) return;
    upSinceUnreadable_ += engine::Time::deltaTime();
    if (upSinceUnreadable_ + TimerEpsilon >= MaxReconnectPeriod) {
        unreadableRun_ = 0;
        reconnectPeriod_ = TimerPeriod;
    }
}

void SocketManager::TickTimers() {
    if (heartbeatElapsed_ + TimerEpsilon >= TimerPeriod) {
        heartbeatElapsed_ = std::fmod(heartbeatElapsed_ + TimerEpsilon, TimerPeriod) - TimerEpsilon;
        if (core_->connected) Poll();
    }
    if (reconnectElapsed_ + TimerEpsilon >= reconnectPeriod_) {
        reconnectElapsed_ = std::fmod(reconnectElapsed_ + TimerEpsilon, reconnectPeriod_) - TimerEpsilon;
        if (!core_->connected && core_->forceConnected) {
            if (auto* session = SessionManager::Instance()) session->ReJoin();
        }
    }
}

// The events follow `connected` at the fixed step. A connect that completed since the last step
// raises OnSocketConnected even when `connected` looks unchanged (the link went down and came back
// up between two steps): the session link re-links on that event.
void SocketManager::FixedUpdate() {
    // `connected` must be read before the count. In the other order a connect completing in
    // between could pair true with the old count, and the same connect would raise
    // OnSocketConnected in this step and again in the next.
    const bool now = core_->connected;
    const uint64_t connects = core_->connectCount;
    if (now && connects != seenConnects_) {
        seenConnects_ = connects;
        // Observers get the missed loss before the new connect, so the events stay paired. Several
        // reconnects between two steps, say a count going from 1 to 3, still give a single pair.
        if (prevConnected) OnSocketDisconnected.Invoke();
        prevConnected = true;
        OnSocketConnected.Invoke();
        return;
    }
    if (now == prevConnected) return;
    prevConnected = now;
    if (now) {
        OnSocketConnected.Invoke();
    } else {
        OnSocketDisconnected.Invoke();
    }
}

// The name is looked up on the network thread: a slow resolver never holds up a frame. Meanwhile
// the link is Connecting; a name that gives no address puts the link back as it was.
void SocketManager::Connect(const std::string& host, const std::string& port) {
    Host = host;
    LogConsole("Start Connection: " + host);

    const auto portNumber = ParsePort(port);
    if (!portNumber) {
        engine::Log::Error("Connection to {} failed: the port \"{}\" is not a decimal port number", host, port);
        return;
    }
    const uint64_t generation = core_->BeginLink();
    network_->Connect(generation, host, *portNumber, maxBodySize);
}

void SocketManager::SetBackgroundHeartbeat(bool on) {
    if (on) {
        network_->KeepBeating(BuildRequestFrame(CodeValue(KestraneRequestCode::REQUEST_CODE_TELLTIME), {}),
                              std::chrono::milliseconds(static_cast<long>(TimerPeriod * 1000)));
    } else {
        network_->StopBeating();
        // The frames take the beat over with one at their next update.
        heartbeatElapsed_ = TimerPeriod;
    }
}

// The timer calls this only while `connected` is true, and the check lowers it on a broken link,
// so a loss is logged once and not at every period.
void SocketManager::Poll() {
    const auto check = core_->CheckHeartbeat();
    if (!check.hasLink) return;
    if (check.error) {
        engine::Log::Error("ErrorCode: {0} \n{1}", SocketErrorName(check.error), check.error.message());
        return;
    }
    const auto code = CodeValue(KestraneRequestCode::REQUEST_CODE_TELLTIME);
    if (core_->isDebug) LogConsole(RequestLine(code, {}));
    network_->Send(check.generation, BuildRequestFrame(code, {}));
}

std::error_code SocketManager::Request(int code, const std::vector<std::string>& lines) {
    const auto body = JoinLines(lines);
    return Request(code, std::span<const uint8_t>(body));
}

std::error_code SocketManager::Request(int code, std::span<const uint8_t> bytes) {
    // Logged before the check, so a refused request shows in the traffic log too, followed by its
    // error.
    if (core_->isDebug) LogConsole(RequestLine(code, bytes));
    uint64_t generation = 0;
    if (auto error = core_->CanSend(generation)) {
        engine::Log::Error("{0} was not sent: {1}", RequestCode::ToStringFromRequestCode(code), error.message());
        return error;
    }
    network_->Send(generation, BuildRequestFrame(code, bytes));
    return {};
}

void SocketManager::Disconnect() {
    // The link ends first, so that whatever the old connection still reports carries an outdated
    // generation and is ignored.
    core_->EndLink();  // clears connected and forceConnected with the link
    network_->Disconnect();
    core_->ClearRequests();
}

void SocketManager::DisconnectCallBack(std::error_code error) {
    if (error) {
        engine::Log::Error("Disconnect failed: {}", error.message());
        LogConsole("=====Socket Disconnect Failed");
        return;
    }
    OnSocketDisconnected.Invoke();
    LogConsole("=====Socket Disconnect Success");
}

// Exactly one of `complete` and `fail` is meant to run, once. When the send is refused, `fail`
// runs before this returns, so the caller receives a result that has already failed.
void SocketManager::StartWait(int code, std::span<const uint8_t> data, std::vector<int> responseCodes,
                              std::function<void(const ResponsePayload&)> complete,
                              std::function<void(std::exception_ptr)> fail) {
    auto wait = std::make_shared<Wait>();
    wait->requestCode = code;
    wait->complete = std::move(complete);
    wait->fail = std::move(fail);
    // Registered before the frame goes out, so an answer that comes at once finds it.
    wait->id = core_->AddRequest(SocketRequest{code, std::move(responseCodes)});
    if (auto error = Request(code, data)) {
        core_->RemoveRequest(wait->id);
        FinishWait(*wait, std::make_exception_ptr(
                              std::system_error(error, RequestCode::ToStringFromRequestCode(code) + " was not sent")));
        return;
    }
    // Listed before the routine starts, so that OnDestroy can reach it.
    waits_.push_back(wait);
    StartCoroutine(CorRequest(wait));
}

// The wait is taken by value because the coroutine outlives the call that started it and must
// share ownership.
engine::Routine SocketManager::CorRequest(std::shared_ptr<Wait> wait) {
    double remaining = RequestTimeout;
    while (!wait->done) {
        co_await engine::WaitForEndOfFrame{};
        remaining -= engine::Time::deltaTime();
        // The time limit is tested before the answer. With frames of 0.5 s, the 60th brings the
        // rest to exactly 0 and may still take an answer; the 61st times out even if one is there.
        if (remaining < 0) {
            core_->RemoveRequest(wait->id);
            FinishWait(*wait, std::make_exception_ptr(RequestTimeoutError(fmt::format(
                                  "{} got no answer within {} seconds",
                                  RequestCode::ToStringFromRequestCode(wait->requestCode), RequestTimeout))));
            break;
        }
        ResponsePayload payload;
        if (core_->TakeResponse(wait->id, payload)) {
            // Marked before the callback, which may run code that destroys this object; OnDestroy
            // then finds the wait done and does not fail it as well.
            wait->done = true;
            wait->complete(payload);
        }
    }
    std::erase(waits_, wait);
}

void SocketManager::FinishWait(Wait& wait, std::exception_ptr error) {
    if (wait.done) return;
    wait.done = true;
    wait.fail(std::move(error));
}

void SocketManager::OnDestroy() {
    Kestrane::Common::SingletonComponent<SocketManager>::OnDestroy();
    // From here on the hook runs no more queued actions, so observers get no deliveries during the
    // teardown.
    networkHook_.Reset();
    if (core_->connected) Disconnect();
    // The waiting routines end with this object: complete their results instead of leaving them
    // pending for ever.
    const auto waits = waits_;
    // Failing a wait can run the awaiting code, which may start another request, so the loop works
    // on a copy and not on the member list.
    waits_.clear();
    for (const auto& wait : waits) {
        core_->RemoveRequest(wait->id);
        FinishWait(*wait, std::make_exception_ptr(RequestTimeoutError(
                              fmt::format("{} got no answer: the socket client was destroyed",
                                          RequestCode::ToStringFromRequestCode(wait->requestCode)))));
    }
    // Comes last, since it lets the posted disconnect run before it joins the thread. It also
    // closes a link that was still connecting and so was not disconnected above.
    network_->Stop();
}

}  // namespace Kestrane::Network

YUT_COMPONENT(Kestrane::Network::SocketManager, isDebug, maxBodySize);
