// Whole matches of the reference server's rules, played by its bots, fed into the module as the
// game server frames them, delivered four ways: paced, all at once, cut and resumed with the rest
// of the log after the link comes back, and cut by a new match in another room. However the
// frames come, once the board has played them every piece stands where the server's board has its
// unit: same place, same carrier, the same units alive, the same frogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "board/CharacterPlayer.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "game/ModuleFixture.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "server/bots/Bot.hpp"
#include "server/room/RoomFrames.hpp"
#include "server/rules/Game.hpp"
#include "support/WireBody.hpp"

namespace yut {
namespace {

namespace srv = yut::server;

constexpr int64_t kUser = 7;
// Between two frames of a paced delivery: the reference server's fast pace leaves about this
// long, less than a step of a piece, so the board falls behind and catches up.
constexpr double kPace = 0.15;

// A unit as the server's board has it at the end of the log.
struct ServerUnit {
    int place = 0;
    std::string carrier;  // empty for a unit that is not carried
    bool frog = false;
};

struct MatchLog {
    std::vector<std::vector<uint8_t>> frames;  // the seat's frames, in order
    std::map<std::string, ServerUnit> board;   // every unit on the board, by unit key
    std::set<std::string> home;                // the units neither on the board nor finished
};

struct EventCounts {
    int catches = 0;
    int carries = 0;
    int frogs = 0;
    int teleports = 0;
};

// One match of four bots, as the user's seat would be sent it: the room, then every event the
// game returns. The results are left out: a board that has ended is no longer the game's.
MatchLog PlayMatch(uint64_t seed, int64_t roomId, int seat, EventCounts& counts) {
    MatchLog log;
    std::array<srv::SeatPlayer, srv::SEATS> seats;
    for (int i = 0; i < srv::SEATS; ++i) {
        seats[static_cast<std::size_t>(i)].userId = i == seat ? kUser : -(i + 1);
        seats[static_cast<std::size_t>(i)].name = "seat" + std::to_string(i);
    }
    log.frames.push_back(*srv::RoomEnterFrame(roomId, seat, seats));
    srv::Game game(srv::GameConfig{}, seed);
    srv::Bot bot(seed * 31 + 7);
    const auto take = [&](const srv::ActionResult& result) {
        for (const auto& event : result.events) {
            if (std::holds_alternative<srv::GameEnded>(event)) continue;
            if (std::holds_alternative<srv::Caught>(event)) ++counts.catches;
            if (std::holds_alternative<srv::Grouped>(event)) ++counts.carries;
            if (std::holds_alternative<srv::Teleported>(event)) ++counts.teleports;
            if (const auto* update = std::get_if<srv::UnitUpdated>(&event)) {
                const auto& skills = update->unit.skills;
                if (std::find(skills.begin(), skills.end(), USER_JOB_FROG) != skills.end()) ++counts.frogs;
            }
            if (auto frame = srv::EventFrame(event)) log.frames.push_back(**frame);
        }
    };
    take(game.Start());
    for (int action = 0; action < 5000 && !game.IsOver(); ++action) take(bot.Act(game));
    EXPECT_TRUE(game.IsOver()) << "seed " << seed;
    for (const auto& piece : game.Pieces()) {
        const std::string carrier = UnitKey(piece.units.front().seat, piece.units.front().index);
        for (const auto& unit : piece.units) {
            const std::string key = UnitKey(unit.seat, unit.index);
            log.board[key] = {piece.trail.Station(), key == carrier ? "" : carrier,
                              game.Unit(unit.seat, unit.index).frog};
        }
    }
    for (int seat = 0; seat < srv::SEATS; ++seat) {
        for (int index = 0; index < game.Config().unitsPerPlayer; ++index) {
            if (game.Unit(seat, index).where == srv::UnitWhere::Home) log.home.insert(UnitKey(seat, index));
        }
    }
    return log;
}

class BoardConvergenceTest : public support::ModuleFixture, public ::testing::WithParamInterface<uint64_t> {
protected:
    void SetUp() override {
        BootAndLink();
        LogIn(kUser);
    }

