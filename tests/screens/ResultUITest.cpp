/*
 * Checks the end-of-game screen: row order, the numbers in each row, the win or lose look, the
 * highlight on the user's row, and the confirm button. The rows take names, ratings and units from
 * the four seated panels, so the fixture fills the room, the line-ups and the panels before the
 * result screen is enabled. A test then passes a list from Results to SetGameResult and reads the
 * rows back with Column and GlowCount. Confirm is checked through the calls that the host bridge
 * records.
 */
#include "screens/ResultUI.hpp"

#include "PanelBuilder.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "engine/scene/SceneTemplate.hpp"
#include "engine/ui/Button.hpp"
#include "screens/EventGameUI.hpp"
#include "screens/ResultCell.hpp"

namespace yut::test {
namespace {

// Four panels seated for the user at game index 1 (slot = (seat - 1 + 2) mod 4), a result screen
// with four rows laid out top to bottom, and the event screen whose loading panel confirm shows.
class ResultUITest : public ScreenFixture {
protected:
    ResultUITest() {
        // Anchors from 0 to 1 with no extra size stretch the glow over its parent, so a copy
        // placed in a row takes the row's width. A later test measures that.
        const auto glowDocument = engine::SceneDocument::Parse(
            R"({"name": "Glow", "objects": [{"name": "Glow", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]})",
            "glow.json");
        const auto glow = std::make_shared<const engine::SceneTemplate>(glowDocument);
        // Four jobs for four seats, so each unit in the line-ups finds its thumbnail.
        for (int job = 1; job <= 4; ++job) {
            for (int seat = 0; seat < 4; ++seat) art->Add("thumb_" + std::to_string(job) + "_" + std::to_string(seat));
        }
        for (const char* name : {"tier_1", "tier_2", "badge_default", "frame_default", "tag_default"}) art->Add(name);
        SeatRoom(1);
        status->gameStart.SetValue(LineUps());
        PanelBuilder build(runtime);
        for (int seat = 0; seat < 4; ++seat) {
            // Seat 0 goes to slot 1, seat 1 (the user) to slot 2, seat 2 to slot 3, and seat 3
            // wraps from 4 to slot 0. The added 4 keeps the result from going negative.
            const int slot = ((seat - 1 + 2) % 4 + 4) % 4;
            ProfileInfo* panel = build.Panel(*canvas, "Panel" + std::to_string(slot));
            panel->InitProfile(status->room->userList[static_cast<std::size_t>(seat)],
                               (*status->gameStart.Value())[static_cast<std::size_t>(seat)]);
            // Stored by slot, not by seat, so the panel at an index is not the one of the player
            // with that index.
            status->panels[static_cast<std::size_t>(slot)] = panel;
        }

        Object& screenObject = MakeRect(*canvas, "Result", {0, 0, 1280, 720});
        // Inactive while it is put together, so that enabling it at the end finds every reference
        // set.
        screenObject.SetActive(false);
        background = Make<engine::Image>(screenObject, "Background", {0, 0, 1280, 720});
        // The win picture is simply what the image starts with; only the lose picture is handed to
        // the ResultUI. To show a win after a loss, the screen has to keep this first sprite.
        background->sprite = NamedSprite("win_background");
        win = &MakeRect(screenObject, "Win", {0, 600, 1280, 100});
        lose = &MakeRect(screenObject, "Lose", {0, 600, 1280, 100});
        lose->SetActive(false);
        result = screenObject.AddComponent<ResultUI>();
        result->loseBackground = NamedSprite("lose_background");
        result->winResult = win;
        result->loseResult = lose;
        for (int row = 0; row < 4; ++row) {
            Object& rowObject =
                MakeRect(screenObject, "Row" + std::to_string(row), {100, 480.0f - row * 110, 1080, 100});
            auto* cell = rowObject.AddComponent<ResultCell>();
            // The four cells share one template, and each highlight is a separate copy made from
            // it.
            cell->cellGlow = glow;
            cell->cowBackground = &build.Rect(rowObject, "Cow");
            cell->ratBackground = &build.Rect(rowObject, "Rat");
            cell->collectionUI = build.Collection(rowObject);
            cell->frameUI = build.Frame(rowObject);
            cell->nametagUI = build.Nametag(rowObject);
            cell->rpText = build.Graphic<engine::Text>(rowObject, "RP");
            cell->catchScoreText = build.Graphic<engine::Text>(rowObject, "Catch");
            cell->rpScoreText = build.Graphic<engine::Text>(rowObject, "RPChange");
            cell->rewardText = build.Graphic<engine::Text>(rowObject, "Reward");
            cell->character1 = build.Character(rowObject, "Unit0");
            cell->character2 = build.Character(rowObject, "Unit1");
            result->resultCells.push_back(cell);
        }
        auto* confirm = Make<engine::Image>(screenObject, "Confirm", {560, 20, 160, 60});
        result->confirmButton = confirm->gameObject().AddComponent<engine::Button>();

        Object& screen = runtime.CreateObject("EventScreen");
        loading = &MakeRect(*canvas, "Loading", {0, 0, 1280, 720});
        loading->SetActive(false);
        screen.AddComponent<EventGameUI>()->loadingPanel = loading;
        // The event screen goes through a frame before the result screen is enabled.
        Step();
        screenObject.SetActive(true);
        Step();
    }

