/*
 * Gives a client run its view of the link: a report component placed in the scene, a test polled
 * by the frame loop for a first connection that failed, and the text shown when the refusal limit
 * is reached.
 */
#include "LinkWatch.hpp"

#include <fmt/format.h>

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "network/SocketManager.hpp"

namespace yut::app {

engine::Ref<LinkReport> AddLinkReport(engine::Scene& scene, std::function<void(const std::string&)> print) {
    auto* report = scene.CreateObject("LinkReport").AddComponent<LinkReport>();
    report->output = std::move(print);
    return engine::Ref<LinkReport>(report);
}

bool FirstConnectionWatch::Failed(const Kestrane::Network::SocketManager* socket) {
    // A missing socket or an empty Host counts as not failed yet, so polling may begin before the
    // scene or the session is there.
    if (socket == nullptr || wasUp_ || socket->Host.empty()) return false;
    if (socket->IsConnected() || socket->IsForceConnected()) {
        wasUp_ = true;
        return false;
    }
    // Reached only while no link has been up: with a Host set, a state other than Connecting or
    // Open means failure.
    const auto state = socket->GetLinkState();
    return state != Kestrane::Network::LinkState::Connecting && state != Kestrane::Network::LinkState::Open;
}

std::string RefusalMessage(const std::string& host, const std::string& port) {
    return fmt::format(
        "the server at {} port {} closed every link before the login for {:.0f} s: it does not accept this "
        "session token (expired, or signed with another secret; was the server restarted with a new one?)",
        host, port, RefusalLimitSeconds);
}

}  // namespace yut::app
