// Matches over real loopback connections: the order of a match's messages, refused actions,
// chat, leaving, and a dropped player's resume with the messages it missed.
#include "server/room/Room.hpp"

#include "server/ServerLog.hpp"
#include "support/ScriptedClient.hpp"
#include "support/TestServer.hpp"
#include "wire/Codes.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::KestraneRequestCode;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::QuillmoorRequestCode;
using Kestrane::Network::QuillmoorResponseCode;
using Kestrane::Network::StringResponseData;
using support::Code;
using support::Eventually;
using support::ScriptedClient;
using support::TestServer;
using Response = ScriptedClient::Response;

const int32_t LINK = Code(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK);
const int32_t ACTION = Code(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION);
const int32_t CHAT = Code(KestraneRequestCode::REQUEST_CODE_CHAT);
const int32_t EXIT_ROOM = Code(KestraneRequestCode::REQUEST_CODE_EXITROOM);
const int32_t HEARTBEAT = Code(KestraneRequestCode::REQUEST_CODE_TELLTIME);
const int32_t CHAT_MESSAGE = Code(KestraneResponseCode::RESPONSE_CODE_CHAT);
const int32_t ROOM_ENTER = Code(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS);
const int32_t LOGIN_SUCCESS = Code(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS);
const int32_t SESSION_TOKEN = Code(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN);
const int32_t STATE = Code(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE);
const int32_t GAME_START = Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_GAME_START);
const int32_t THROW_RESULT = Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_THROW_YUT);
const int32_t MOVE_UNIT = Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT);
const int32_t GROUPING = Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT);
const int32_t CATCH = Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT);
const int32_t SKILL = Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL);
const int32_t MOVE_INFO = Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO);
const int32_t UPDATE_UNIT = Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT);
const int32_t TELEPORT = Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT);
const int32_t GAME_END = Code(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END);

// The code is tested first because the body is parsed as state data only when the message is one.
// Without a turn any seat matches: IsState(r, 300) accepts every seat's throw phase, IsState(r,
// 300, 2) only that of seat 2.
bool IsState(const Response& r, int state, std::optional<int> turn = std::nullopt) {
    if (r.code != STATE) return false;
    const auto data = r.As<yut::EventStateData>();
    return data.state == state && (!turn || data.turnData.turnIndex == *turn);
}