    // Seat s ends with catch score points[s]; seats 0 and 2 (Cow) win when cowWins.
    static std::vector<EventEndData> Results(std::array<int, 4> points, bool cowWins,
                                             std::array<int, 4> rankPoints = {12, -4, 0, 3}) {
        std::vector<EventEndData> list(4);
        for (int seat = 0; seat < 4; ++seat) {
            auto& entry = list[static_cast<std::size_t>(seat)];
            entry.playerIndex = seat;
            entry.gamePoint = points[static_cast<std::size_t>(seat)];
            entry.rankPoint = rankPoints[static_cast<std::size_t>(seat)];
            entry.rewardAmount = 100 * (seat + 1);
            // True when the seat's team is the winning one: for seat 1 with cowWins false, both
            // sides are false and the entry is a winner.
            entry.isWinner = (seat % 2 == 0) == cowWins;
        }
        return list;
    }
    // Takes a pointer to one of the cell's text fields and joins that text from each row, top to
    // bottom, with spaces. One string then shows both the values and the order.
    std::string Column(engine::Ref<engine::Text> ResultCell::*text) const {
        std::string joined;
        for (const auto& cell : result->resultCells) joined += (joined.empty() ? "" : " ") + ((*cell).*text)->text();
        return joined;
    }
    Object& Row(int row) const { return result->resultCells[static_cast<std::size_t>(row)]->gameObject(); }
    int GlowCount(int row) const {
        int glows = 0;
        // Inactive copies are left out, because a replaced highlight can remain among the children
        // until the next step.
        for (Object* child : Row(row).children()) glows += child->name == "Glow" && child->activeSelf();
        return glows;
    }

