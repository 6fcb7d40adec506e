#include "support/TestServer.hpp"

#include "server/ServerLog.hpp"
#include "wire/Codes.hpp"
#include "wire/CommonRecords.hpp"

#include <thread>

namespace support {

using namespace std::chrono_literals;

yut::server::ServerConfig TestServer::FastConfig() {
    yut::server::ServerConfig config;
    config.secret = "test secret, not for production";
    // Port 0 asks the system for a free port, so test programs running side by side do not
    // collide.
    config.port = 0;
    config.pace = yut::server::Pace::Fast;
    config.fillWait = 0ms;
    config.throwTime = 5s;
    config.moveTime = 5s;
    config.seed = 20240101;
    config.threads = 2;
    return config;
}

TestServer::TestServer(yut::server::ServerConfig config) : server_(std::move(config)) {
    // Set before Start, so the choice already holds while the server starts.
    yut::server::ServerLog::SetConsoleEnabled(std::getenv("YUT_TEST_LOG") != nullptr);
    server_.Start();
}

bool Eventually(const std::function<bool()>& fact, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!fact()) {
        if (std::chrono::steady_clock::now() >= until) return fact();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::optional<std::string> Link(ScriptedClient& client, const std::string& token) {
    using Kestrane::Network::KestraneResponseCode;
    using Kestrane::Network::QuillmoorRequestCode;
    using Kestrane::Network::QuillmoorResponseCode;
    client.SendText(static_cast<int32_t>(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK), token);
    // Next rather than WaitFor: a different response arriving first makes the link fail instead of
    // being skipped.
    auto login = client.Next();
    if (!login || login->code != static_cast<int32_t>(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS)) {
        return std::nullopt;
    }
    auto resume = client.Next();
    if (!resume ||
        resume->code != static_cast<int32_t>(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN)) {
        return std::nullopt;
    }
    return resume->As<Kestrane::Network::StringResponseData>().context;
}

}  // namespace support