    NewYearGameStatusManager* status() const { return NewYearGameStatusManager::Instance(); }

    void SendRaw(const std::vector<uint8_t>& frame) { server.Send(frame); }

    void Paced(const std::vector<std::vector<uint8_t>>& frames, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            SendRaw(frames[i]);
            Deliver();
            pump->Advance(kPace);
        }
    }
    void AllAtOnce(const std::vector<std::vector<uint8_t>>& frames, std::size_t from) {
        std::vector<uint8_t> burst;
        for (std::size_t i = from; i < frames.size(); ++i)
            burst.insert(burst.end(), frames[i].begin(), frames[i].end());
        SendRaw(burst);
        Deliver();
    }

    // The link is lost; the module links again by itself and the server answers with the login
    // and then every frame the client had not had yet, in one burst.
    void DropAndResume(const std::vector<std::vector<uint8_t>>& frames, std::size_t from) {
        const auto links = server.FrameCount(SessionLink);
        server.Drop();
        pump->Advance(30.0, [&] { return server.FrameCount(SessionLink) > links; });
        ASSERT_GT(server.FrameCount(SessionLink), links) << "the module did not link again";
        server.SendFrame(Login, 0, support::LoginBody(kUser));
        AllAtOnce(frames, from);
    }

    struct PieceSight {
        std::string key;
        int position = 0;
        bool grouped = false;
        bool frog = false;
        bool operator==(const PieceSight&) const = default;
    };
    static bool Alive(const CharacterPlayer& piece) {
        return !piece.IsDestroyed() && !piece.gameObject().isBeingDestroyed() && !piece.fadeWithDestroy &&
               piece.CurrentAnimation() != "dead";
    }
    std::vector<PieceSight> Sight() const {
        std::vector<PieceSight> sight;
        for (auto* piece : engine::FindObjectsOfType<CharacterPlayer>()) {
            const glm::vec3 at = piece->transform().position();
            sight.push_back({piece->gameObject().name + "@" + std::to_string(std::lround(at.x * 100)) + "," +
                                 std::to_string(std::lround(at.y * 100)),
                             piece->position, piece->grouped, piece->isFrog});
        }
        return sight;
    }

    // Runs frames until nothing on the board has moved, come or gone for four seconds.
    void Settle() {
        std::vector<PieceSight> last = Sight();
        double quiet = 0;
        for (double t = 0; t < 900 && quiet < 4.0; t += 0.5) {
            pump->Advance(0.5);
            std::vector<PieceSight> now = Sight();
            quiet = now == last ? quiet + 0.5 : 0;
            last = std::move(now);
        }
        EXPECT_GE(quiet, 4.0) << "the board never came to rest";
    }

    // Every unit the server has on the board has one live piece, at its place, on its carrier,
    // frog or not as the server says; no other piece lives.
    void ExpectBoard(const std::map<std::string, ServerUnit>& board, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_NE(status(), nullptr);
        std::map<std::string, CharacterPlayer*> live;
        for (auto* piece : engine::FindObjectsOfType<CharacterPlayer>()) {
            if (!Alive(*piece)) continue;
            const std::string key = UnitKey(piece->playerIndex, piece->unitIndex);
            EXPECT_EQ(live.count(key), 0u) << "two live pieces of unit " << key;
            live[key] = piece;
        }
        for (const auto& [key, unit] : board) {
            SCOPED_TRACE("unit " + key);
            const auto found = live.find(key);
            ASSERT_NE(found, live.end()) << "the server has it on place " << unit.place << ", the board has no piece";
            CharacterPlayer* piece = found->second;
            const auto* listed = status()->players.Find(key);
            EXPECT_TRUE(listed && listed->get() == piece) << "the live piece is not the status manager's";
            EXPECT_EQ(piece->isFrog, unit.frog);
            if (unit.carrier.empty()) {
                EXPECT_FALSE(piece->grouped);
                EXPECT_EQ(piece->position, unit.place);
                continue;
            }
            EXPECT_TRUE(piece->grouped) << "the server has it carried by " << unit.carrier;
            const auto carrier = live.find(unit.carrier);
            ASSERT_NE(carrier, live.end()) << "its carrier " << unit.carrier << " has no piece";
            const auto& riders = carrier->second->groupedPlayers;
            EXPECT_NE(std::find_if(riders.begin(), riders.end(), [&](const auto& p) { return p.get() == piece; }),
                      riders.end())
                << "its carrier " << unit.carrier << " does not carry it";
        }
        for (const auto& [key, piece] : live) {
            EXPECT_TRUE(board.count(key)) << "unit " << key << " has a live piece at " << piece->position
                                          << " but the server has it off the board";
        }
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "has no piece on the board"));
    }

    static std::size_t CutPoint(uint64_t seed, std::size_t size) {
        std::mt19937_64 random(seed);
        return 2 + random() % (size - 4);
    }
};

