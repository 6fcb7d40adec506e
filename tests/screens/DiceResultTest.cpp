/*
 * Drives the row of throw result tiles through delivered match messages: a state opens or ends the
 * player's turn, throws add results and moves spend them. The fixture writes its own locale files
 * and tile pictures, so a tile's resource path tells both the result and the language. Tiles()
 * condenses the row to one string for the tests to compare, while results.Count() shows what is
 * banked beyond the visible slots.
 */
#include "screens/DiceResult.hpp"

#include "ScreenFixture.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "support/TempAssets.hpp"

namespace yut::test {
namespace {

// Apart from the miss and the backward step, a result's value is the number of places it moves,
// which the paths in the move test rely on.
constexpr int BACK_DO = -1, NAK = 0, DO = 1, YUT = 4, MO = 5;

// The popup of the player at game index 1, with three tiles. The terms of each language name its
// tile pictures "tile_<result>_<language>" under DiceText/.
class DiceResultTest : public ScreenFixture {
protected:
    DiceResultTest() {
        // One pixel is enough because the tests look at a picture's path, not its content.
        const engine::Bitmap pixel(1, 1);
        for (const std::string language : {"ko", "en", "ar", "ja"}) {
            std::string terms;
            for (const std::string result : {"back_do", "do", "gae", "geol", "yut", "mo"}) {
                const std::string file = "tile_" + result + "_" + language;
                // Keys come from DiceResult::TileTerm, so the locale files follow the terms the
                // code under test looks up. The comma goes before each pair but the first, which
                // keeps the JSON valid.
                terms += std::string(terms.empty() ? "" : ",") + "\"" + DiceResult::TileTerm(result) + "\": \"" + file +
                         "\"";
                assets.Write("sprites/DiceText/" + file + ".pam", engine::PortablePixmapDecoder::EncodePam(pixel));
            }
            assets.Write("locale/" + language + ".json",
                         "{\"language\": \"" + language + "\", \"terms\": {" + terms + "}}");
        }
        Object& row = MakeRect(*canvas, "Dice", {0, 0, 300, 80});
        group = row.AddComponent<engine::CanvasGroup>();
        // Starts transparent so that a test can see the player's turn bring the row up.
        group->alpha = 0;
        dice = row.AddComponent<DiceResult>();
        for (int i = 0; i < 3; ++i) {
            auto* slot = Make<engine::Image>(row, "Tile" + std::to_string(i), {i * 100.0f, 0, 96, 80});
            slot->gameObject().SetActive(false);
            // The order of the slots is the order in which results fill them.
            dice->slots.push_back(slot);
        }
        dice->gameIndex = 1;
        runtime.Step(0.0);
    }
    // "yut_ko" for a tile showing DiceText/tile_yut_ko, "-" for a hidden one.
    std::string Tiles() const {
        std::string shown;
        for (const auto& slot : dice->slots) {
            std::string name = "-";
            if (slot->gameObject().activeSelf()) {
                name = engine::Resources::PathOf(slot->sprite.get());
                const std::string prefix = "DiceText/tile_";
                // Cuts the prefix and any extension: "DiceText/tile_yut_ko.pam" has its dot at 20
                // and a prefix of 14, leaving the 6 characters "yut_ko". A path without the prefix
                // stays whole, so a wrong picture shows up in the comparison.
                if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size(), name.find('.') - prefix.size());
            }
            shown += (shown.empty() ? "" : " ") + name;
        }
        return shown;
    }
    support::TempAssets assets;
    engine::CanvasGroup* group = nullptr;
    DiceResult* dice = nullptr;
};

TEST_F(DiceResultTest, ThrowsOfTheTurnFillTheTilesInOrderWithoutNaks) {
    DeliverState(300, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    DeliverThrow(1, YUT);
    EXPECT_EQ(Tiles(), "yut_ko - -");
    DeliverThrow(1, NAK);  // never listed, leaves no gap
    DeliverThrow(1, MO);
    DeliverThrow(1, DO);
    EXPECT_EQ(Tiles(), "yut_ko mo_ko do_ko");
    EXPECT_EQ(dice->results.Count(), 3);
    DeliverThrow(1, BACK_DO);  // more than the tiles: kept, not shown
    EXPECT_EQ(dice->results.Count(), 4);
    EXPECT_EQ(Tiles(), "yut_ko mo_ko do_ko");
}

TEST_F(DiceResultTest, TheMatchsEndTakesTheLastTurnsTilesAway) {
    DeliverState(301, 1);
    DeliverThrow(1, YUT);
    // Without a tile on show here, the empty row expected below would prove nothing.
    ASSERT_EQ(Tiles(), "yut_ko - -");
    status->eventEnd.SetValue(std::make_shared<MatchState::EventEndList>(4));
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(Tiles(), "- - -");
}

// A move of the player's spends one of the banked results: its tile leaves and the rest close up;
// another player's move, or one no banked result fits, leaves the row as it is.
TEST_F(DiceResultTest, AMoveTakesTheResultItSpentOffTheRow) {
    // Only the length of the path varies the outcome between moves of the same player: it is
    // matched against the banked results.
    const auto move = [](int player, std::vector<int32_t> path) {
        auto data = std::make_shared<NewYear2020MoveData>();
        data->unit.playerIndex = player;
        data->unit.index = 0;
        data->movePath = std::move(path);
        Deliver(30141, data);
    };
    DeliverState(300, 1);
    DeliverThrow(1, YUT);
    DeliverThrow(1, MO);
    DeliverThrow(1, DO);
    ASSERT_EQ(Tiles(), "yut_ko mo_ko do_ko");
    // Five places match MO, the second tile, so the row closes up from the middle.
    move(1, {1, 2, 3, 4, 5});
    EXPECT_EQ(Tiles(), "yut_ko do_ko -");
    move(2, {1, 2, 3, 4});
    EXPECT_EQ(Tiles(), "yut_ko do_ko -") << "another player's move";
    move(1, {6, 7, 8});
    EXPECT_EQ(Tiles(), "yut_ko do_ko -") << "no banked result steps three places";
    move(1, {6});
    EXPECT_EQ(Tiles(), "yut_ko - -");
    // Two places fit no banked result exactly, yet the remaining YUT is spent because the piece
    // goes off the board before using all four steps.
    move(1, {40, 42});
    EXPECT_EQ(Tiles(), "- - -") << "leaving the board with steps to spare";
}

TEST_F(DiceResultTest, TilesAreThoseOfTheCurrentLanguage) {
    engine::Localization::SetLanguage("ar");
    DeliverState(301, 1);
    DeliverThrow(1, BACK_DO);
    // The switch comes between two throws: the tile already filled keeps its Arabic picture and
    // only the new one is Japanese.
    engine::Localization::SetLanguage("ja");
    DeliverThrow(1, YUT);
    EXPECT_EQ(Tiles(), "back_do_ar yut_ja -");
}

TEST_F(DiceResultTest, OtherPlayersThrowsAndOtherStatesChangeNothing) {
    DeliverState(300, 1);
    DeliverThrow(1, DO);
    DeliverThrow(3, MO);
    EXPECT_EQ(Tiles(), "do_ko - -");
    // These states name player 2, yet must neither hide the row nor empty the list.
    for (int state : {100, 303, 0}) DeliverState(state, 2);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(dice->results.Count(), 1);

    DeliverState(300, 2);  // another player's turn: hidden and emptied
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(dice->results.Count(), 0);
    EXPECT_EQ(Tiles(), "- - -");

    // Switched on behind the component's back, so the list is empty while a tile is showing.
    dice->slots[1]->gameObject().SetActive(true);
    DeliverState(301, 3);  // clearing an empty list still hides every tile
    EXPECT_EQ(Tiles(), "- - -");
}

TEST_F(DiceResultTest, ShortThrowMessageIsLoggedAndSkipped) {
    DeliverState(300, 1);
    // A throw message with a single value lacks part of what a throw needs, so nothing may be
    // banked and the warning gives the count received.
    auto values = std::make_shared<std::vector<Kestrane::Network::Int64ResponseData>>(1);
    (*values)[0].value = 1;
    Deliver(30140, values);
    EXPECT_EQ(dice->results.Count(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "with 1 values"));
}

}  // namespace
}  // namespace yut::test
