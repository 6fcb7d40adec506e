#pragma once
// What `yut client` and `yut play` add to the game scene to keep the user told about the link, and
// how long they let a server refuse every link before they give up.
#include <functional>
#include <string>

#include "engine/core/Ref.hpp"
#include "report/LinkReport.hpp"

namespace engine {
class Scene;
}
namespace Kestrane::Network {
class SocketManager;
}

namespace yut::app {

constexpr double RefusalLimitSeconds = 30.0;

// A LinkReport in the scene, writing its lines through `print`.
engine::Ref<LinkReport> AddLinkReport(engine::Scene& scene, std::function<void(const std::string&)> print);

// Whether a client run has nothing left to wait for on its link: the module retries a link that
// was up and got lost, never a first connection that failed. Once a link has been up, its end is
// never a failed first connection, whoever ends it: the server, or the module itself when it
// leaves the room after the results while the result screen waits for the person. Checked once
// a frame.
class FirstConnectionWatch {
public:
    // True once the first connection has failed; `socket` may be null (no scene yet).
    bool Failed(const Kestrane::Network::SocketManager* socket);

private:
    bool wasUp_ = false;
};

// Why the run stops when the server refused every link for RefusalLimitSeconds.
std::string RefusalMessage(const std::string& host, const std::string& port);

}  // namespace yut::app