// Follows one seat's stream of room messages and notes every departure from the protocol's order.
class OrderChecker {
public:
    // Judges a message by what came before it, so a stream must be fed from its first message, one
    // by one, in the order of arrival. Departures are collected instead of asserted, so one wrong
    // message does not hide the later ones. The checks read the fields as the earlier messages
    // left them; each branch updates them only after its own checks.
    void See(const Response& r) {
        const int index = static_cast<int>(seen_++);
        auto fail = [&](const std::string& what) {
            errors.push_back("message " + std::to_string(index) + " (code " + std::to_string(r.code) + "): " + what);
        };
        if (ended) fail("after the results");
        if (index == 0 && r.code != ROOM_ENTER) fail("the room record comes first");
        if (index == 1 && r.code != GAME_START) fail("the line-ups come second");
        if (index == 2 && !IsState(r, 100)) fail("the start announcement comes third");
        if (r.code == STATE) {
            const auto data = r.As<yut::EventStateData>();
            if ((data.state == 300 || data.state == 301) && data.duration <= 0)
                fail("a timed phase without a duration");
            // After a 301 the seat has a move to make, so a 300 for the same seat passes only if a
            // MOVE_UNIT came in between. A 300 for another seat is not caught here: 301 for seat 1
            // followed by 300 for seat 2 raises nothing.
            if (data.state == 300 && lastState_ == 301 && data.turnData.turnIndex == lastTurn_ && !movedSince301_) {
                fail("a throw phase while a move was due");
            }
            // These follow the check above, which still needs the previous state and turn.
            // Clearing the flag ties a move to the phase that allowed it, so a move in one phase
            // does not excuse what happens in the next.
            lastState_ = data.state;
            lastTurn_ = data.turnData.turnIndex;
            movedSince301_ = false;
            if (data.state == 300) ++throwPhases;
        } else if (r.code == THROW_RESULT) {
            const auto list = r.AsList<Int64ResponseData>();
            if (list.size() != 2) fail("a throw result has two numbers");
            // The size is tested again because fail only notes the error and runs on; without it
            // an empty list would be read out of bounds. The first number is the seat that threw.
            if (lastState_ != 300 || (list.size() == 2 && list[0].value != lastTurn_))
                fail("a throw outside its phase");
            ++throws;
        } else if (r.code == MOVE_INFO) {
            // The previous message itself must be the state, not just some earlier one, so even a
            // chat line between the 301 and its moves counts as an error.
            if (previous_ != STATE || lastState_ != 301) fail("allowed moves right after state 301");
            for (const auto& move : r.AsList<yut::NewYear2020MoveInfoData>()) {
                // Partners sit on seats of the same parity, so an even difference means the same
                // team. With seat 1 on turn, seat 3 gives 2 and passes, while seat 2 gives 1 and
                // fails. Negative differences work too: 0 - 1 leaves a remainder of -1, which is
                // not 0.
                if ((move.playerIndex - lastTurn_) % 2 != 0) fail("an allowed move of the other team");
                if (move.movePath.empty()) fail("an allowed move without destinations");
            }
        } else if (r.code == MOVE_UNIT) {
            if (lastState_ != 301) fail("a move outside the move phase");
            movedSince301_ = true;
            ++moves;
        } else if (r.code == GROUPING || r.code == CATCH || r.code == SKILL || r.code == UPDATE_UNIT) {
            // The state message for 303 clears the flag like any other, so what follows in that
            // phase would look unexplained if the state were not accepted as a reason as well.
            if (!movedSince301_ && lastState_ != 303) fail("a consequence of a move without a move");
            if (r.code == CATCH) ++catches;
        } else if (r.code == TELEPORT) {
            if (lastState_ != 303) fail("a teleport outside state 303");
        } else if (r.code == GAME_END) {
            const auto results = r.AsList<yut::EventEndData>();
            if (results.size() != 4) fail("four results");
            for (std::size_t i = 0; i < results.size(); ++i) {
                if (results[i].playerIndex != static_cast<int>(i)) fail("results in seat order");
                // The index i % 2 picks seat 0 for even seats and seat 1 for odd ones, so win,
                // lose, win, lose passes. Once partners agree, comparing seats 0 and 1 after the
                // loop is enough to show that the two teams differ.
                if (results[i].isWinner != results[i % 2].isWinner) fail("partners share the outcome");
            }
            if (results.size() == 4 && results[0].isWinner == results[1].isWinner) fail("one team wins");
            ended = true;
        } else if (index > 1 && r.code != CHAT_MESSAGE) {
            // The first two messages are left out because their codes were already judged by their
            // place above and would be reported twice. From the third on, chat is accepted at any
            // point before the results.
            fail("not a message of a match");
        }
        previous_ = r.code;
    }

    std::vector<std::string> errors;
    bool ended = false;
    int throwPhases = 0;
    int throws = 0;
    int moves = 0;
    int catches = 0;

private:
    std::size_t seen_ = 0;
    int previous_ = 0;
    int lastState_ = 0;
    int lastTurn_ = -1;
    // Set by a MOVE_UNIT and cleared by a state message of any kind, not only by a 301.
    bool movedSince301_ = false;
};

// Plays a seat as the client module does: re-sends the link with each token it is handed,
// throws in its throw phases and takes the first allowed move of its own units.
class SeatScript {
public:
    // Only a reference is kept, so the client must outlive the script.
    explicit SeatScript(ScriptedClient& client) : client_(client) {}

