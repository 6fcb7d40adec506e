/*
 * Checks how a piece plays its messages over time: steps along a path, arcs, teleports, the hops
 * out at the exit and the parting of two pieces on one place. Messages are delivered at chosen
 * moments, then frames of 0.02 s are run while the piece's position, place, animation and sounds
 * are sampled. The expected times rest on two numbers: a step takes 0.2 s and the next starts 0.25
 * s after the last. Steps, teleports, catches and carries wait for the steps before them and then
 * play in message order, so much depends on when a message is sent relative to those steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "BoardFixture.hpp"
#include "engine/anim/SkeletonShaders.hpp"
#include "engine/render/SkeletonRenderer.hpp"

namespace support {
namespace {

using yut::CharacterPlayer;

// The scale at which place 40 rests. A pop is a rise of more than a tenth above it, and the place
// has to come back to exactly this value.
constexpr float kRest = 1.586f;

bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) { return glm::length(a - b) < tolerance; }

class CharacterPlayerMovesTest : public BoardFixture {
protected:
    // The distance of p from the line through a and b, signed: positive on the side of +y (or
    // of +x for a vertical line).
    static float OffLine(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
        const glm::vec2 d = glm::normalize(glm::vec2(b - a));
        // The normal is the direction turned a quarter to the left, so it flips when the step runs
        // the other way. For a step to the right it is (0, 1), for one to the left (0, -1); side
        // undoes the flip, and a point above the line is positive in both cases.
        const glm::vec2 normal{-d.y, d.x};
        const float side = normal.y != 0 ? (normal.y > 0 ? 1.0f : -1.0f) : (normal.x > 0 ? 1.0f : -1.0f);
        return glm::dot(glm::vec2(p - a), normal) * side;
    }
};

TEST_F(CharacterPlayerMovesTest, PathToTheExitStepsTwiceThenHopsTwiceWhileTheStartPopsAndFadesOut) {
    Deliver(kMove, MoveOf(1, 0, {1, 2, 42}));
    // A Ref, because the piece is destroyed inside the loop below and the loop notices it by this
    // turning false.
    engine::Ref<CharacterPlayer> piece = Piece(1, 0);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->gameObject().name, "Character_1_0");
    EXPECT_EQ(piece->currentPlace, PlaceAt(1)) << "the first step starts with the message";

    engine::Transform& start = PlaceAt(yut::START_POSITION)->transform();
    // Each holds the first time its event was seen; one that stays empty fails the check after the
    // loop.
    std::optional<double> at1, at2, exitAt, keyGoneAt, goneAt;
    std::vector<double> pops;
    float highest = -1e9f, lowestAlpha = 1.0f;
    bool popped = false;
    while (runtime.time() < 4.0 && !goneAt) {
        Step();
        const double t = runtime.time();
        // Comes before the piece is used in this round, as the step just run may have destroyed
        // it.
        if (!piece) {
            goneAt = t;
            break;
        }
        const glm::vec3 p = piece->transform().position();
        if (!at1 && Near(p, PlacePosition(1))) at1 = t;
        if (!at2 && Near(p, PlacePosition(2))) at2 = t;
        // The effect named "finished" marks the start of the last step, the one to the exit.
        if (!exitAt && engine::EffectPool::Current().CountActive("finished") == 1) exitAt = t;
        // Heights count from the exit step on, so that the two ordinary steps cannot raise the
        // maximum.
        if (exitAt) highest = std::max(highest, p.y);
        const bool up = start.localScale().x > kRest * 1.1f;
        // Records the frame in which the scale goes above the limit and not the ones in which it
        // stays there, so a pop lasting several frames counts once.
        if (up && !popped) pops.push_back(t);
        popped = up;
        if (!keyGoneAt && !Piece(1, 0)) keyGoneAt = t;
        lowestAlpha = std::min(lowestAlpha, piece->SkeletonRenderer()->material->GetColor(engine::kFillColor).a);
        if (exitAt) {
            EXPECT_EQ(piece->SkeletonRenderer()->material->shader, engine::kSkeletonTintShader);
        }
    }

    ASSERT_TRUE(at1 && at2 && exitAt && keyGoneAt && goneAt);
    EXPECT_NEAR(*at1, 0.2, 0.06) << "a step takes 0.2 s";
    EXPECT_NEAR(*at2, 0.45, 0.06) << "the next starts 0.25 s after the last";
    EXPECT_NEAR(*exitAt, 0.5, 0.06);
    // The path peaks 3 up at its middle; the in-out-back ease rushes through the middle, so frames
    // of 0.02 s see the piece at about two thirds of the height.
    EXPECT_GT(highest, PlacePosition(2).y + 1.5f) << "the hops go up from where the piece stands";
    EXPECT_LT(highest, PlacePosition(2).y + 3.5f);
    ASSERT_EQ(pops.size(), 2u) << "place 40 pops at the end of each hop";
    // With the exit step starting at about 0.5 s, the pops fall near 0.8 s and 1.1 s and the piece
    // is gone near 3.1 s, inside the loop's limit of 4 s.
    EXPECT_NEAR(pops[0], *exitAt + 0.3, 0.06);
    EXPECT_NEAR(pops[1], *exitAt + 0.6, 0.06);
    EXPECT_NEAR(*keyGoneAt, *exitAt, 0.03) << "the unit is off the board with its last step";
    EXPECT_NEAR(*goneAt, pops[1] + 2.0, 0.06) << "the fade takes 2 s after the hops";
    EXPECT_LT(lowestAlpha, 0.05f);
    const auto sounds = status->Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "piece_move"), 4) << "two arrivals, two hops";
    EXPECT_TRUE(PlaceAt(2)->players.empty()) << "the leaving piece left its place";
    EXPECT_FLOAT_EQ(start.localScale().x, kRest) << "the pop ends at the rest scale";
}

TEST_F(CharacterPlayerMovesTest, MovesReceivedWhileStepsRemainArePlayedAsOneSequence) {
    struct Case {
        const char* name;
        double secondAfter;
    };
    for (const Case& c : {Case{"in the same frame", 0.0}, Case{"during the second step", 0.3}}) {
        SCOPED_TRACE(c.name);
        // A unit of its own for each case, so the second case also begins with a piece that is not
        // on the board yet.
        const int unit = c.secondAfter == 0.0 ? 0 : 1;
        const double began = runtime.time();
        Deliver(kMove, MoveOf(1, unit, {1, 2}));
        CharacterPlayer* piece = Piece(1, unit);
        std::vector<int> visited;
        double arrivedAt4 = 0;
        bool second = false;
        while (runtime.time() - began < 1.5) {
            // The small margin keeps a sum of frame times that falls a hair short of 0.3 from
            // delaying the message by a frame.
            if (!second && runtime.time() - began >= c.secondAfter - 1e-9) {
                Deliver(kMove, MoveOf(1, unit, {3, 4}));
                second = true;
            }
            // Notes a place when it differs from the last one noted, so a place skipped or played
            // twice would show in the list.
            if (piece->currentPlace && (visited.empty() || visited.back() != piece->currentPlace->position)) {
                visited.push_back(piece->currentPlace->position);
            }
            if (arrivedAt4 == 0 && Near(piece->transform().position(), PlacePosition(4)))
                arrivedAt4 = runtime.time() - began;
            Step();
        }
        EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
        // The fourth step starts after three gaps of 0.25 s and takes 0.2 s, which makes 0.95 s. A
        // pause between the two messages would push this later.
        EXPECT_NEAR(arrivedAt4, 0.95, 0.08) << "four steps, 0.25 s apart";
    }
}

TEST_F(CharacterPlayerMovesTest, MostlyVerticalStepsGoStraightAndOthersArcUpAndRightFacingTheWayOfTravel) {
    struct Case {
        const char* name;
        int from, to;
        bool arcs;
        float facing;
    };
    // A facing of 1 goes with leftward and vertical steps, -1 with rightward ones. The step from
    // 10 to 25 covers as much width as height, and such a tie still arcs.
    const Case cases[] = {
        {"up the right side", 40, 1, false, 1.0f},
        {"leftwards along the top", 6, 7, true, 1.0f},
        {"rightwards along the bottom", 16, 17, true, -1.0f},
        {"exactly diagonal, down to the right", 10, 25, true, -1.0f},
    };
    int player = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Teleporting a new player's piece sets it on the starting place without a step, so its
        // facing owes nothing to an earlier move.
        Deliver(kTeleport, ValuesOf({player, 0, c.from}));
        CharacterPlayer* piece = Piece(player, 0);
        ASSERT_TRUE(piece);
        const glm::vec3 a = piece->transform().position();
        const glm::vec3 b = PlacePosition(c.to);
        ASSERT_TRUE(Near(a, PlacePosition(c.from)));
        Deliver(kMove, MoveOf(player, 0, {c.to}));
        ++player;
        float widest = 0;
        // Fifteen frames are 0.3 s, which covers the whole step and leaves the piece standing at
        // its end.
        for (int i = 0; i < 15; ++i) {
            Step();
            const float off = OffLine(piece->transform().position(), a, b);
            // Keeps the sign along with the largest distance, because the side of the bend is
            // checked as well as its size.
            if (std::abs(off) > std::abs(widest)) widest = off;
        }
        EXPECT_TRUE(Near(piece->transform().position(), b));
        if (c.arcs) {
            EXPECT_GT(std::abs(widest), 1.0f) << "the step bends through the arc point";
            const glm::vec3 mid = (a + b) * 0.5f;
            // The point is shifted from the middle by the other axis's distance. A level step 10
            // units long bends through a point 4.7 above its middle and not at all sideways; one
            // with height to it is pushed to the right too.
            const glm::vec3 arcPoint{mid.x + std::abs(b.y - a.y) * 0.4714045f, mid.y + std::abs(b.x - a.x) * 0.4714045f,
                                     b.z};
            // The product is positive when both lie on the same side of the line.
            EXPECT_GT(OffLine(arcPoint, a, b) * widest, 0.0f) << "on the arc point's side of the line";
        } else {
            EXPECT_LT(std::abs(widest), 1e-3f) << "a mostly vertical step stays on the line";
        }
        EXPECT_EQ(piece->transform().localScale().x, c.facing);
        // The marker is a child of the piece, so a piece at -1 needs a marker at -1 to give 1 on
        // screen.
        EXPECT_EQ(piece->transform().localScale().x * piece->cancelable->transform().localScale().x, 1.0f)
            << "the cancel marker never shows mirrored";
    }
}

TEST_F(CharacterPlayerMovesTest, TeleportsWaitForTheLastStepAndNeverMovePlaceLists) {
    Deliver(kMove, MoveOf(1, 0, {1, 2, 3}));
    CharacterPlayer* piece = Piece(1, 0);
    // In the middle of the first of three steps, so the teleport has to wait behind two more.
    Advance(0.1);
    Deliver(kTeleport, ValuesOf({1, 0, 22}));
    Deliver(kTeleport, ValuesOf({1, 1, 22}));  // another unit: a new piece, not this one
    // Brings the clock to about 0.6 s. The third step began near 0.5 s and ends near 0.7 s, so the
    // teleport is still due.
    Advance(0.5);
    EXPECT_FALSE(piece->isTeleporting) << "steps remain";
    ASSERT_TRUE(AdvanceUntil([&] { return piece->isTeleporting; }, 1.0));
    EXPECT_TRUE(Near(piece->transform().position(), PlacePosition(22))) << "at once, without a tween";
    // The position follows the teleport while currentPlace and the places' lists follow steps
    // alone, so after a teleport the two disagree until the next step.
    EXPECT_EQ(piece->position, 22);
    EXPECT_EQ(piece->currentPlace, PlaceAt(3)) << "a teleport keeps the last place stepped on";
    EXPECT_EQ(std::count(PlaceAt(3)->players.begin(), PlaceAt(3)->players.end(), piece), 1);
    EXPECT_TRUE(PlaceAt(22)->players.empty());
    EXPECT_TRUE(log.Contains("=====Teleport"));
    EXPECT_EQ(piece->CurrentAnimation(), "move");
}

// Teleports play in message order like steps, whether or not the piece has ever moved.
TEST_F(CharacterPlayerMovesTest, ATeleportPlaysInMessageOrderForAPieceNeverMoved) {
    Deliver(kTeleport, ValuesOf({1, 0, 10}));
    CharacterPlayer* piece = Piece(1, 0);
    ASSERT_TRUE(piece);
    EXPECT_TRUE(Near(piece->transform().position(), PlacePosition(10))) << "made where it teleports to";
    // Both effects come from the one teleport that also created the piece.
    EXPECT_EQ(engine::EffectPool::Current().CountActive("teleport"), 2) << "one where it left, one where it landed";
    Deliver(kTeleport, ValuesOf({1, 0, 22}));
    Advance(0.1);
    EXPECT_TRUE(Near(piece->transform().position(), PlacePosition(22)));
    Deliver(kMove, MoveOf(1, 0, {25}));
    Advance(0.5);
    EXPECT_TRUE(Near(piece->transform().position(), PlacePosition(25)));
    EXPECT_EQ(piece->currentPlace, PlaceAt(25));
}

// What the log has after a move plays after its last step, in the log's order.
TEST_F(CharacterPlayerMovesTest, AfterTheLastStepATeleportACatchAndACarryPlayInMessageOrderInOneFrame) {
    Deliver(kMove, MoveOf(0, 0, {1}));  // the victim, the user's
    Deliver(kMove, MoveOf(1, 1, {1}));  // the carried one
    // Lets both pieces reach place 1, so that they stand still and exist before the messages under
    // test arrive.
    Advance(0.6);
    Deliver(kMove, MoveOf(1, 0, {1, 2}));
    CharacterPlayer* mover = Piece(1, 0);
    ASSERT_NE(mover, nullptr);
    const engine::Ref<CharacterPlayer> victim = Piece(0, 0);
    const engine::Ref<CharacterPlayer> carried = Piece(1, 1);
    // These three arrive while both steps of the mover remain. They have to be kept and then
    // played in this order.
    Deliver(kTeleport, ValuesOf({1, 0, 5}));
    Deliver(kCatch, PairOf(1, 0, 0, 0));
    Deliver(kGrouping, PairOf(1, 0, 1, 1));
    // Cleared after the setup moves, so the lists below begin with the mover's own arrivals.
    status->ClearSounds();
    log.Clear();

    while (!mover->isTeleporting && runtime.time() < 3.0) {
        // Checked before each frame for as long as the teleport has not played: a catch or carry
        // that ran ahead of the steps would show up here.
        EXPECT_FALSE(carried->grouped);
        EXPECT_NE(victim->CurrentAnimation(), "dead");
        Step();
    }
    ASSERT_TRUE(mover->isTeleporting);
    EXPECT_EQ(victim->CurrentAnimation(), "dead") << "caught in the teleport's frame";
    EXPECT_TRUE(carried->grouped) << "carried in the same frame";
    EXPECT_EQ(status->Sounds(), (std::vector<std::string>{"piece_move", "piece_move", "piece_kill", "piece_carry"}));
    const auto lines = log.Lines();
    const auto teleport = std::find_if(lines.begin(), lines.end(),
                                       [](const auto& l) { return l.find("=====Teleport") != std::string::npos; });
    const auto death = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
        return l.find("=PlayerIndex:0,UnitIndex0") != std::string::npos;
    });
    ASSERT_NE(teleport, lines.end());
    ASSERT_NE(death, lines.end());
    // Both iterators point into the one copy of the log taken above, so the smaller one is the
    // earlier line.
    EXPECT_LT(teleport, death);
    // The catch came after the teleport, so its animation replaces the teleport's "move".
    EXPECT_EQ(mover->CurrentAnimation(), "push");
}

TEST_F(CharacterPlayerMovesTest, PiecesOfTwoPlayersOnOnePlacePartThreeUnitsEachWayWhenNothingMoreIsQueued) {
    struct Case {
        const char* name;
        int player;  // of the arriving piece; the standing one is seat 0's unit 0
        std::vector<int32_t> path;
        bool parts;
    };
    const Case cases[] = {
        {"an opponent stops there", 1, {1, 2, 3}, true},
        {"an opponent passes through", 1, {1, 2, 3, 4}, false},
        {"the same player stops there", 0, {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deliver(kMove, MoveOf(0, 0, {1, 2, 3}));
        Advance(1.0);
        CharacterPlayer* standing = Piece(0, 0);
        // Seat 0's unit 0 is the standing piece, so the same player has to arrive with unit 1.
        const int unit = c.player == 0 ? 1 : 0;
        Deliver(kMove, MoveOf(c.player, unit, c.path));
        // Four steps take 0.95 s; the rest leaves time for the two pieces to move apart.
        Advance(1.5);
        CharacterPlayer* arriving = Piece(c.player, unit);
        const glm::vec3 p3 = PlacePosition(3);
        if (c.parts) {
            // The arriving piece goes 3 to the right of the place's middle and the standing one 3
            // to the left. The opponent that goes on to 4 still has a step queued when it reaches
            // 3, so the standing piece keeps the middle.
            EXPECT_TRUE(Near(arriving->transform().position(), p3 + glm::vec3(3, 0, 0)));
            EXPECT_TRUE(Near(standing->transform().position(), p3 - glm::vec3(3, 0, 0)));
        } else {
            EXPECT_TRUE(Near(standing->transform().position(), p3));
        }
        // Clear the board for the next case.
        for (const auto& [key, piece] : status->objects().players) engine::Destroy(piece->gameObject());
        // The destroyed pieces need a frame to go before the player map is checked for being
        // empty.
        Step();
        ASSERT_TRUE(status->objects().players.empty());
    }
}

TEST_F(CharacterPlayerMovesTest, StepsAndTeleportsNamingNoPlaceAreLoggedAndSkippedAndLaterStepsStillPlay) {
    // The unknown number stands between two good ones, so the piece has to go on from 1 to 2 as if
    // 99 were not in the path.
    Deliver(kMove, MoveOf(1, 0, {1, 99, 2}));
    CharacterPlayer* piece = Piece(1, 0);
    Advance(1.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "code 30141: place number 99"));
    EXPECT_EQ(piece->currentPlace, PlaceAt(2));
    EXPECT_TRUE(Near(piece->transform().position(), PlacePosition(2)));

    Deliver(kTeleport, ValuesOf({1, 0, 77}));
    // Player and unit but no place: a teleport needs three values, and this one is dropped with
    // its count in the log.
    Deliver(kTeleport, ValuesOf({1, 0}));
    Advance(0.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "code 30147: place number 77"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "this one has 2 values"));
    EXPECT_FALSE(piece->isTeleporting);
    // A message that was refused but left waiting would hold up this step, so reaching place 3
    // shows that the queue has moved on.
    Deliver(kMove, MoveOf(1, 0, {3}));
    Advance(0.5);
    EXPECT_EQ(piece->currentPlace, PlaceAt(3)) << "the loop keeps running";
}

}  // namespace
}  // namespace support
