#pragma once
// One asynchronous question to the seat router (SeatRouter.hpp) on the load client's own thread:
// GET /seat for a user, answered with the game server's address and a token. HTTP/1.1 with
// "Connection: close", read to the end; nothing here blocks the thread.
//
//   RouterQuery::Ask(io, router, userId, name, failed, [](RouterQuery::Answer answer) { ... });
#include <asio.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace yut::load {

class RouterQuery {
public:
    struct Answer {
        bool ok = false;
        int status = 0;     // The HTTP status; 0 when the router could not be reached.
        std::string error;  // When not ok: the router's reason, or what failed.
        std::string host;
        uint16_t port = 0;
        std::string token;
    };

    // `failed`, when not empty, names the server (HOST:PORT) the user could not log in on.
    static void Ask(asio::io_context& io, const asio::ip::tcp::endpoint& router, int64_t userId,
                    const std::string& name, const std::string& failed, std::function<void(Answer)> done);

    // The answer in a whole HTTP response (exposed for tests).
    static Answer Parse(const std::string& response);
};

}  // namespace yut::load
