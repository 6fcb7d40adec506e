// Job skills: each fires once per unit per game, is announced, and plays out as the clients
// expect: the frog curse as a unit update, teleports inside a 303 phase.
#include "server/rules/Game.hpp"
#include "server/rules/GameFixture.hpp"
#include "server/rules/JobTable.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace yut::server {
namespace {

using namespace testing;

constexpr int WITCH = 0, MYSTIC = 1, SUMMONER = 2, HERALD = 3;

// Starts a game with skills on and the given job on seat 0's unit 0. The other jobs stay as
// QuietConfig sets them, so a test that needs a second skilled unit builds its own config.
Game SkilledGame(int seat0unit0Job) {
    GameConfig c = QuietConfig();
    c.skillsEnabled = true;
    c.jobs[0][0] = seat0unit0Job;
    return StartedGame(c);
}

// Looks in the skill codes and not at jobCode, because the curse leaves a unit's job code
// unchanged.
bool IsFrog(const UnitInfo& u) { return std::find(u.skills.begin(), u.skills.end(), USER_JOB_FROG) != u.skills.end(); }

TEST(SkillTest, TheJobTableDealsFourSkilledJobsAndKeepsTheFrogLookOut) {
    const JobTable& t = JobTable::Standard();
    EXPECT_EQ(t.DealtCodes(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_NE(t.Find(FROG_JOB_CODE), nullptr);
    EXPECT_FALSE(t.Find(FROG_JOB_CODE)->dealt);
    EXPECT_EQ(t.Find(WITCH)->skill, SkillKind::FrogCurse);
    EXPECT_EQ(t.Find(MYSTIC)->skill, SkillKind::Blink);
    EXPECT_EQ(t.Find(SUMMONER)->skill, SkillKind::Summon);
    EXPECT_EQ(t.Find(HERALD)->skill, SkillKind::Rally);
    JobTable bad;
    std::string error;
    // Both inputs are well-formed JSON, so the refusal comes from the content: first a list that
    // lacks the expected codes, then a skill kind the table does not know. The error has to name
    // the offending part.
    EXPECT_FALSE(JobTable::Parse(R"({"jobs": [{"code": 1, "name": "x"}]})", bad, error));
    EXPECT_NE(error.find("0, 1, 2"), std::string::npos);
    EXPECT_FALSE(JobTable::Parse(R"({"jobs": [{"code": 0, "name": "x", "skill": {"kind": "fly"}}]})", bad, error));
    EXPECT_NE(error.find("\"fly\""), std::string::npos);
}

TEST(SkillTest, FrogCurseTurnsTheMostAdvancedOpponentIntoAFrogThatCrawlsUntilCaught) {
    Game game = SkilledGame(WITCH);
    Position p;
    // Each piece is its units as {seat, index} pairs plus the trail they stand on. Seat 1's unit
    // on 7 is ahead of seat 3's on 3, so the curse must pick seat 1.
    p.pieces = {{{{1, 0}}, Outer(7)}, {{{3, 0}}, Outer(3)}};
    p.banked = {R::GAE};
    game.Setup(p);
    const auto cursed = game.Move(0, 0, 2);
    // Outline lists the events in order, with phase changes as numbers: 300 for the throw phase,
    // 301 for the move phase.
    EXPECT_EQ(Outline(cursed), "moved skill updated 300");
    const auto skill = EventsOf<SkillActivated>(cursed)[0];
    EXPECT_EQ(skill.seat, 0);
    EXPECT_EQ(skill.unitIndex, 0);
    EXPECT_EQ(skill.jobCode, WITCH);
    const auto frog = EventsOf<UnitUpdated>(cursed)[0].unit;
    EXPECT_EQ((std::pair{frog.playerIndex, frog.index}), (std::pair{1, 0}));
    EXPECT_EQ(frog.jobCode, QuietConfig().jobs[1][0]);  // the job stays; the skill code makes the frog
    EXPECT_TRUE(IsFrog(frog));

    // The frog moves one station whatever it throws; its owner's other unit moves normally.
    game.ScriptThrows({R::MO, R::GAE});
    game.Throw(1, 50);
    game.Throw(1, 50);
    // The frog on 7 can reach only 8, whichever result is used. Seat 1's other unit enters from
    // home on 5 with MO or on 2 with GAE.
    EXPECT_EQ(LegalMoves(game), (std::vector<std::vector<int>>{{8}, {5, 2}}));
    const auto crawl = game.Move(1, 0, 8);
    EXPECT_EQ(EventsOf<UnitMoved>(crawl)[0].path, std::vector<int>{8});
    EXPECT_EQ(EventsOf<UnitMoved>(crawl)[0].spent, R::GAE);  // the smaller result is spent
    EXPECT_EQ(game.Banked(), std::vector<YutResult>{R::MO});

    // Once per game: the witch moving again curses nobody.
    Position again;
    again.pieces = {{{{0, 0}}, Outer(2)}, {{{1, 0}}, Outer(8)}};
    again.frogs = {{1, 0}};
    again.skillsUsed = {{0, 0}};
    // DO takes the witch from 2 to 3 and leaves MO banked, so the move phase goes on. MO then
    // takes it from 3 to 8, exactly onto the frog.
    again.banked = {R::DO, R::MO};
    game.Setup(again);
    EXPECT_EQ(Outline(game.Move(0, 0, 3)), "moved 301 options");
    // Caught, the frog goes home as itself again.
    const auto caught = game.Move(0, 0, 8);
    EXPECT_EQ(Outline(caught), "moved caught updated 300");
    EXPECT_FALSE(IsFrog(EventsOf<UnitUpdated>(caught)[0].unit));
    EXPECT_FALSE(game.Unit(1, 0).frog);
}

TEST(SkillTest, FrogCurseWaitsWhileNoOpponentIsOnTheBoard) {
    Game game = SkilledGame(WITCH);
    Position p;
    p.banked = {R::GAE};
    game.Setup(p);
    EXPECT_EQ(Outline(game.Move(0, 0, 2)), "moved 300");
    // A skill that finds no target is not spent, so it can still fire on a later move.
    EXPECT_FALSE(game.Unit(0, 0).skillUsed);
}

TEST(SkillTest, AGroupCarryingAFrogMovesAsAFrog) {
    Game game = SkilledGame(HERALD);
    Position p;
    // Units of seats 0 and 2 share this piece, and only seat 2's unit is the frog.
    p.pieces = {{{{0, 0}, {2, 0}}, Outer(3)}};
    p.frogs = {{2, 0}};
    p.banked = {R::GEOL};
    game.Setup(p);
    // GEOL would take the group from 3 to 6, but the frog holds it to 4. The second list is seat
    // 0's other unit, which enters on 3 at full speed.
    EXPECT_EQ(LegalMoves(game), (std::vector<std::vector<int>>{{4}, {3}}));
}

TEST(SkillTest, BlinkTeleportsTheGroupFromCorner10ToTheCentreInsideATeleportPhase) {
    GameConfig c = QuietConfig();
    c.skillsEnabled = true;
    c.jobs[0][0] = MYSTIC;
    // Both units of the group have the blink job, yet the outline below must show a single skill.
    c.jobs[2][0] = MYSTIC;
    Game game = StartedGame(c);
    Position q;
    // GAE takes the group from 8 to corner 10, where the blink starts. The opponent waits on the
    // centre, station 22, so the teleport has to catch as well.
    q.pieces = {{{{0, 0}, {2, 0}}, Outer(8)}, {{{1, 1}}, {40, 1, 2, 3, 4, 5, 20, 21, 22}}};
    q.banked = {R::GAE};
    game.Setup(q);
    const auto blink = game.Move(0, 0, 10);
    EXPECT_EQ(Outline(blink), "moved skill 303 teleported caught 300");
    const auto phase = EventsOf<PhaseChanged>(blink)[0];
    EXPECT_EQ(phase.state, GamePhase::Teleport);
    EXPECT_EQ(phase.turnIndex, 0);
    const auto tp = EventsOf<Teleported>(blink)[0];
    EXPECT_EQ((std::tuple{tp.seat, tp.unitIndex, tp.place}), (std::tuple{0, 0, 22}));
    // The event names only seat 0's unit, so the carried unit of seat 2 is checked separately.
    EXPECT_EQ(game.Unit(2, 0).station, 22);
    EXPECT_EQ(game.Unit(1, 1).where, UnitWhere::Home);
    EXPECT_EQ(game.GamePoints()[0], 1);
    EXPECT_EQ(game.Phase(), GamePhase::Throw);  // the catch's extra throw
    // From the centre the group heads for the start corner.
    game.ScriptThrows({R::GAE});
    game.Throw(0, 50);
    // Two steps from the centre are 27 and 28. The second list is the unit still at home, which
    // enters on 2.
    EXPECT_EQ(LegalMoves(game), (std::vector<std::vector<int>>{{28}, {2}}));
}

TEST(SkillTest, SummonTeleportsAUnitFromHomeOntoTheSummonersStationAndCarriesIt) {
    Game game = SkilledGame(SUMMONER);
    Position p;
    p.pieces = {{{{0, 0}}, Outer(4)}};
    // DO takes the summoner from 4 to corner 5, and the called unit must appear there.
    p.banked = {R::DO};
    game.Setup(p);
    const auto r = game.Move(0, 0, 5);
    EXPECT_EQ(Outline(r), "moved skill 303 teleported grouped 300");
    const auto tp = EventsOf<Teleported>(r)[0];
    // The teleport names the called unit, index 1, and not the summoner that used the skill.
    EXPECT_EQ((std::tuple{tp.seat, tp.unitIndex, tp.place}), (std::tuple{0, 1, 5}));
    const auto g = EventsOf<Grouped>(r)[0];
    EXPECT_EQ((std::pair{g.carrier.index, g.joined.index}), (std::pair{0, 1}));
    EXPECT_EQ(game.Unit(0, 1).station, 5);
    // The called unit rides the summoner's trail down the shortcut.
    game.ScriptThrows({R::NAK, R::NAK, R::NAK, R::GAE});
    // Three naks give seats 1 to 3 nothing to move, so the turn comes back to seat 0.
    for (int seat = 1; seat < 4; ++seat) game.Throw(seat, 50);
    game.Throw(0, 50);
    // From corner 5, GAE goes by 20 to 21. Both units are listed with the same stop because they
    // move as one piece.
    EXPECT_EQ(LegalMoves(game), (std::vector<std::vector<int>>{{21}, {21}}));
}

TEST(SkillTest, SummonWaitsUntilAUnitIsAtHome) {
    Game game = SkilledGame(SUMMONER);
    Position p;
    // Seat 0's other unit is already on the board at 1, so there is nobody at home to call.
    p.pieces = {{{{0, 0}}, Outer(4)}, {{{0, 1}}, Outer(1)}};
    p.banked = {R::DO};
    game.Setup(p);
    EXPECT_EQ(Outline(game.Move(0, 0, 5)), "moved 300");
    EXPECT_FALSE(game.Unit(0, 0).skillUsed);
}

TEST(SkillTest, RallyAddsASecondExtraThrowToTheHeraldsFirstCatch) {
    Game game = SkilledGame(HERALD);
    Position p;
    p.pieces = {{{{1, 0}}, Outer(2)}};
    p.banked = {R::GAE};
    game.Setup(p);
    const auto r = game.Move(0, 0, 2);
    EXPECT_EQ(Outline(r), "moved caught skill 300");
    EXPECT_EQ(EventsOf<SkillActivated>(r)[0].jobCode, HERALD);
    // One throw comes from the catch itself and one from the skill.
    EXPECT_EQ(game.PendingThrows(), 2);
    // Neither GEOL nor DO earns another throw, so the two pending throws run out exactly here: the
    // first leaves the throw phase open, the second opens the move phase.
    game.ScriptThrows({R::GEOL, R::DO});
    EXPECT_EQ(Outline(game.Throw(0, 50)), "threw 300");
    EXPECT_EQ(Outline(game.Throw(0, 50)), "threw 301 options");
    EXPECT_TRUE(game.Unit(0, 0).skillUsed);
}

TEST(SkillTest, NoSkillFiresWhenSkillsAreOff) {
    // The position and the move are those of the summon test that does fire. Only skillsEnabled
    // differs, so the missing skill is due to that switch.
    GameConfig c = QuietConfig();
    c.jobs[0][0] = SUMMONER;
    Game game = StartedGame(c);
    Position p;
    p.pieces = {{{{0, 0}}, Outer(4)}};
    p.banked = {R::DO};
    game.Setup(p);
    EXPECT_EQ(Outline(game.Move(0, 0, 5)), "moved 300");
}

}  // namespace
}  // namespace yut::server
