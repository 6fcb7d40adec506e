/*
 * Checks how the unit entries follow the shared board state: the markers each one shows, what a
 * tap on it selects and which thumbnail it carries. The fixture puts three UnitUI components on
 * the status panel's own button objects and steps once. Each test then drives them by delivering
 * server messages, by writing the selection or line-ups directly, or by tapping. The first two
 * tests read the whole panel as one list of looks, so a change that reaches the wrong entry shows
 * up as well.
 */
#include "board/UnitUI.hpp"

#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace support {
namespace {

using yut::UnitUI;

// Off, offering (select marker and glow) or selected (cancel marker only).
enum class Look { Off, Offering, Selected };

// The user's three unit buttons as panel entries: a button with a thumbnail, select and cancel
// markers and an authored glow on a child of its own.
class UnitUITest : public BoardFixture {
protected:
    UnitUITest() {
        for (int i = 0; i < 3; ++i) {
            engine::Object& entry = *status->buttons[static_cast<std::size_t>(i)];
            runtime.RunBuilder([&] {
                auto* ui = entry.AddComponent<UnitUI>();
                // Entries are pushed in the same order, so entries[i] is the entry of unit i; the
                // tests index by unit and rely on this.
                ui->unitIndex = i;
                ui->image = entry.AddComponent<engine::Image>();
                entry.AddComponent<engine::Button>();
                ui->selectUI = &runtime.CreateObject("Select", &entry);
                ui->cancelable = &runtime.CreateObject("Cancel", &entry);
                engine::Object& glow = runtime.CreateObject("Glow", &entry);
                ui->overlay = glow.AddComponent<engine::TweenAnimation>();
                // The glow must not start by itself: LookOf counts a playing glow as on, and the
                // first test expects Off before the turn.
                ui->overlay->autoPlay = false;
                engine::TweenAnimation::Track pulse;
                pulse.to = glm::vec4(1.2f);
                pulse.duration = 0.5;
                pulse.loops = -1;
                ui->overlay->tweens.push_back(pulse);
                entries.push_back(ui);
            });
        }
        Step();
    }

    // Of the eight on/off combinations only three are a Look. Any other, such as the select marker
    // without its glow, fails the test here with the entry's index, and the Off returned after
    // that is only a filler.
    static Look LookOf(const UnitUI& entry) {
        // activeSelf is the marker's own flag, whatever its parent's state, so a marker can be
        // read even on a hidden entry.
        const bool select = entry.selectUI->activeSelf();
        const bool cancel = entry.cancelable->activeSelf();
        const bool glow = entry.overlay->gameObject().activeSelf() && entry.overlay->IsPlaying();
        if (select && glow && !cancel) return Look::Offering;
        if (!select && !glow && cancel) return Look::Selected;
        if (!select && !glow && !cancel) return Look::Off;
        ADD_FAILURE() << "entry " << entry.unitIndex << ": select " << select << ", cancel " << cancel << ", glow "
                      << glow;
        return Look::Off;
    }
    std::vector<Look> Looks() const {
        std::vector<Look> looks;
        for (const UnitUI* entry : entries) looks.push_back(LookOf(*entry));
        return looks;
    }
    // An image without a sprite gives an empty name, so the comparison fails instead of
    // dereferencing null.
    static std::string Thumbnail(const UnitUI& entry) { return entry.image->sprite ? entry.image->sprite->name() : ""; }

    std::vector<UnitUI*> entries;
};

TEST_F(UnitUITest, TheUsersTurnMakesEveryEntryOfferItsUnitAndItsEndTurnsThemAllOff) {
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::Off, Look::Off, Look::Off})) << "off before the user's turn";
    status->state().selectedUnit.SetValue(1);  // a selection before the turn reaches no entry
    Deliver(kState, StateOf(300, kMySeat));
    // Entry 1 offers like the others: the selection written before the turn does not carry over
    // into its look.
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::Offering, Look::Offering, Look::Offering}));
    for (const UnitUI* entry : entries) EXPECT_TRUE(entry->selectable);

    status->state().selectedUnit.SetValue(2);
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::Offering, Look::Offering, Look::Selected}));
    // If a second state for the same seat counted as a new turn, entry 2 would fall back to
    // Offering here.
    Deliver(kState, StateOf(301, kMySeat));
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::Offering, Look::Offering, Look::Selected})) << "the same turn goes on";

    Deliver(kState, StateOf(300, 1));
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::Off, Look::Off, Look::Off}));
    status->state().selectedUnit.SetValue(0);
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::Off, Look::Off, Look::Off}))
        << "selections outside the turn reach no entry";
}