    // Handles one room message; returns false once the match is over.
    bool Handle(const Response& r) {
        // Seat and state are stored before the reactions below, which depend on them. The list of
        // moves is matched with the turn of the last state message, so messages must be handled in
        // order and none left out.
        if (r.code == ROOM_ENTER) seat = r.As<yut::UserRoomDetailData>().myIndex;
        if (r.code == STATE) state_ = r.As<yut::EventStateData>();
        if (r.code == STATE && state_.state == 300 && state_.turnData.turnIndex == seat) {
            // Kind 0 is a throw and takes a gauge value from 0 to 100; kind 1, used below, is a
            // move and takes a unit and a destination.
            client_.SendLines(ACTION, {"0", "50"});
        }
        if (r.code == MOVE_INFO && state_.turnData.turnIndex == seat) {
            for (const auto& move : r.AsList<yut::NewYear2020MoveInfoData>()) {
                // The list may hold units of the partner's seat too, so these are passed over. The
                // break keeps it to one action per list; if no entry belongs to the seat, nothing
                // is sent.
                if (move.playerIndex != seat) continue;
                client_.SendLines(ACTION, {"1", std::to_string(move.unitIndex), std::to_string(move.movePath.front())});
                break;
            }
        }
        return r.code != GAME_END;
    }

    // Stays -1, which matches no turn, until a room record arrives. A resumed stream may not
    // contain one, and then the caller has to set the seat itself.
    int seat = -1;

private:
    ScriptedClient& client_;
    yut::EventStateData state_;
};

// Links like the module: 338, then 10003, then 100416, whose token goes straight back in a 338.
std::string LinkLikeTheModule(ScriptedClient& client, const std::string& token) {
    // A failed link is noted without stopping, because the fatal assertions of the test library
    // need a function that returns void. Callers then get an empty token. On success the result is
    // the token a dropped client can link with later.
    auto resume = support::Link(client, token);
    EXPECT_TRUE(resume);
    if (!resume) return {};
    client.SendText(LINK, *resume);
    return *resume;
}

TEST(RoomTest, AWholeMatchAgainstBotsArrivesInTheProtocolOrderAndEndsWithTheResults) {
    TestServer server;
    ScriptedClient client(server.Port());
    LinkLikeTheModule(client, server.Token(100, "player"));
    OrderChecker checker;
    SeatScript script(client);
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        auto r = client.Next();
        ASSERT_TRUE(r) << "the match stalled after " << client.Received().size() << " messages";
        ASSERT_NE(r->code, LOGIN_SUCCESS) << "the re-sent link is answered with nothing";
        ASSERT_NE(r->code, SESSION_TOKEN);
        checker.See(*r);
        if (!script.Handle(*r)) break;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    for (const auto& error : checker.errors) ADD_FAILURE() << error;
    EXPECT_TRUE(checker.ended);
    EXPECT_GT(checker.throws, 10);
    EXPECT_GT(checker.moves, 4);
    // Counted before the results went out.
    const auto& metrics = server.Metrics();
    EXPECT_EQ(metrics.matchesFinished, 1u);
    EXPECT_EQ(metrics.refusedServerActions, 0u) << "no refused bot or time-out action";
    EXPECT_EQ(metrics.actionsIgnored[IgnoredAction::Refused] + metrics.actionsIgnored[IgnoredAction::Malformed], 0u)
        << "every scripted action was taken";
    RecordProperty("match_ms", static_cast<int>(elapsed.count()));
    RecordProperty("messages", static_cast<int>(client.Received().size()));
}

TEST(RoomTest, ChatIsSentToTheRoomWithTheSpeakersSeatAndName) {
    auto config = TestServer::FastConfig();
    config.throwTime = 1h;  // The match waits for the player's first throw.
    TestServer server(config);
    ServerLogCapture log;
    ScriptedClient client(server.Port());
    LinkLikeTheModule(client, server.Token(101, "talker"));
    auto enter = client.WaitFor(ROOM_ENTER);
    ASSERT_TRUE(enter);
    const int seat = enter->As<yut::UserRoomDetailData>().myIndex;

    client.SendText(CHAT, "bad\x01text");
    client.SendText(CHAT, "   ");
    client.SendText(CHAT, "안녕 hello");
    auto chat = client.WaitFor(CHAT_MESSAGE);
    ASSERT_TRUE(chat);
    const auto data = chat->As<Kestrane::Network::ChatData>();
    EXPECT_EQ(data.speakerIndex, seat);
    EXPECT_EQ(data.speaker, "talker");
    EXPECT_EQ(data.context, "안녕 hello");
    // The two before were ignored, and the operator told why.
    EXPECT_TRUE(Eventually([&] { return server.Metrics().chatsIgnored == 2; }));
    EXPECT_TRUE(log.Contains("chat ignored: control character at byte 3"));
    EXPECT_TRUE(log.Contains("chat ignored: empty or only spaces"));
}

