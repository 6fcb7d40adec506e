/*
 * Drives board pieces through game messages and reads the result off their own components:
 * skeleton and skin, running animation, glow, collider and layer. A move or teleport message makes
 * the piece, frames are run so that it settles, and the piece is then looked up by seat and unit.
 * The line-ups in the status decide the look of a new piece, so a test that needs special ones
 * sets them before its first move. Later messages then change the same piece: a state makes it
 * selectable or not, and a unit update can turn it into a frog.
 */
#include "board/CharacterPlayer.hpp"

#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "engine/anim/AnimationState.hpp"
#include "engine/anim/Skeleton.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/anim/SkeletonShaders.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/SkeletonRenderer.hpp"

namespace support {
namespace {

using yut::CharacterPlayer;

class CharacterPlayerTest : public BoardFixture {
protected:
    // The move itself creates the piece when the unit has none yet, and 0.3 s is enough for a path
    // of one place. The result comes from a lookup after the walk, so it is null when the move was
    // refused; callers here use it without a check.
    CharacterPlayer* Enter(int player, int unit, int place = 1) {
        Deliver(kMove, MoveOf(player, unit, {place}));
        Advance(0.3);
        return Piece(player, unit);
    }
    // A skeleton with no skin set gives an empty string, so a comparison fails with a readable
    // message instead of following a null pointer.
    static std::string Skin(CharacterPlayer& piece) {
        const auto* skin = piece.skeletonAnimation->skeleton().skin();
        return skin ? skin->name : "";
    }
    // Keeps what follows the last slash, so "a/b/frog.json" gives "frog.json". Without a slash,
    // rfind returns npos, adding 1 wraps to 0, and the whole source is returned.
    static std::string Skeleton(CharacterPlayer& piece) {
        const std::string& source = piece.skeletonAnimation->skeletonDataAsset->source;
        return source.substr(source.rfind('/') + 1);
    }
    float FillPhase(CharacterPlayer& piece) {
        return piece.SkeletonRenderer()->material->GetFloat(engine::kFillPhase, -1);
    }
};

TEST_F(CharacterPlayerTest, APieceIsNamedByItsUnitAndWearsItsJobsSkeletonInItsSeatsSkin) {
    status->SetLineUps({{0, -1}, {1, -1}, {2, -1}, {3, -1}});  // unit 1 of every seat is a frog
    struct Case {
        int seat;
        const char* skin;
        const char* frogSkin;
        int layer;  // the user (seat 0) and partner (seat 2) are the local team
    };
    // Ordinary skins differ by seat, while a frog's skin differs by team: seats 0 and 2 share
    // "blue", seats 1 and 3 share "red".
    const Case cases[] = {
        {0, "blue1", "blue", 8}, {1, "red1", "red", 0}, {2, "blue2", "blue", 8}, {3, "red2", "red", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        CharacterPlayer* piece = Enter(c.seat, 0);
        EXPECT_EQ(piece->gameObject().name, "Character_" + std::to_string(c.seat) + "_0");
        EXPECT_EQ(Skeleton(*piece), "piece.json");
        EXPECT_EQ(Skin(*piece), c.skin);
        EXPECT_EQ(piece->gameObject().layer, c.layer);
        EXPECT_FALSE(piece->isFrog);

        CharacterPlayer* frog = Enter(c.seat, 1);
        EXPECT_TRUE(frog->isFrog);
        EXPECT_EQ(Skeleton(*frog), "frog.json");
        EXPECT_EQ(Skin(*frog), c.frogSkin);
        EXPECT_EQ(frog->CurrentAnimation(), "idle");
    }
}

TEST_F(CharacterPlayerTest, APieceMadeByATeleportKeepsTheTemplatesLayer) {
    // The same seat gets layer 8 when a move brings its piece in, so 0 here tells the two ways of
    // making a piece apart.
    Deliver(kTeleport, ValuesOf({kMySeat, 0, 22}));
    EXPECT_EQ(Piece(kMySeat, 0)->gameObject().layer, 0);
}

TEST_F(CharacterPlayerTest, AnimationsRunOnTrackZeroAndAllButDeadAreFollowedByIdle) {
    status->SetLineUps({{0, -1}, {0}, {0}, {0}});
    CharacterPlayer* piece = Enter(0, 0);
    CharacterPlayer* frog = Enter(0, 1);
    engine::AnimationState& state = piece->skeletonAnimation->state();

    piece->SetAnimation("push", false);
    EXPECT_EQ(piece->CurrentAnimation(), "push");
    EXPECT_EQ(state.QueuedCount(0), 1u) << "idle follows";
    Step();
    // Read after one frame so that the time has left zero. The second call asks for the same
    // animation with another loop flag: a restart would put the time back to 0, and a changed
    // entry would show loop as true.
    const float played = state.GetCurrent(0)->trackTime;
    piece->SetAnimation("push", true);
    EXPECT_EQ(state.GetCurrent(0)->trackTime, played) << "the running one is not restarted";
    EXPECT_FALSE(state.GetCurrent(0)->loop);
    // Two seconds outlast the push, so the queued idle has taken over by itself.
    Advance(2.0);
    EXPECT_EQ(piece->CurrentAnimation(), "idle");

    piece->SetAnimation("dead", false);
    EXPECT_EQ(state.QueuedCount(0), 0u) << "nothing follows dead";
    Advance(2.0);
    EXPECT_EQ(piece->CurrentAnimation(), "dead");

    for (const char* name : {"move", "push", "dead"}) {
        frog->SetAnimation(name, false);
        EXPECT_EQ(frog->CurrentAnimation(), "idle") << "a frog only idles, even asked for " << name;
    }
}

TEST_F(CharacterPlayerTest, TheGlowRisesFromZeroToPointThreeAndBackWhileSelectableAndIsOffAtOnceAfter) {
    // The glow is a triangle wave of 1.2 s: 0.6 s up to 0.3 and 0.6 s down, or 0.5 per second. At
    // 0.3 s that gives 0.15, and at 0.9 s it is 0.3 - 0.3 * 0.5 = 0.15 again. The tolerance of
    // 0.021 therefore allows about 0.04 s of frame rounding.
    CharacterPlayer* piece = Enter(0, 0);
    piece->SetSelectable(true);
    EXPECT_TRUE(piece->collider->enabled());
    EXPECT_TRUE(piece->selectUI->activeSelf());
    EXPECT_FALSE(piece->cancelable->activeSelf());
    const struct {
        double at;
        float phase;
    } samples[] = {{0.3, 0.15f}, {0.6, 0.3f}, {0.9, 0.15f}, {1.2, 0.0f}, {1.5, 0.15f}};
    double t = 0;
    for (const auto& sample : samples) {
        // Sample times count from the start but Advance takes a duration, so the time already run
        // is subtracted.
        Advance(sample.at - t);
        t = sample.at;
        EXPECT_NEAR(FillPhase(*piece), sample.phase, 0.021f) << "at " << sample.at << " s";
    }
    piece->SetSelectable(false);
    // No frame runs between the call and this check, so the call itself must clear the glow. The
    // check after another 0.3 s catches a glow that is still running and writes the phase again.
    EXPECT_EQ(FillPhase(*piece), 0.0f);
    Advance(0.3);
    EXPECT_EQ(FillPhase(*piece), 0.0f);
    EXPECT_FALSE(piece->collider->enabled());
    EXPECT_FALSE(piece->selectUI->activeSelf());
}

TEST_F(CharacterPlayerTest, AGameStateMakesThePiecesThatHoldAUnitOfTheUserSelectableOnTheUsersTurn) {
    CharacterPlayer* mine = Enter(0, 0);
    CharacterPlayer* partner = Enter(2, 0, 5);
    CharacterPlayer* opponent = Enter(1, 0, 10);
    CharacterPlayer* carrier = Enter(3, 0, 15);  // an opponent carrying one of the user's units
    Enter(0, 1, 15);
    // Seat 3's unit 0 picks up unit 1 of seat 0. Both were walked to place 15 first.
    Deliver(kGrouping, PairOf(3, 0, 0, 1));
    Step();
    CharacterPlayer* carried = Piece(0, 1);
    carried->collider->SetEnabled(true);  // whatever a carried piece shows, a state leaves it alone

    // The user's turn switches on the user's own free piece and the opponent's piece that carries
    // a user's unit. What counts is whose units are in the stack, not whose piece is on top.
    Deliver(kState, StateOf(300, kMySeat));
    EXPECT_TRUE(mine->collider->enabled());
    EXPECT_TRUE(carrier->collider->enabled());
    EXPECT_FALSE(partner->collider->enabled()) << "a partner's own piece is the partner's to tap";
    EXPECT_FALSE(opponent->collider->enabled());
    EXPECT_TRUE(carried->collider->enabled());

    // Another seat's turn switches those two off again. The carried piece keeps the value set by
    // hand, which shows that it was skipped and not merely set to the same value.
    Deliver(kState, StateOf(301, 1));
    EXPECT_FALSE(mine->collider->enabled());
    EXPECT_FALSE(carrier->collider->enabled());
    EXPECT_TRUE(carried->collider->enabled());
}

TEST_F(CharacterPlayerTest, AUnitUpdateWithTheFrogCodeTurnsThePieceIntoAFrogAndOneWithoutChangesNothing) {
    CharacterPlayer* piece = Enter(1, 0);
    const auto before = piece->skeletonAnimation->skeletonDataAsset;
    status->ClearSounds();

    auto plain = std::make_shared<yut::NewYear2020UnitData>(UnitOf(1, 0, {7}));
    Deliver(kUpdateUnit, plain);
    // This has the frog code but names unit 1 of the seat, so the piece of unit 0 must ignore it.
    auto otherUnit = std::make_shared<yut::NewYear2020UnitData>(UnitOf(1, 1, {yut::USER_JOB_FROG}));
    Deliver(kUpdateUnit, otherUnit);
    EXPECT_EQ(piece->skeletonAnimation->skeletonDataAsset, before);
    EXPECT_FALSE(piece->isFrog);
    EXPECT_TRUE(status->Sounds().empty());
    EXPECT_EQ(status->state().newYear2020GameStartDatas.Value()->at(1).units.at(0).skills, std::vector<int32_t>{7})
        << "the state keeps the server's record; the piece's look stays";

    auto frog = std::make_shared<yut::NewYear2020UnitData>(UnitOf(1, 0, {yut::USER_JOB_FROG}));
    // The record still names a job, yet the frog code decides the look.
    frog->jobCode = 1;
    Deliver(kUpdateUnit, frog);
    EXPECT_TRUE(piece->isFrog);
    EXPECT_EQ(Skeleton(*piece), "frog.json");
    EXPECT_EQ(Skin(*piece), "red");
    EXPECT_EQ(piece->CurrentAnimation(), "idle");
    EXPECT_EQ(engine::EffectPool::Current().CountActive("witch"), 1);
    EXPECT_EQ(status->Sounds(), std::vector<std::string>{"piece_frog"});
    EXPECT_EQ(status->state().newYear2020GameStartDatas.Value()->at(1).units.at(0).skills,
              std::vector<int32_t>{yut::USER_JOB_FROG})
        << "the line-up holds the updated record";

    piece->Die();
    Advance(3.1);
    EXPECT_FALSE(Piece(1, 0)) << "a frog's death still removes it";
}

TEST_F(CharacterPlayerTest, AUnitWhoseLookCannotBeFoundIsLoggedAndStillPlays) {
    // Seat 0's single unit gets a job code that the catalogue lacks, and each other seat has one
    // unit, so 1_2 below is in no line-up. The two errors end differently: an unknown job still
    // gets a piece that walks, an unknown unit gets none.
    status->SetLineUps({{9}, {0}, {0}, {0}});
    CharacterPlayer* unknownJob = Enter(0, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "job code 9 is outside the job catalogue"));
    EXPECT_EQ(unknownJob->currentPlace, PlaceAt(1));
    // A unit the line-ups do not hold is no unit of the match: its move is left out.
    Deliver(kMove, MoveOf(1, 2, {2}));
    Advance(0.3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the line-ups hold no unit 1_2"));
    EXPECT_EQ(Piece(1, 2), nullptr);
    Deliver(kMove, MoveOf(0, 0, {2}));
    Advance(0.3);
    EXPECT_EQ(unknownJob->currentPlace, PlaceAt(2)) << "the board goes on";
}

TEST_F(CharacterPlayerTest, ADestroyedPieceUnregistersAndLeavesNoKeyBehind) {
    CharacterPlayer* piece = Enter(1, 0);
    // The object is destroyed directly, not through Die, so the piece's own teardown must remove
    // its entry. A leftover entry would make the lookup return a dead piece, and the next move
    // would not create a new one.
    engine::Destroy(piece->gameObject());
    Step();
    EXPECT_FALSE(Piece(1, 0));
    Deliver(kMove, MoveOf(1, 0, {2}));  // a new piece for the unit, heard by no dead observer
    ASSERT_TRUE(Piece(1, 0));
    Advance(0.3);
    EXPECT_EQ(Piece(1, 0)->currentPlace, PlaceAt(2));
}

}  // namespace
}  // namespace support
