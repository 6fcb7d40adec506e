// The seat router in front of real servers on loopback, each with its admin port: which server it
// picks, and a routed load run that keeps playing while a server drains.
#include "load/LoadRun.hpp"
#include "load/RouterQuery.hpp"
#include "load/SeatRouter.hpp"

#include "server/ServerMetrics.hpp"
#include "server/admin/AdminServer.hpp"
#include "support/ScriptedClient.hpp"
#include "support/TestServer.hpp"

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <future>

namespace yut::load {
namespace {

using namespace std::chrono_literals;

// A game server with its admin port.
struct FleetServer {
    explicit FleetServer(server::ServerConfig config = support::TestServer::FastConfig())
        : game(std::move(config)), admin(game.Server(), {}) {
        admin.Start();
    }
    RoutedServer Routed() const { return {"127.0.0.1", game.Port(), admin.Port()}; }
    support::TestServer game;
    server::AdminServer admin;
};

SeatRouterOptions RouterFor(std::initializer_list<const FleetServer*> servers) {
    SeatRouterOptions options;
    for (const auto* s : servers) options.servers.push_back(s->Routed());
    options.secret = support::TestServer::FastConfig().secret;
    options.fillWait = 1h;      // Seats go in fours, whatever the pace of the questions.
    options.pollInterval = 1h;  // The tests poll when they want to.
    return options;
}

struct Seat {
    int status = 0;
    std::string body;
    uint16_t port = 0;
    std::string token;
};

Seat Ask(uint16_t routerPort, const std::string& query) {
    httplib::Client client("127.0.0.1", routerPort);
    auto result = client.Get("/seat?" + query);
    Seat seat;
    if (!result) return seat;
    seat.status = result->status;
    seat.body = result->body;
    if (seat.status == 200) {
        const auto json = nlohmann::json::parse(seat.body);
        seat.port = json["port"].get<uint16_t>();
        seat.token = json["token"].get<std::string>();
    }
    return seat;
}

std::future<void> DrainOf(FleetServer& server) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    server.game.Server().Drain([done] { done->set_value(); });
    return future;
}

TEST(SeatRouterTest, SendsSeatsInFoursToOneServerWithATokenItTakes) {
    FleetServer a, b;
    SeatRouter router(RouterFor({&a, &b}));
    router.Start();
    std::vector<uint16_t> ports;
    for (int user = 1; user <= 8; ++user) {
        const auto seat = Ask(router.Port(), "user=" + std::to_string(user) + "&name=p" + std::to_string(user));
        ASSERT_EQ(seat.status, 200) << seat.body;
        ports.push_back(seat.port);
        if (user == 1) {
            support::ScriptedClient client(seat.port);
            EXPECT_TRUE(support::Link(client, seat.token)) << "the server takes the router's token";
        }
    }
    for (int i = 1; i < 4; ++i) EXPECT_EQ(ports[static_cast<std::size_t>(i)], ports[0]);
    for (int i = 5; i < 8; ++i) EXPECT_EQ(ports[static_cast<std::size_t>(i)], ports[4]);
    EXPECT_NE(ports[0], ports[4]) << "the next room goes to the server with the fewest rooms and seats sent";
}

TEST(SeatRouterTest, ADrainingOrFailedServerIsNotPickedAndNoReadyServerIs503) {
    FleetServer a, b;
    SeatRouter router(RouterFor({&a, &b}));
    router.Start();
    auto drainedA = DrainOf(a);
    router.PollNow();
    for (int user = 1; user <= 6; ++user) {
        const auto seat = Ask(router.Port(), "user=" + std::to_string(user) + "&name=x");
        ASSERT_EQ(seat.status, 200);
        EXPECT_EQ(seat.port, b.game.Port()) << "never the draining server";
    }
    // A client that could not log in on b reports it: b is not picked until a poll finds it ready.
    const auto refused = Ask(router.Port(), "user=7&name=x&failed=127.0.0.1:" + std::to_string(b.game.Port()));
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, "no ready server: 2 servers, 0 ready (2 not ready, 0 unreachable)\n");
    router.PollNow();
    EXPECT_EQ(Ask(router.Port(), "user=8&name=x").port, b.game.Port()) << "ready again after a poll";

    b.game.Server().Stop();
    router.PollNow();
    const auto none = Ask(router.Port(), "user=9&name=x");
    EXPECT_EQ(none.status, 503);
    EXPECT_EQ(none.body, "no ready server: 2 servers, 0 ready (2 not ready, 0 unreachable)\n");
}

