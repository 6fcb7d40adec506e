// The admin port over loopback HTTP, and the metrics it serves checked by the Prometheus tools.
#include "server/GameServer.hpp"
#include "server/ServerMetrics.hpp"
#include "server/admin/AdminServer.hpp"
#include "support/ScriptedClient.hpp"
#include "support/TestServer.hpp"
#include "wire/Codes.hpp"

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using support::Code;
using support::ScriptedClient;
using support::TestServer;

const int32_t ROOM_ENTER = Code(Kestrane::Network::KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS);
const int32_t GAME_END = Code(Kestrane::Network::QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END);

struct AdminFixture {
    // The members are built in the order they are declared: the game server, the admin server on
    // top of it, then the client. The comma expression starts the admin server before asking for
    // its port, so the client gets the port of a server that has been started.
    explicit AdminFixture(ServerConfig config = TestServer::FastConfig())
        : server(std::move(config)), admin(server.Server(), {}), client("127.0.0.1", (admin.Start(), admin.Port())) {
        client.set_read_timeout(5s);
    }
    TestServer server;
    AdminServer admin;
    httplib::Client client;
};

// Polls the admin port until the predicate holds for an answer, within the deadline.
template <class Predicate>
httplib::Result WaitForAnswer(httplib::Client& client, const std::string& path, Predicate holds,
                              std::chrono::milliseconds deadline = 5s) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        auto result = client.Get(path);
        // The deadline is looked at only after a request, so at least one is sent. At the deadline
        // the last result comes back even if the predicate refused it or the request itself
        // failed, so callers must check it again.
        if ((result && holds(*result)) || std::chrono::steady_clock::now() >= until) return result;
        std::this_thread::yield();
    }
}

TEST(AdminServerTest, AnswersItsThreeGetsAndRefusesEverythingElse) {
    AdminFixture f;
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* bodyHas;
    };
    // The path is judged before the method: POST on /healthz gives 405, while POST on the unknown
    // /quitquitquit gives 404. Paths must match whole, so /metrics/extra is not taken for
    // /metrics.
    const Case cases[] = {
        {"GET", "/healthz", 200, "ok"},
        {"GET", "/readyz", 200, "ready"},
        {"GET", "/metrics", 200, "# TYPE yut_matches_started_total counter"},
        {"POST", "/healthz", 405, "only GET"},
        {"PUT", "/metrics", 405, "only GET"},
        {"DELETE", "/readyz", 405, "only GET"},
        {"HEAD", "/healthz", 405, ""},
        {"GET", "/", 404, "serves /healthz"},
        {"GET", "/metrics/extra", 404, "serves /healthz"},
        {"POST", "/quitquitquit", 404, "serves /healthz"},
    };
    for (const auto& c : cases) {
        // A request filled in by hand lets one loop send any method in the table.
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        auto result = f.client.send(request);
        ASSERT_TRUE(result) << c.method << " " << c.path;
        EXPECT_EQ(result->status, c.status) << c.method << " " << c.path;
        EXPECT_NE(result->body.find(c.bodyHas), std::string::npos) << c.method << " " << c.path << ": " << result->body;
        if (c.status == 405) {
            // HTTP requires a 405 answer to name the allowed methods in its Allow header.
            EXPECT_EQ(result->get_header_value("Allow"), "GET");
        }
    }
    auto metrics = f.client.Get("/metrics");
    ASSERT_TRUE(metrics);
    // The 0.0.4 is the version of the Prometheus text format, not of this server.
    EXPECT_EQ(metrics->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
}

TEST(AdminServerTest, RefusesOversizedBodiesAndHeaders) {
    AdminFixture f;
    httplib::Request withBody;
    withBody.method = "GET";
    withBody.path = "/metrics";
    // The same GET without a body is answered with 200, so it is the 64 KiB body that turns the
    // answer into 413.
    withBody.body = std::string(64 * 1024, 'x');
    withBody.set_header("Content-Type", "text/plain");
    auto body = f.client.send(withBody);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->status, 413);
    auto posted = f.client.Post("/metrics", std::string(64 * 1024, 'x'), "text/plain");
    ASSERT_TRUE(posted);
    // A POST without a body to a served path gets 405. Here the size is refused first, so the
    // answer is 413.
    EXPECT_EQ(posted->status, 413);

    httplib::Headers headers{{"X-Filler", std::string(64 * 1024, 'y')}};
    auto header = f.client.Get("/healthz", headers);
    // Both a dropped connection and an error status count as a refusal. The connection may be
    // unusable after either, so the next check uses a new client.
    EXPECT_TRUE(!header || header->status >= 400) << "a 64 KiB header line is not served";
    // The port still answers afterwards.
    auto after = httplib::Client("127.0.0.1", f.admin.Port()).Get("/healthz");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST(AdminServerTest, HealthFollowsTheGamePortAndReadinessSaysFullAtTheRoomLimit) {
    auto config = TestServer::FastConfig();
    // The single room this player opens is enough to reach the limit.
    config.maxRooms = 1;
    config.throwTime = 1h;  // The match waits on the player: the room stays open.
    AdminFixture f(config);
    ScriptedClient player(f.server.Port());
    ASSERT_TRUE(support::Link(player, f.server.Token(5, "mina")));
    ASSERT_TRUE(player.WaitFor(ROOM_ENTER));

    // Polled rather than asked once, so the test does not rely on readiness having changed by the
    // time the player hears of the room. The status is checked again below because the poll also
    // returns at its deadline.
    auto ready = WaitForAnswer(f.client, "/readyz", [](const httplib::Response& r) { return r.status == 503; });
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->status, 503);
    EXPECT_EQ(ready->body, "full: 1 rooms open, the limit is 1\n");

    // Only the game server stops. The admin server keeps listening, so the health check gets a 503
    // answer instead of a refused connection.
    f.server.Server().Stop();
    auto health = f.client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
}