TEST_F(UnitUITest, TappingAnEntrySelectsItsUnitAndTappingTheSelectedOneDeselects) {
    Deliver(kMoveInfo, MoveInfoOf({{kMySeat, 1, {1, 2}}}));
    Deliver(kState, StateOf(300, kMySeat));
    entries[1]->gameObject().GetComponent<engine::Button>()->onClick.Invoke();  // the entry's button is its tap
    EXPECT_EQ(status->state().selectedUnit.Value(), 1);
    // Position 0 belongs to a selected unit that has not moved yet; with nothing selected the
    // value is nullopt, as checked below.
    EXPECT_EQ(status->state().currentPosition.Value(), 0);
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::Offering, Look::Selected, Look::Offering}));
    EXPECT_TRUE(PlaceAt(2)->selectable()) << "the board shows the unit's move";

    // The same handler toggles: called for the unit already selected, it clears both the selection
    // and the position.
    entries[1]->OnClickSelectedUnit();
    EXPECT_EQ(status->state().selectedUnit.Value(), std::nullopt);
    EXPECT_EQ(status->state().currentPosition.Value(), std::nullopt);
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::Offering, Look::Offering, Look::Offering}));
    EXPECT_FALSE(PlaceAt(2)->selectable()) << "and goes dark again";
}

TEST_F(UnitUITest, ASelectionMadeOnTheBoardMarksItsEntryEvenWhileTheEntryIsHidden) {
    Deliver(kMove, MoveOf(kMySeat, 0, {3}));
    EXPECT_FALSE(entries[0]->gameObject().activeSelf()) << "the unit's piece is on the board";
    Deliver(kState, StateOf(300, kMySeat));
    Advance(0.5);
    Tap(Middle(*Piece(kMySeat, 0)));
    EXPECT_EQ(status->state().selectedUnit.Value(), 0);
    // The tap went to the piece, not to the entry, so the entry can only have learned of it
    // through the shared selection.
    EXPECT_FALSE(entries[0]->selectable);
    EXPECT_TRUE(entries[0]->cancelable->activeSelf());
    EXPECT_EQ(LookOf(*entries[1]), Look::Offering);
}

TEST_F(UnitUITest, EntriesShowTheirJobInTheUsersSeatColourAndTheFrogWhileCursed) {
    EXPECT_EQ(Thumbnail(*entries[0]), "job0_seat0");
    EXPECT_EQ(Thumbnail(*entries[2]), "job2_seat0");
    status->SeatUser(2);
    // Rows are seats and columns are units: seat 2's row {2, 3, 0} gives unit 0 job 2, hence
    // job2_seat2. Back in seat 0, row {0, 1, 2} gives unit 1 job 1.
    status->SetLineUps({{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}});
    EXPECT_EQ(Thumbnail(*entries[0]), "job2_seat2") << "seat 2's colour";
    status->SeatUser(kMySeat);
    status->SetLineUps({{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}});

    EXPECT_EQ(Thumbnail(*entries[1]), "job1_seat0");
    // Same unit index but seat 1, so an entry that matched updates by unit alone would wrongly
    // turn into the frog.
    Deliver(kUpdateUnit, std::make_shared<yut::NewYear2020UnitData>(UnitOf(1, 1, {yut::USER_JOB_FROG})));
    EXPECT_EQ(Thumbnail(*entries[1]), "job1_seat0") << "another seat's frog";
    auto cursed = std::make_shared<yut::NewYear2020UnitData>(UnitOf(kMySeat, 1, {yut::USER_JOB_FROG}));
    // The job code is 1 both here and in the later update home, so the frog code among the skills
    // is what decides the picture.
    cursed->jobCode = 1;
    Deliver(kUpdateUnit, cursed);
    EXPECT_EQ(Thumbnail(*entries[1]), "job4_seat1") << "the frog's thumbnail 1, whatever the seat";
    EXPECT_EQ(Thumbnail(*entries[0]), "job0_seat0");
    EXPECT_EQ(Thumbnail(*entries[2]), "job2_seat0");
    // The curse must also reach the stored start data of seat 0, unit 1, not just the thumbnail.
    EXPECT_EQ(status->state().newYear2020GameStartDatas.Value()->at(0).units.at(1).skills,
              std::vector<int32_t>{yut::USER_JOB_FROG});

    // Caught, the frog goes home as itself: the update comes without the frog code.
    auto home = std::make_shared<yut::NewYear2020UnitData>(UnitOf(kMySeat, 1));
    home->jobCode = 1;
    Deliver(kUpdateUnit, home);
    EXPECT_EQ(Thumbnail(*entries[1]), "job1_seat0");
}

TEST_F(UnitUITest, ALineUpTheEntryCannotReadIsLoggedAndLeavesTheEntryAsItWas) {
    // Seat 0's row covers three cases at once: unit 0 has an unknown job 9 and keeps its old
    // picture, unit 1 has a valid job 0 and changes from job1_seat0 to job0_seat0, and unit 2 is
    // absent. One unreadable entry must not stop the others from updating.
    status->SetLineUps({{9, 0}, {0}, {0}, {0}});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "job code 9 is outside the job catalogue"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the line-ups hold no unit 2 of seat 0"));
    EXPECT_EQ(Thumbnail(*entries[0]), "job0_seat0");
    EXPECT_EQ(Thumbnail(*entries[1]), "job0_seat0");
}

}  // namespace
}  // namespace support
