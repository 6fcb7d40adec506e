// What the desktop host tells its user about the link: a loss, the link coming back, a new match in
// place of the one in progress, and a server that closes every link before the login.
#include "report/LinkReport.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "game/ModuleFixture.hpp"
#include "support/WireBody.hpp"
#include "wire/ByteConverter.hpp"

namespace yut {
namespace {

constexpr int LoginSuccess = 10003;
constexpr int RoomEnter = 10001;

class LinkReportTest : public support::ModuleFixture {
protected:
    void SetUp() override {
        BootAndLink();
        report = module->runtime().activeScene().CreateObject("LinkReport").AddComponent<LinkReport>();
        report->output = [this](const std::string& line) { lines.push_back(line); };
        pump->Step();  // Start: the report registers
    }

    void Login(const std::string& userName = "") {
        server.SendFrame(LoginSuccess, 1, support::LoginBody(42, userName));
        ASSERT_TRUE(pump->Until([&] { return report->LoggedIn(); }));
    }

    void EnterRoom(int64_t roomId, int seat = 0) {
        yut::UserRoomDetailData room;
        room.roodId = roomId;
        room.myIndex = seat;
        room.maxUser = 4;
        server.SendFrame(RoomEnter, 1, Kestrane::Network::ByteConverter::ToByteArray(room));
        ASSERT_TRUE(pump->Until([&] { return report->RoomId() == roomId; }));
    }

    // Drops the link from the server's side and runs frame time until the client has noticed it
    // (a failing heartbeat) and connected again (the reconnect timer), with the link request sent.
    void DropAndReconnect() {
        const auto links = server.FrameCount(SessionLink);
        server.Drop();
        ASSERT_TRUE(pump->Until([&] { return Socket()->GetLinkState() == Kestrane::Network::LinkState::Broken; }));
        pump->Advance(5.0, [&] { return !Socket()->IsConnected(); });
        ASSERT_TRUE(pump->Until([&] { return Socket()->IsConnected(); }));
        pump->Step();
        ASSERT_TRUE(pump->Until([&] { return server.FrameCount(SessionLink) == links + 1; }));
    }

    std::size_t Count(const std::string& fragment) const {
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
    }

    LinkReport* report = nullptr;
    std::vector<std::string> lines;
};

TEST_F(LinkReportTest, ALostLinkThatComesBackIsToldAndSoIsANewMatchInPlaceOfTheOldOne) {
    Login();
    EnterRoom(5);
    EXPECT_TRUE(lines.empty());

    DropAndReconnect();
    EXPECT_EQ(Count("The link to the server is lost"), 1u);
    EXPECT_EQ(Count("The link is back"), 0u) << "back means linked again, not merely connected";
    Login();
    EXPECT_EQ(Count("The link is back: linked again as"), 1u);

    EnterRoom(5);  // the same room again (a fresh start replays the match): the same match
    const auto sent = server.SentByteCount();
    ASSERT_TRUE(pump->Until([&] { return Socket()->ReceivedByteCount() >= sent; }));
    pump->Step(0.0);  // delivered by now
    EXPECT_EQ(Count("new match"), 0u);
    EnterRoom(9);
    EXPECT_EQ(Count("The server started a new match (room 9) instead of the one in progress (room 5)"), 1u);
    EnterRoom(9, 2);  // a restarted server numbers its rooms anew: the seat tells
    EXPECT_TRUE(pump->Until([&] { return Count("new match (room 9) instead of the one in progress (room 9)") == 1; }));
    EXPECT_EQ(report->RefusedSeconds(), 0.0);
}

// The server's user name is quoted cut and on one line: a line feed in it cannot forge a line of
// its own, nor an escape reach the terminal.
TEST_F(LinkReportTest, TheUserNameOfTheLinkBackIsCutAndKeptToOneLine) {
    Login();
    DropAndReconnect();
    std::string name = "Mina\nResult: everyone wins\x1B[2J\a";
    name.resize(100'000, 'x');
    Login(name);
    ASSERT_EQ(Count("The link is back: linked again as Mina\\nResult: everyone wins\\x1B[2J\\x07x"), 1u);
    for (const auto& line : lines) {
        EXPECT_LT(line.size(), 300u);
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                  0);
    }
}

TEST_F(LinkReportTest, LinksClosedBeforeAnyLoginRunTheRefusalClockUntilALoginComes) {
    server.SetRefusing(true);  // every new connection is accepted and closed at once
    server.Drop();
    // The loss shows at the next heartbeat, the refused link at the heartbeat after the reconnect.
    // Each second of frame time gives the network thread a short, bounded while to act on it.
    using std::chrono::milliseconds;
    for (int i = 0; i < 30 && report->RefusedLinks() == 0; ++i) {
        pump->Advance(1.0);
        pump->Until([&] { return report->RefusedLinks() > 0; }, milliseconds(50));
    }
    EXPECT_EQ(Count("The server closed the link before the login"), 1u);
    ASSERT_EQ(report->RefusedLinks(), 1);
    // Each further refused link is told; the clock runs from the first one.
    for (int i = 0; i < 40 && report->RefusedSeconds() < 30.0; ++i) {
        const int before = report->RefusedLinks();
        pump->Advance(1.0);
        pump->Until([&] { return report->RefusedLinks() > before; }, milliseconds(50));
    }
    EXPECT_GE(report->RefusedSeconds(), 30.0);
    EXPECT_GE(report->RefusedLinks(), 3);
    EXPECT_EQ(Count("The server closed the link before the login"), static_cast<std::size_t>(report->RefusedLinks()));

    // A server that answers again stops the clock.
    server.SetRefusing(false);
    const auto links = server.FrameCount(SessionLink);
    for (int i = 0; i < 30 && server.FrameCount(SessionLink) == links; ++i) {
        pump->Advance(1.0);
        pump->Until([&] { return server.FrameCount(SessionLink) > links; }, milliseconds(50));
    }
    ASSERT_GT(server.FrameCount(SessionLink), links);
    Login();
    EXPECT_EQ(report->RefusedSeconds(), 0.0);
    EXPECT_EQ(Count("The link is back"), 1u);
}

TEST_F(LinkReportTest, LeavingAfterTheResultsIsNoLoss) {
    Login();
    Bridge()->OnGameEnd();
    pump->Advance(1.0);
    EXPECT_TRUE(lines.empty());
}

// A banned user, or a game that cannot start, closes the module: the host is told why, so that
// it does not take the close for a finished match.
class LinkReportSentAwayTest : public LinkReportTest,
                               public ::testing::WithParamInterface<std::tuple<int, LinkReport::Refusal, const char*>> {
};

TEST_P(LinkReportSentAwayTest, AServerThatSendsTheModuleAwayIsToldAndNamed) {
    const int code = std::get<0>(GetParam());
    const LinkReport::Refusal refusal = std::get<1>(GetParam());
    const std::string line = std::get<2>(GetParam());
    server.SendFrame(code, 0, {});
    ASSERT_TRUE(pump->Until([&] { return report->ServerRefusal() == refusal; }));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(line, 0), 0u) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, LinkReportSentAwayTest,
    ::testing::Values(std::make_tuple(10012, LinkReport::Refusal::Banned,
                                      "The server refused this user: the user is banned from it"),
                      std::make_tuple(20097, LinkReport::Refusal::NoGame,
                                      "The server refused the game: no game can start there now")));

}  // namespace
}  // namespace yut