TEST_P(BoardConvergenceTest, PacedDelivery) {
    EventCounts counts;
    const MatchLog match = PlayMatch(GetParam(), 11, 1, counts);
    Paced(match.frames, 0, match.frames.size());
    Settle();
    ExpectBoard(match.board, "paced");
}

TEST_P(BoardConvergenceTest, TheWholeLogAtOnce) {
    EventCounts counts;
    const MatchLog match = PlayMatch(GetParam(), 11, 2, counts);
    AllAtOnce(match.frames, 0);
    Settle();
    ExpectBoard(match.board, "all at once");
}

TEST_P(BoardConvergenceTest, CutAndResumedWithTheRest) {
    EventCounts counts;
    const MatchLog match = PlayMatch(GetParam(), 11, 3, counts);
    const std::size_t cut = CutPoint(GetParam(), match.frames.size());
    Paced(match.frames, 0, cut);
    DropAndResume(match.frames, cut);
    Settle();
    ExpectBoard(match.board, "cut at frame " + std::to_string(cut) + " of " + std::to_string(match.frames.size()));
}

// The server gave up on the match in progress and seats the user in another room: nothing of
// the old match stays on the board.
TEST_P(BoardConvergenceTest, ANewMatchInAnotherRoom) {
    EventCounts oldCounts;
    EventCounts counts;
    const MatchLog old = PlayMatch(GetParam() + 1000, 11, 0, oldCounts);
    const MatchLog next = PlayMatch(GetParam(), 12, 2, counts);
    const std::size_t cut = CutPoint(GetParam(), old.frames.size());
    Paced(old.frames, 0, cut);
    Paced(next.frames, 0, next.frames.size());
    Settle();
    ExpectBoard(next.board, "new match after frame " + std::to_string(cut) + " of the old one");
    EXPECT_EQ(status()->catchList.size(), static_cast<std::size_t>(counts.catches)) << "the new match's catches only";
    EXPECT_EQ(status()->roomDetailData->roodId, 12);
    // The user (seat 2) has a button for every unit at home, whatever the old match did with it.
    for (int index = 0; index < static_cast<int>(status()->unitUIs.size()); ++index) {
        if (!next.home.count(UnitKey(2, index))) continue;
        EXPECT_TRUE(status()->unitUIs[static_cast<std::size_t>(index)]->activeSelf()) << "button of unit " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoardConvergenceTest, ::testing::Values(1, 2, 3, 4, 5, 6));

// The seeds meet every kind of board event the log can hold, so the deliveries above play each.
TEST(BoardConvergenceSeeds, MeetCatchesCarriesFrogsAndTeleports) {
    EventCounts counts;
    for (uint64_t seed : {1, 2, 3, 4, 5, 6}) PlayMatch(seed, 11, 1, counts);
    std::printf("catches %d, carries %d, frogs %d, teleports %d\n", counts.catches, counts.carries, counts.frogs,
                counts.teleports);
    EXPECT_GE(counts.catches, 1);
    EXPECT_GE(counts.carries, 1);
    EXPECT_GE(counts.frogs, 1);
    EXPECT_GE(counts.teleports, 1);
}

}  // namespace
}  // namespace yut
