// The headless transcript: a whole match against the reference server's bots, seen through the
// module as a host runs it, and the naming of the events a short match may not show.
#include "report/MatchTranscript.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "game/MatchNarrator.hpp"
#include "game/ModuleHost.hpp"
#include "network/SocketManager.hpp"
#include "support/FramePump.hpp"
#include "support/TestServer.hpp"

namespace yut {
namespace {

using namespace std::chrono_literals;

// Counts matching lines, not matches: a line that holds the fragment twice still counts once.
std::size_t CountWith(const std::vector<std::string>& lines, const std::string& fragment) {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

// Gives the size of the list when no line matches, so an absent fragment sorts after every real
// index. An order check of the form first(a) < first(b) therefore fails when a is missing, but it
// needs a separate count to prove that b is there.
std::size_t FirstWith(const std::vector<std::string>& lines, const std::string& fragment) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(fragment) != std::string::npos) return i;
    }
    return lines.size();
}

// Frames of zero length while waiting on the server's threads, and one fixed step whenever the
// link has come up or gone down, so that the connection events are raised. A whole match takes a
// few seconds; the deadline leaves room for a sanitizer build.
bool StepUntilFinished(ModuleHost& module) {
    // Starts false, so the first frame that finds a live connection already counts as a change and
    // gets the fixed step.
    bool seenConnected = false;
    return support::WaitUntil([&] { return module.IsFinished(); },
                              [&] {
                                  // Looked up anew on each pass. An empty result counts as not
                                  // connected, so the loop also works while no socket manager
                                  // exists.
                                  auto sockets = engine::FindObjectsOfType<Kestrane::Network::SocketManager>();
                                  const bool connected = !sockets.empty() && sockets.front()->IsConnected();
                                  // The link is sampled once, before the step. A change that
                                  // happens during the step is picked up on the next pass, because
                                  // the sampled value is what gets remembered.
                                  module.Step(connected != seenConnected ? engine::Runtime::kFixedDeltaTime : 0.0);
                                  seenConnected = connected;
                                  std::this_thread::yield();
                              },
                              std::chrono::seconds(60));
}