// Four players, no bots, phases that do not run out: nothing happens unless a player acts.
class FourPlayerRoom : public ::testing::Test {
protected:
    void SetUp() override {
        auto config = TestServer::FastConfig();
        config.botsEnabled = false;
        config.fillWait = 1h;
        config.throwTime = 1h;
        config.moveTime = 1h;
        server_ = std::make_unique<TestServer>(config);
        // All four must link before any room record is awaited. With bots off and a fill wait of
        // one hour no room starts until the fourth is in line, so waiting inside this loop would
        // get nothing for the first client.
        for (int64_t id = 1; id <= 4; ++id) {
            auto client = std::make_unique<ScriptedClient>(server_->Port());
            LinkLikeTheModule(*client, server_->Token(id, "p" + std::to_string(id)));
            clients_.push_back(std::move(client));
        }
        // Sized beforehand because each client is placed by the seat in its room record, which
        // need not follow the order of linking. These are plain pointers; clients_ owns the
        // connections and must keep them for as long as Seat is used.
        bySeat_.resize(4);
        for (auto& client : clients_) {
            auto enter = client->WaitFor(ROOM_ENTER);
            ASSERT_TRUE(enter);
            bySeat_[static_cast<std::size_t>(enter->As<yut::UserRoomDetailData>().myIndex)] = client.get();
        }
    }

    ScriptedClient& Seat(int seat) { return *bySeat_[static_cast<std::size_t>(seat)]; }

    // The next message every seat gets; they must all get the same one.
    Response NextForAll() {
        // Takes one message from every seat, which keeps the four streams in step. A test that
        // reads from one seat alone in between would later compare that seat's messages with
        // earlier ones of the others. If a seat gets nothing, an empty response is returned and
        // the seats after it are not read.
        std::optional<Response> first;
        for (int s = 0; s < 4; ++s) {
            auto r = Seat(s).Next();
            EXPECT_TRUE(r) << "seat " << s << " got nothing";
            if (!r) return {};
            if (!first) {
                first = r;
            } else {
                EXPECT_EQ(r->code, first->code) << "seat " << s;
                EXPECT_EQ(r->body, first->body) << "seat " << s;
            }
        }
        return *first;
    }

    // Sends an action that must be ignored for this reason, and waits until the server counted it;
    // the log tells the operator why.
    void ExpectIgnored(int seat, const std::vector<std::string>& lines, IgnoredAction why, const std::string& reason) {
        SCOPED_TRACE(reason);
        const auto& ignored = server_->Metrics().actionsIgnored;
        const auto before = ignored[why].load();
        Seat(seat).SendLines(ACTION, lines);
        EXPECT_TRUE(Eventually([&] { return ignored[why].load() == before + 1; }));
        EXPECT_TRUE(log_.Contains("seat " + std::to_string(seat) + ": action ignored: " + reason));
    }

    // Declared before the server and the clients, so it is destroyed after both of them.
    ServerLogCapture log_;
    std::unique_ptr<TestServer> server_;
    std::vector<std::unique_ptr<ScriptedClient>> clients_;
    std::vector<ScriptedClient*> bySeat_;
};

