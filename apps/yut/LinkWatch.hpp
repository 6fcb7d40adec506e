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

namespace yut::app {

constexpr double RefusalLimitSeconds = 30.0;

// A LinkReport in the scene, writing its lines through `print`.
engine::Ref<LinkReport> AddLinkReport(engine::Scene& scene, std::function<void(const std::string&)> print);

// Why the run stops when the server refused every link for RefusalLimitSeconds.
std::string RefusalMessage(const std::string& host, const std::string& port);

}  // namespace yut::app