// Runs the whole chain: the server plays the match, the module receives it, and the transcript in
// the game scene turns it into lines. The checks cover counts and order rather than exact text,
// since the course of the match is not fixed here.
TEST(MatchTranscriptTest, AWholeMatchAgainstBotsIsToldLineByLineAndClosesTheModule) {
    auto config = support::TestServer::FastConfig();
    // The local seat is played by the server's time-outs.
    config.throwTime = 20ms;
    config.moveTime = 20ms;
    // Declared before the module, as is the list of lines, so both outlive it: locals are
    // destroyed in reverse order, and the transcript's output writes to the list through a
    // reference.
    support::TestServer server(config);

    std::vector<std::string> lines;
    ModuleHost module{ModuleHost::Options{[&lines](engine::Scene& scene) {
        auto* transcript = scene.CreateObject("Transcript").AddComponent<MatchTranscript>();
        transcript->output = [&lines](const std::string& line) { lines.push_back(line); };
        // Lets the match end the wait: the transcript closes the module after the results, and
        // that is what the loop below waits for.
        transcript->closeOnGameEnd = true;
    }}};
    module.Boot();
    // The session text is six fields split by line feeds, with the token first and the server's
    // port last.
    module.SendSessionEvent(server.Token(7, "mina") + "\n127.0.0.1\nTrue\nTrue\nen\n" + std::to_string(server.Port()));

    ASSERT_TRUE(StepUntilFinished(module));
    // Has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Linked as mina (user 7)");
    EXPECT_EQ(CountWith(lines, "Room "), 1u);
    EXPECT_EQ(CountWith(lines, "mina (you)") > 0, true);
    EXPECT_EQ(CountWith(lines, "Line-up of "), 4u);
    EXPECT_EQ(CountWith(lines, "The match starts: "), 1u);
    EXPECT_GT(CountWith(lines, " throws "), 4u);
    EXPECT_GT(CountWith(lines, " may move: "), 0u);
    EXPECT_GT(CountWith(lines, " moves "), 0u);
    // One line for each of the four seats. The verdict is worded differently and is counted on its
    // own.
    EXPECT_EQ(CountWith(lines, "Result of "), 4u);
    EXPECT_EQ(CountWith(lines, " wins the match: you "), 1u);
    // The counts above have already shown that each of these fragments occurs, so the comparisons
    // are between real positions.
    EXPECT_LT(FirstWith(lines, "Room "), FirstWith(lines, "Line-up of "));
    EXPECT_LT(FirstWith(lines, "Line-up of "), FirstWith(lines, "The match starts: "));
    EXPECT_LT(FirstWith(lines, "The match starts: "), FirstWith(lines, "Result of "));
    for (const auto& line : lines) {
        EXPECT_EQ(line.find('{'), std::string::npos) << "names, not dumps: " << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

// Feeds the narrator directly, without a server. The order of calls matters: the room gives the
// names and the local seat, the line-ups give each unit's job, and later calls that carry only
// numbers are told with both.
TEST(MatchTranscriptTest, NamesFinishesCatchesFrogsSkillsAndTheVerdict) {
    using Kestrane::Network::Int64ResponseData;
    MatchNarrator narrator;
    UserRoomDetailData room;
    room.roodId = 3;
    room.myIndex = 1;
    for (int seat = 0; seat < 4; ++seat) {
        UserRoomMemberData member;
        member.gameIndex = seat;
        member.userName = std::string(1, static_cast<char>('A' + seat));
        room.userList.push_back(member);
    }
    EXPECT_EQ(narrator.Room(room), "Room 3: seat 0 A (Cow), seat 1 B (you) (Rat), seat 2 C (Cow), seat 3 D (Rat)");

    std::vector<NewYear2020GameStartData> lineUps(4);
    for (int seat = 0; seat < 4; ++seat) {
        lineUps[seat].index = seat;
        for (int i = 0; i < 2; ++i) {
            NewYear2020UnitData unit;
            unit.playerIndex = seat;
            unit.index = i;
            // Spreads the four jobs over the seats: seat 1 gets codes 1 and 2 (Mystic, Summoner),
            // while seat 3 gets 3 and then 0, as the remainder wraps.
            unit.jobCode = (seat + i) % 4;
            lineUps[seat].units.push_back(unit);
        }
    }
    const auto lineUpLines = narrator.LineUps(lineUps);
    ASSERT_EQ(lineUpLines.size(), 4u);
    EXPECT_EQ(lineUpLines[1], "Line-up of B (you) (Rat): Mystic 1_0, Summoner 1_1");

    NewYear2020MoveData move;
    move.unit = lineUps[0].units[1];
    // A final 42 is told as finishing and not as a square. When it is the whole path, as in the
    // next case, no squares are left to list.
    move.movePath = {18, 19, 40, 42};
    EXPECT_EQ(narrator.Move(move), "A's Mystic 0_1 moves 18, 19, 40 and finishes");
    move.movePath = {42};
    EXPECT_EQ(narrator.Move(move), "A's Mystic 0_1 moves off the board: finished");

    // The order of the pair carries the meaning: the first unit acts and the second is caught, or
    // picked up in the grouping below.
    EXPECT_EQ(narrator.Catch({lineUps[1].units[0], lineUps[2].units[1]}),
              "B (you)'s Mystic 1_0 catches C's Herald 2_1: back home");
    EXPECT_EQ(narrator.Grouping({lineUps[1].units[0], lineUps[3].units[0]}),
              "B (you)'s Mystic 1_0 picks up D's Herald 3_0");

    // A copy, so the line-up keeps its values. This unit starts with job code (2 + 0) % 4 = 2,
    // Summoner; the update changes the code to 4, yet the line must still say Summoner, which only
    // the earlier line-up can supply.
    auto cursed = lineUps[2].units[0];
    cursed.jobCode = 4;
    cursed.skills = {USER_JOB_FROG};
    EXPECT_EQ(narrator.UnitUpdate(cursed), "C's Summoner 2_0 is turned into a frog") << "a frog keeps its job's name";
    cursed.skills.clear();
    cursed.jobCode = 2;
    EXPECT_EQ(narrator.UnitUpdate(cursed), "C's Summoner 2_0 is itself again");

    const auto values = [](std::vector<int64_t> v) {
        std::vector<Int64ResponseData> out;
        for (auto x : v) out.push_back(Int64ResponseData{{}, x});
        return out;
    };
    // Seat first, then the throw: 3 is D and -1 is back-do. In the teleport below, 0, 1, 22 reads
    // as seat 0, unit 1, destination 22.
    EXPECT_EQ(narrator.Throw(values({3, -1})), "D throws back-do");
    EXPECT_EQ(narrator.Skill(values({0, 0, 0})), "Skill: A's Witch 0_0 uses Frog Curse");
    EXPECT_EQ(narrator.Teleport(values({0, 1, 22})), "A's Mystic 0_1 teleports to 22");

    std::vector<EventEndData> results(4);
    for (int seat = 0; seat < 4; ++seat) {
        results[seat].playerIndex = seat;
        // Seats 0 and 2 win together, matching the Cow side in the room line, so the local seat 1
        // is on the losing side.
        results[seat].isWinner = seat % 2 == 0;
        results[seat].ranking = seat % 2 == 0 ? 1 : 2;
        results[seat].rankPoint = seat % 2 == 0 ? 10 : -10;
    }
    const auto resultLines = narrator.Results(results);
    // Four seat results plus the closing verdict, which comes last at index 4.
    ASSERT_EQ(resultLines.size(), 5u);
    EXPECT_EQ(resultLines[1], "Result of B (you) (Rat): lost, ranking 2, rank points -10, game points 0, reward 0");
    EXPECT_EQ(resultLines[4], "Cow wins the match: you lost");
}

// A name or a chat line may hold anything a server lets through: escape sequences, a bell, a
// carriage return, a line feed that would forge a line of its own, NUL and bytes that are not
// UTF-8. Each event is still one printable line.
TEST(MatchTranscriptTest, ControlCodesInNamesAndChatAreEscapedSoEachEventStaysOneLine) {
    using Kestrane::Network::CodeValue;
    using Kestrane::Network::KestraneResponseCode;
    engine::Runtime runtime;
    auto* transcript = runtime.CreateObject("Transcript").AddComponent<MatchTranscript>();
    std::vector<std::string> lines;
    transcript->output = [&](const std::string& line) { lines.push_back(line); };

    auto room = std::make_shared<UserRoomDetailData>();
    room->roodId = 1;
    UserRoomMemberData member;
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, \x07E
    // would be read as the single byte 0x7E and swallow the E of the name.
    member.userName =
        "\x1B[2J\x07"
        "Eve";
    room->userList.push_back(member);
    transcript->OnMessageReceieved(CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS), room);
    auto chat = std::make_shared<Kestrane::Network::ChatData>();
    // The explicit length of 23 keeps the bytes after the NUL, where a plain C string would end.
    // Of those, 0xFF can never occur in UTF-8, while 0xC2 0x85 is the valid encoding of the
    // control character U+0085.
    chat->context = std::string("hi\r\nResult: you win\0\xFF\xC2\x85", 23);
    transcript->OnMessageReceieved(CodeValue(KestraneResponseCode::RESPONSE_CODE_CHAT), chat);

    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20.
            // The replacement character expected in the chat line consists of such bytes.
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        }));
    }
    EXPECT_NE(lines[0].find("\\x1B[2J\\x07Eve"), std::string::npos) << lines[0];
    // Shows the three treatments side by side: control bytes become visible escapes, the invalid
    // byte becomes U+FFFD, and the two-byte control character is escaped by its code point.
    const std::string said = " says: hi\\r\\nResult: you win\\x00\uFFFD\\u0085";
    EXPECT_EQ(lines[1].rfind("\\x1B[2J\\x07Eve", 0), 0u) << lines[1];
    // Guards the subtraction below: with a shorter line the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GE(lines[1].size(), said.size());
    EXPECT_EQ(lines[1].substr(lines[1].size() - said.size()), said);
}