TEST_F(FourPlayerRoom, RefusedActionsChangeNothing) {
    ASSERT_EQ(NextForAll().code, GAME_START);
    ASSERT_TRUE(IsState(NextForAll(), 100));
    auto phase = NextForAll();
    ASSERT_TRUE(IsState(phase, 300));
    int turn = phase.As<yut::EventStateData>().turnData.turnIndex;
    const int other = (turn + 1) % 4;

    const auto malformed = IgnoredAction::Malformed;
    ExpectIgnored(other, {"0", "50"}, IgnoredAction::NotOnTurn, "seat " + std::to_string(turn) + " is on turn");
    ExpectIgnored(turn, {"0", "fifty"}, malformed, "'fifty' is not a gauge value 0..100");
    ExpectIgnored(turn, {"0", "101"}, malformed, "'101' is not a gauge value 0..100");
    ExpectIgnored(turn, {"0"}, malformed, "a throw takes 2 lines, not 1");
    ExpectIgnored(turn, {"9", "1"}, malformed, "the first line is not an action kind");
    ExpectIgnored(turn, {"1", "0", "1"}, IgnoredAction::WrongPhase, "a move outside the move phase");
    ExpectIgnored(turn, {"1", "x", "1"}, malformed, "unit 'x' and place '1' must be numbers");

    // Throw (and throw again) until some seat has moves to make.
    std::vector<yut::NewYear2020MoveInfoData> options;
    for (int guard = 0; guard < 200 && options.empty(); ++guard) {
        Seat(turn).SendLines(ACTION, {"0", "50"});
        auto result = NextForAll();
        ASSERT_EQ(result.code, THROW_RESULT) << "the refused requests left no trace";
        EXPECT_EQ(result.AsList<Int64ResponseData>()[0].value, turn);
        auto next = NextForAll();
        ASSERT_EQ(next.code, STATE);
        turn = next.As<yut::EventStateData>().turnData.turnIndex;
        if (IsState(next, 301)) {
            auto info = NextForAll();
            ASSERT_EQ(info.code, MOVE_INFO);
            options = info.AsList<yut::NewYear2020MoveInfoData>();
        }
    }
    ASSERT_FALSE(options.empty());
    const auto& option = options.front();
    ASSERT_EQ(option.playerIndex, turn);
    int unlisted = 1;
    while (std::find(option.movePath.begin(), option.movePath.end(), unlisted) != option.movePath.end()) ++unlisted;

    ExpectIgnored((turn + 1) % 4, {"1", std::to_string(option.unitIndex), std::to_string(option.movePath[0])},
                  IgnoredAction::NotOnTurn, "seat " + std::to_string(turn) + " is on turn");
    ExpectIgnored(turn, {"0", "50"}, IgnoredAction::WrongPhase, "a throw outside the throw phase");
    ExpectIgnored(turn, {"1", "7", std::to_string(option.movePath[0])}, IgnoredAction::Refused, "");
    ExpectIgnored(turn, {"1", std::to_string(option.unitIndex), std::to_string(unlisted)}, IgnoredAction::Refused, "");

    Seat(turn).SendLines(ACTION, {"1", std::to_string(option.unitIndex), std::to_string(option.movePath[0])});
    auto moved = NextForAll();
    ASSERT_EQ(moved.code, MOVE_UNIT) << "the refused moves left no trace";
    const auto move = moved.As<yut::NewYear2020MoveData>();
    EXPECT_EQ(move.movePath.back(), option.movePath[0]);
}

TEST_F(FourPlayerRoom, ChatReachesEverySeat) {
    // The speaker is among the seats checked, so it must get its own line back. WaitFor is used
    // because the opening messages of the match may still stand before the chat in each stream.
    Seat(2).SendText(CHAT, "gl hf");
    for (int s = 0; s < 4; ++s) {
        auto chat = Seat(s).WaitFor(CHAT_MESSAGE);
        ASSERT_TRUE(chat) << "seat " << s;
        EXPECT_EQ(chat->As<Kestrane::Network::ChatData>().speakerIndex, 2);
        EXPECT_EQ(chat->As<Kestrane::Network::ChatData>().context, "gl hf");
    }
}