    engine::Image* background = nullptr;
    Object* win = nullptr;
    Object* lose = nullptr;
    Object* loading = nullptr;
    ResultUI* result = nullptr;
};

TEST_F(ResultUITest, WinnersComeFirstEachGroupByCatchScore) {
    // Rat (seats 1 and 3) wins with 3 and 5 points; Cow has 7 and 1.
    result->SetGameResult(Results({7, 3, 1, 5}, false));
    // Winners first, by score: seat 3 with 5, seat 1 with 3. Then the losers: seat 0 with 7, seat
    // 2 with 1. The columns below follow the same seat order 3, 1, 0, 2, so the rewards of 100
    // times the seat plus one read 400, 200, 100, 300.
    EXPECT_EQ(Column(&ResultCell::catchScoreText), "5 3 7 1");
    EXPECT_EQ(Column(&ResultCell::rpScoreText), "+3 -4 +12 0");
    EXPECT_EQ(Column(&ResultCell::rewardText), "400 200 100 300");
    EXPECT_EQ(Column(&ResultCell::rpText), "1203 1201 1200 1202");
    auto& top = *result->resultCells[0];
    EXPECT_EQ(top.nametagUI->nicknameText->text(), "P3");
    EXPECT_FALSE(top.cowBackground->activeSelf());
    EXPECT_TRUE(top.ratBackground->activeSelf());
    EXPECT_EQ(SpriteName(top.character1->characterImage->sprite), "thumb_4_3");
    EXPECT_EQ(SpriteName(top.character2->tierImage->sprite), "tier_2");
    EXPECT_TRUE(result->resultCells[2]->cowBackground->activeSelf());

    // The user (seat 1, on the winning side) keeps the win look; only the user's row glows.
    EXPECT_EQ(SpriteName(background->sprite), "win_background");
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FALSE(lose->activeSelf());
    EXPECT_EQ(GlowCount(0), 0);
    // The user's 3 points are the lower score of the winning pair, which puts seat 1 in the second
    // row.
    EXPECT_EQ(GlowCount(1), 1);
    EXPECT_EQ(GlowCount(2) + GlowCount(3), 0);
}

TEST_F(ResultUITest, RowOrderKeepsListOrderOnEqualScores) {
    // Seats 0 and 2 win with 4 points each and stay ahead of the 9s of the losers. Within each
    // pair the scores are equal, so the list order decides.
    const auto rows = ResultUI::RowOrder(Results({4, 9, 4, 9}, true));
    std::vector<int> seats;
    for (const auto& row : rows) seats.push_back(row.playerIndex);
    EXPECT_EQ(seats, (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(ResultCell::FormatRankPoint(12), "+12");
    EXPECT_EQ(ResultCell::FormatRankPoint(-4), "-4");
    EXPECT_EQ(ResultCell::FormatRankPoint(0), "0");
}

TEST_F(ResultUITest, UserOnTheLosingTeamSeesTheLoseLook) {
    result->SetGameResult(Results({7, 3, 1, 5}, true));
    EXPECT_EQ(SpriteName(background->sprite), "lose_background");
    EXPECT_FALSE(win->activeSelf());
    EXPECT_TRUE(lose->activeSelf());
    // Cow wins, so seats 0 and 2 lead with 7 and 1, then come seats 3 and 1 with 5 and 3. The user
    // is in the last row, where the highlight is expected.
    EXPECT_EQ(Column(&ResultCell::catchScoreText), "7 1 5 3");
    EXPECT_EQ(GlowCount(3), 1);
}

// The highlight is one laid-out copy in the row, nothing beside it; a second end list shows its
// own look and highlight, whatever the first one showed.
TEST_F(ResultUITest, ASecondEndListShowsItsOwnLookAndOneHighlight) {
    // Counted before the first list arrives, so the difference is exactly what the highlight adds
    // to the row.
    const std::size_t before = Row(3).children().size();
    result->SetGameResult(Results({7, 3, 1, 5}, true));
    ASSERT_EQ(Row(3).children().size(), before + 1);
    Object* copy = Row(3).children().back();
    EXPECT_EQ(copy->name, "Glow");
    ASSERT_NE(copy->rectTransform(), nullptr);
    EXPECT_EQ(copy->rectTransform()->rect().width, Row(3).rectTransform()->rect().width);

    // The same scores with the other winner move the user from the last row to the second, so the
    // highlight has to change rows.
    result->SetGameResult(Results({7, 3, 1, 5}, false));  // now the user's team wins
    EXPECT_EQ(SpriteName(background->sprite), "win_background");
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FALSE(lose->activeSelf());
    EXPECT_EQ(GlowCount(1), 1);
    EXPECT_EQ(GlowCount(0) + GlowCount(2) + GlowCount(3), 0);
    // The old highlight already counts as gone above because it is no longer active; after this
    // step it has also left the row's children.
    Step();
    EXPECT_EQ(Row(3).children().size(), before) << "the old highlight is gone";
}

TEST_F(ResultUITest, ShortListAndUnknownPlayersAreLoggedAndSkipped) {
    auto results = Results({7, 3, 1, 5}, false);
    results[1].playerIndex = 9;  // no panel shows a player 9
    results.resize(2);           // shorter than the room (the user's own entry is there)
    result->SetGameResult(results);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no panel shows player 9"));
    // The entry for player 9 is a winner and still takes the top row, but nothing is written
    // there. Seat 0 is not moved up and shows its 7 in the second row.
    EXPECT_EQ(result->resultCells[0]->catchScoreText->text(), "");
    EXPECT_EQ(result->resultCells[1]->catchScoreText->text(), "7");

    status->SetMyIndex(3);
    // A single default entry does not match game index 3, so the screen cannot tell whether the
    // user won and logs a warning.
    result->SetGameResult(std::vector<EventEndData>(1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no result for the user's game index 3 among 1 results"));
}

TEST_F(ResultUITest, ConfirmShowsTheLoadingPanelBeforeAskingTheHostToFinish) {
    // The note is evaluated when the host is called and is added to the recorded call. It
    // therefore shows the state of the panel at that moment, which a check after the tap could
    // not.
    bridge->note = [this] { return loading->activeSelf() ? "(loading shown)" : "(loading hidden)"; };
    Tap({640, 50});
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"OnClose (loading shown)"}));
}

}  // namespace
}  // namespace yut::test