// A throw, skill or teleport with fewer values than it names is left out with an error, instead
// of being told about seat -1.
TEST(MatchTranscriptTest, ValueRecordsCutShortAreLeftOutWithALoggedError) {
    using Kestrane::Network::CodeValue;
    using Kestrane::Network::Int64ResponseData;
    using Q = Kestrane::Network::QuillmoorResponseCode;
    engine::Runtime runtime;
    auto* transcript = runtime.CreateObject("Transcript").AddComponent<MatchTranscript>();
    std::vector<std::string> lines;
    transcript->output = [&](const std::string& line) { lines.push_back(line); };
    engine::LogCapture log;
    // Builds n default records, so only the number of values differs between the calls.
    const auto values = [](std::size_t n) { return std::make_shared<std::vector<Int64ResponseData>>(n); };
    // The three messages fall short by different amounts: a throw with none of its 2 values, a
    // skill with 2 and a teleport with 1, where the narrator test passes 3 to each of the latter
    // two.
    transcript->OnMessageReceieved(CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_THROW_YUT), values(0));
    transcript->OnMessageReceieved(CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL), values(2));
    transcript->OnMessageReceieved(CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT), values(1));
    // The streamed front() is evaluated only when the check fails, which means the list has a line
    // to show.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a throw message (30140) with 0 of its 2 values is left out"));
    EXPECT_EQ(log.Count("is left out"), 3u);
    // Exactly two values are enough for a throw, which pins the limit from the other side: the
    // line is told, even with no room announced before it.
    transcript->OnMessageReceieved(CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_THROW_YUT), values(2));
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace yut