TEST(RoomTest, ADroppedPlayerResumesTheSameSeatAndGetsEveryMessageItMissedInOrder) {
    auto config = TestServer::FastConfig();
    config.throwTime = 1h;  // The match waits for the player whenever it is connected.
    config.moveTime = 1h;
    config.botThinkTime = 5ms;
    TestServer server(config);
    const auto token = server.Token(300, "returner");

    // Play until the player's own throw phase, confirm it with a heartbeat, then lose the link.
    auto first = std::make_unique<ScriptedClient>(server.Port());
    const auto resumeToken = LinkLikeTheModule(*first, token);
    int seat = -1;
    std::vector<Response> beforeDrop;
    for (;;) {
        auto r = first->Next();
        ASSERT_TRUE(r);
        beforeDrop.push_back(*r);
        if (r->code == ROOM_ENTER) seat = r->As<yut::UserRoomDetailData>().myIndex;
        if (IsState(*r, 300, seat)) break;
    }
    first->Send(HEARTBEAT);
    first->Close();
    const auto& metrics = server.Metrics();
    ASSERT_TRUE(Eventually([&] { return metrics.seatsDropped == 1; }));
    // The stand-in plays the seat's turn while the player is away.
    ASSERT_TRUE(Eventually([&] { return metrics.standInActions >= 1; }));

    // Back with the resume token: the same seat and what it missed, up to its next phase, where
    // the match waits for it.
    auto second = std::make_unique<ScriptedClient>(server.Port());
    second->SendText(LINK, resumeToken);
    auto login = second->Next();
    ASSERT_TRUE(login);
    ASSERT_EQ(login->code, LOGIN_SUCCESS);
    EXPECT_EQ(login->As<Kestrane::Network::QuillmoorLoginData>().id, 300);
    auto fresh = second->Next();
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->code, SESSION_TOKEN);
    std::vector<Response> afterResume;
    for (;;) {
        auto r = second->Next();
        ASSERT_TRUE(r) << "the resumed stream stalled after " << afterResume.size() << " messages";
        afterResume.push_back(*r);
        if (IsState(*r, 300, seat) || IsState(*r, 301, seat) || r->code == GAME_END) break;
    }
    EXPECT_EQ(metrics.seatsResumed, 1u) << "counted before the missed messages went out";
    EXPECT_NE(afterResume.front().code, ROOM_ENTER) << "what the client confirmed is not sent again";
    if (IsState(afterResume.back(), 301, seat)) {
        auto options = second->Next();
        ASSERT_TRUE(options);
        afterResume.push_back(*options);
    }

    // The seat's whole log so far, as a fresh client with the original token gets it: up to the
    // same phase of the seat, where the match waits.
    ScriptedClient third(server.Port());
    ASSERT_TRUE(support::Link(third, token));
    std::vector<Response> whole;
    for (;;) {
        auto r = third.Next();
        ASSERT_TRUE(r) << "the replay stopped after " << whole.size() << " messages";
        whole.push_back(*r);
        if (whole.size() > beforeDrop.size() && r->code == afterResume.back().code &&
            r->body == afterResume.back().body)
            break;
    }
    EXPECT_EQ(whole.front().code, ROOM_ENTER);
    EXPECT_EQ(whole.front().As<yut::UserRoomDetailData>().myIndex, seat) << "the same seat";

    // Before the drop: a beginning of the log; after the resume: its end; together: all of it (a few
    // written just as the client confirmed may come twice).
    auto same = [](const Response& a, const Response& b) { return a.code == b.code && a.body == b.body; };
    ASSERT_LE(beforeDrop.size(), whole.size());
    ASSERT_LE(afterResume.size(), whole.size());
    EXPECT_TRUE(std::equal(beforeDrop.begin(), beforeDrop.end(), whole.begin(), same));
    EXPECT_TRUE(std::equal(afterResume.begin(), afterResume.end(),
                           whole.end() - static_cast<std::ptrdiff_t>(afterResume.size()), same));
    EXPECT_GE(beforeDrop.size() + afterResume.size(), whole.size()) << "no message was lost";
    EXPECT_TRUE(second->WaitClosed()) << "the newer link replaced the resumed one";
}