TEST(SeatRouterTest, RefusesQuestionsWithoutAValidUserAndName) {
    FleetServer a;
    SeatRouter router(RouterFor({&a}));
    router.Start();
    for (const char* query : {"", "user=7", "name=x", "user=0&name=x", "user=-3&name=x", "user=7x&name=x",
                              "user=7&name="
                              "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}) {
        EXPECT_EQ(Ask(router.Port(), query).status, 400) << query;
    }
}

TEST(SeatRouterTest, ServersAreNamedByHostGamePortAndAdminPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t game;
        uint16_t admin;
    };
    for (const auto& c :
         {Case{"127.0.0.1:7001/9001", true, "127.0.0.1", 7001, 9001}, Case{"7002/9002", true, "127.0.0.1", 7002, 9002},
          Case{"10.1.2.3:7003/9003", true, "10.1.2.3", 7003, 9003}, Case{"7001", false, "", 0, 0},
          Case{"host:7001/", false, "", 0, 0}, Case{"host:0/9001", false, "", 0, 0},
          Case{"host:7001/70000", false, "", 0, 0}, Case{"host:x/9001", false, "", 0, 0}}) {
        RoutedServer server;
        EXPECT_EQ(ParseRoutedServer(c.text, server), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(server.host, c.host) << c.text;
        EXPECT_EQ(server.gamePort, c.game) << c.text;
        EXPECT_EQ(server.adminPort, c.admin) << c.text;
    }
}

TEST(SeatRouterTest, AnswersParseIntoAServerAndToken) {
    struct Case {
        const char* response;
        bool ok;
        const char* error;
    };
    for (const auto& c : {
             Case{"HTTP/1.1 200 OK\r\nContent-Length: 44\r\n\r\n{\"host\":\"127.0.0.1\",\"port\":7001,\"token\":\"t\"}",
                  true, ""},
             Case{"HTTP/1.1 503 Service Unavailable\r\n\r\nno ready server: 1 servers\n", false,
                  "no ready server: 1 servers"},
             Case{"HTTP/1.1 200 OK\r\n\r\n{\"host\":\"127.0.0.1\"}", false,
                  "the router's answer has no host, port and token"},
             Case{"garbage", false, "the router's answer is not HTTP"},
         }) {
        const auto answer = RouterQuery::Parse(c.response);
        EXPECT_EQ(answer.ok, c.ok) << c.response;
        EXPECT_EQ(answer.error, c.error) << c.response;
        if (c.ok) {
            EXPECT_EQ(answer.port, 7001);
        }
    }
}

// Routed clients play their matches one after the other on new connections while one server
// drains: every match is finished, none abandoned, and the drained server exits its drain.
TEST(SeatRouterTest, ARoutedLoadRunKeepsPlayingWhileAServerDrains) {
    auto config = support::TestServer::FastConfig();
    // Rooms of four routed clients. The drain sends the seats waiting on the draining server back to
    // the router, and a group can land split over the two servers: as in a fleet, bots then fill a
    // room whose seats did not all come.
    config.fillWait = 2s;
    FleetServer a(config), b(config);
    auto options = RouterFor({&a, &b});
    options.pollInterval = 50ms;
    SeatRouter router(options);
    router.Start();

    LoadOptions load;
    load.routerPort = router.Port();
    load.rooms = 4;
    load.matches = 6;
    load.thinkMs = 5;
    load.maxSeconds = 60;
    load.progress = false;
    LoadRun run(load, 0, load.rooms, 0);
    std::future<void> drained;
    bool draining = false;
    const auto result = run.Run([&](const LoadProgress& p, int64_t) {
        if (!draining && p.seatsDone >= 16) {
            drained = DrainOf(a);
            draining = true;
        }
    });
    ASSERT_TRUE(draining);
    EXPECT_EQ(drained.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(result.counts.errors, 0);
    EXPECT_EQ(result.counts.closed, 0);
    EXPECT_EQ(result.unfinished, 0);
    EXPECT_EQ(result.counts.seatsDone, 4 * 4 * 6);
    const auto& ma = a.game.Server().Metrics();
    const auto& mb = b.game.Server().Metrics();
    EXPECT_EQ(ma.matchesAbandoned + mb.matchesAbandoned, 0u);
    EXPECT_EQ(ma.matchesStarted + mb.matchesStarted, ma.matchesFinished + mb.matchesFinished);
    // A split group plays in two rooms (bots in the other seats), so there may be more matches.
    EXPECT_GE(ma.matchesFinished + mb.matchesFinished, 4u * 6);
}

}  // namespace
}  // namespace yut::load