TEST(AdminServerTest, MetricsCountAPlayedMatchWithoutUserValuesInLabels) {
    auto config = TestServer::FastConfig();
    config.throwTime = 10ms;  // The server's time-outs play the seat.
    config.moveTime = 10ms;
    AdminFixture f(config);
    {
        // The client lives only in this block, so it is gone before the test waits for the open
        // rooms and connections to fall to zero.
        ScriptedClient player(f.server.Port());
        // The id and the name are chosen to be easy to find: both are searched for in the whole
        // metrics page below.
        ASSERT_TRUE(support::Link(player, f.server.Token(4242, "name-in-no-label")));
        ASSERT_TRUE(player.WaitFor(GAME_END, 60s));
        player.SendText(Code(Kestrane::Network::KestraneRequestCode::REQUEST_CODE_EXITROOM), "");
    }
    const auto& metrics = f.server.Server().Metrics();
    // The page is read once the server has counted the close: a page rendered while the close was
    // still being counted would show it open.
    ASSERT_TRUE(support::Eventually([&] { return metrics.RoomsOpen() == 0 && metrics.ConnectionsOpen() == 0; }));
    auto closed = f.client.Get("/metrics");
    ASSERT_TRUE(closed);
    const std::string& text = closed->body;
    // Each expected text ends with a line break so that a value matches whole: without it, a count
    // of 1 would also be found in 10 or 12. One player and one match give 1 in each total and
    // histogram count, and the gauges are back at 0.
    for (const char* line :
         {"yut_matches_started_total 1\n", "yut_matches_finished_total 1\n", "yut_matches_abandoned_total 0\n",
          "yut_logins_total{outcome=\"accepted\"} 1\n", "yut_connections_accepted_total 1\n",
          "yut_connections_closed_total{reason=\"by_client\"} 1\n", "yut_connections 0\n",
          "yut_rooms{phase=\"playing\"} 0\n", "yut_match_length_seconds_count 1\n", "yut_login_seconds_count 1\n",
          "yut_draining 0\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << "missing " << line << "in\n" << text;
    }
    EXPECT_EQ(text.find("4242"), std::string::npos);
    EXPECT_EQ(text.find("name-in-no-label"), std::string::npos);
    EXPECT_GT(metrics.framesSent.load(), 10u);
    // More bytes than frames means that a frame counts for more than one byte on average.
    EXPECT_GT(metrics.bytesSent.load(), metrics.framesSent.load());
}

// `promtool check metrics` reads the exposition from its standard input and says nothing when
// every family is well formed and well named.
TEST(AdminServerTest, PromtoolFindsNothingToSayAboutTheMetrics) {
    if (std::system("command -v promtool > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "promtool is not installed (Debian's prometheus package has it): the check is skipped";
    }
    // The metrics object renders without a game server, so a few values set by hand are enough.
    // The two observations give the histograms samples at very different scales, 3 ms and 95 s.
    ServerMetrics metrics;
    ++metrics.matchesStarted;
    metrics.actionLatency.Observe(3ms);
    metrics.matchLength.Observe(95s);
    // The process id keeps test processes running at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("yut-promtool-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto input = dir / "metrics.txt";
    const auto output = dir / "promtool.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before promtool reads it.
    std::ofstream(input) << metrics.Render();
    // The order of the redirections matters: 2>&1 comes after the output file, so error messages
    // land in that file too.
    const std::string command = "promtool check metrics < " + input.string() + " > " + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream said(output);
    const std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 0) << text;
    // Checked apart from the exit status, so a remark fails the test even if promtool exits with
    // 0.
    EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace yut::server