// At fast pace bots act at once; a bot standing in for a dropped player must not, or the match is
// over before the player can come back. It takes the bots' think time for each of the seat's turns.
TEST(RoomTest, AtFastPaceADroppedSeatIsPlayedAtThinkingPaceWhileItIsHeld) {
    auto config = TestServer::FastConfig();
    config.throwTime = 1h;  // Until it drops, the match waits for the player.
    config.moveTime = 1h;
    config.botThinkTime = 2s;
    TestServer server(config);
    auto first = std::make_unique<ScriptedClient>(server.Port());
    const auto resumeToken = LinkLikeTheModule(*first, server.Token(600, "dropper"));
    auto enter = first->WaitFor(ROOM_ENTER);
    ASSERT_TRUE(enter);
    const int seat = enter->As<yut::UserRoomDetailData>().myIndex;
    ASSERT_TRUE(first->WaitUntil([&](const Response& r) { return IsState(r, 300, seat); }));
    first->Send(HEARTBEAT);  // The throw phase is confirmed as seen: a resume does not send it again.
    first->Close();
    const auto& metrics = server.Metrics();
    ASSERT_TRUE(Eventually([&] { return metrics.seatsDropped == 1; }));

    // Back in time, still in its throw phase: the player throws and plays the rest of the match.
    ScriptedClient second(server.Port());
    ASSERT_TRUE(support::Link(second, resumeToken));
    second.SendLines(ACTION, {"0", "50"});
    SeatScript script(second);
    script.seat = seat;
    for (;;) {
        auto r = second.Next();
        ASSERT_TRUE(r) << "the resumed match stalled";
        if (!script.Handle(*r)) break;
    }
    // The stand-in was still thinking when the player came back: it never acted, and every action
    // of the seat was the player's own (a stand-in that raced would have taken the throw first).
    EXPECT_EQ(metrics.standInActions, 0u) << "the stand-in acted at once";
    EXPECT_EQ(metrics.seatsResumed, 1u);
    // The resume may send the throw phase again when the drop came before the link confirmed it;
    // the script then throws a second time, which the server ignores as out of its phase.
    const auto& ignored = metrics.actionsIgnored;
    EXPECT_EQ(ignored[IgnoredAction::NotOnTurn] + ignored[IgnoredAction::NotOpen] + ignored[IgnoredAction::Refused], 0u)
        << "the player's actions were taken on its own turn";
    EXPECT_LE(ignored[IgnoredAction::WrongPhase], 1u) << "only a throw phase sent again is thrown twice";
    EXPECT_EQ(metrics.matchesFinished, 1u);
}

TEST(RoomTest, AfterTheResumeWindowTheSeatStaysABotAndALinkStartsANewMatch) {
    auto config = TestServer::FastConfig();
    config.resumeWindow = 50ms;
    TestServer server(config);
    auto first = std::make_unique<ScriptedClient>(server.Port());
    const auto resumeToken = LinkLikeTheModule(*first, server.Token(500, "late"));
    auto enter = first->WaitFor(ROOM_ENTER);
    ASSERT_TRUE(enter);
    const auto firstRoom = enter->As<yut::UserRoomDetailData>().roodId;
    first->Close();
    ASSERT_TRUE(Eventually([&] { return server.Metrics().seatsReleased == 1; }));

    ScriptedClient second(server.Port());
    ASSERT_TRUE(support::Link(second, resumeToken));
    auto next = second.Next();
    ASSERT_TRUE(next);
    ASSERT_EQ(next->code, ROOM_ENTER) << "a new room from its start, not the old seat's log";
    EXPECT_NE(next->As<yut::UserRoomDetailData>().roodId, firstRoom);
}

TEST(RoomTest, APlayerWhoLeavesTheRoomIsReplacedByABotAndTheMatchGoesOn) {
    auto config = TestServer::FastConfig();
    config.throwTime = 1h;
    TestServer server(config);
    ScriptedClient client(server.Port());
    LinkLikeTheModule(client, server.Token(400, "leaver"));
    auto enter = client.WaitFor(ROOM_ENTER);
    ASSERT_TRUE(enter);
    const int seat = enter->As<yut::UserRoomDetailData>().myIndex;
    ASSERT_TRUE(client.WaitUntil([&](const Response& r) { return IsState(r, 300, seat); }));
    client.Send(EXIT_ROOM);
    const auto& metrics = server.Metrics();
    EXPECT_TRUE(Eventually([&] { return metrics.seatsLeft == 1; }));
    EXPECT_TRUE(Eventually([&] { return metrics.matchesFinished == 1; }, 10s))
        << "the bot finished the match for the player";
    EXPECT_EQ(metrics.seatsDropped, 0u);
}

}  // namespace
}  // namespace yut::server
