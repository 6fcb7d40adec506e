/*
 * Checks the board that BoardLayout builds, both from the shipped board file alone and from a
 * scene that brings place objects of its own. The first tests use the fixture's board and compare
 * its places, links and highlights with the file. The later ones build a board in a runtime of
 * their own, because the scene objects or the picture files have to be there before BuildShipped
 * runs. Place numbers double as object names, which is how stations, scene objects and the state's
 * place map find each other.
 */
#include "board/BoardLayout.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BoardFixture.hpp"
#include "base/assets/AssetFile.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/TempAssets.hpp"

namespace support {
namespace {

using yut::BoardLayout;

class BoardLayoutTest : public BoardFixture {};

TEST_F(BoardLayoutTest, EveryStationOfTheBoardFileIsAPlaceNamedByItsNumberWhereTheLayoutPutsIt) {
    const auto file = base::LoadShippedAsset<base::BoardFile>("board.json");
    ASSERT_EQ(board->places.size(), file.stations.size() + 1) << "the stations and the exit marker";
    for (const auto& station : file.stations) {
        SCOPED_TRACE(station.id);
        yut::Place* place = PlaceAt(station.id);
        // Stops here when a station has no place, since the checks below go through the pointer.
        ASSERT_TRUE(place);
        EXPECT_EQ(place->gameObject().name, std::to_string(station.id));
        EXPECT_EQ(place->transform().localPosition(), BoardLayout::LayoutToLocal(station.x, station.y));
        EXPECT_EQ(place->transform().localScale(), glm::vec3(BoardLayout::kPlaceScale));
        EXPECT_EQ(place->effect, place->gameObject().GetChild(0)) << "the highlight is the first child";
        EXPECT_FALSE(place->isExist);
        EXPECT_TRUE(status->objects().placeMap.contains(std::to_string(station.id)));
    }
    yut::Place* exit = PlaceAt(yut::EXIT_POSITION);
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->isExist);
    EXPECT_FALSE(exit->gameObject().activeSelf()) << "hidden while unlit";
    EXPECT_EQ(board->spawnPosition, PlaceAt(yut::START_POSITION));
    ASSERT_TRUE(board->spawnParent);
    EXPECT_EQ(board->spawnParent->name, "Pieces");
}

TEST_F(BoardLayoutTest, PlacesLinkToTheNextPlaceAlongTheTrackAndShortcutsToTheirSide) {
    struct Case {
        int place, next, side;
    };
    // A side of 0 stands for a place without a shortcut. Place 5 goes on to 6 and also offers 20,
    // while 19 and 28 both lead to 40, where the lap closes.
    const Case cases[] = {{40, 1, 0},   {4, 5, 0},   {5, 6, 20},  {10, 11, 25}, {19, 40, 0},
                          {22, 23, 27}, {24, 15, 0}, {26, 22, 0}, {28, 40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        yut::Place* place = PlaceAt(c.place);
        ASSERT_TRUE(place && place->next);
        EXPECT_EQ(place->next->position, c.next);
        if (c.side == 0) {
            EXPECT_EQ(place->side, nullptr);
        } else {
            ASSERT_TRUE(place->side);
            EXPECT_EQ(place->side->position, c.side);
        }
    }
}

TEST_F(BoardLayoutTest, AutoBindingTakesTheNumberFromTheNameAndTheHighlightFromTheFirstChild) {
    struct Case {
        const char* name;
        bool binds;
        int position;
    };
    // The whole name has to be a number: "7a" is refused although it begins with a digit, and a
    // refused name leaves the position at 0.
    for (const Case& c :
         {Case{"7", true, 7}, Case{"40", true, 40}, Case{"x7", false, 0}, Case{"7a", false, 0}, Case{"", false, 0}}) {
        SCOPED_TRACE(c.name);
        engine::Object& object = runtime.CreateObject(c.name);
        engine::Object& first = runtime.CreateObject("Glow", &object);
        // A second child, so that the check below tells the first child apart from just some
        // child.
        runtime.CreateObject("Other", &object);
        auto* place = object.AddComponent<yut::Place>();
        EXPECT_EQ(place->AutoBinding(), c.binds);
        EXPECT_EQ(place->position, c.position);
        if (c.binds) {
            EXPECT_EQ(place->effect, &first);
        } else {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a place number"));
        }
    }
}

// A scene that lays out place objects of its own: they are the board's places, set where the file
// puts them, keeping what the scene gave them; what does not match the file is logged.
TEST(BoardLayoutAuthoredTest, ThePlacesOfTheSceneAreLaidOutAndTheOnesThatDoNotMatchTheFileAreLogged) {
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::Object& slot = runtime.CreateObject("Board");
    engine::Object& places = runtime.CreateObject("Places", &slot);
    // Of the stations in the file only 40 gets an object here, and 99 is no station at all, so one
    // build meets a match, a surplus object and missing places.
    engine::Object& start = runtime.CreateObject("40", &places);
    engine::Object& glow = runtime.CreateObject("Glow", &start);
    runtime.CreateObject("99", &places);
    yut::BoardController* board = BoardLayout::BuildShipped(slot);
    ASSERT_TRUE(board);

    EXPECT_EQ(board->spawnPosition, start.GetComponent<yut::Place>());
    EXPECT_EQ(start.GetComponent<yut::Place>()->effect, &glow) << "the scene's first child is the highlight";
    EXPECT_EQ(start.transform().localPosition(), BoardLayout::LayoutToLocal(1, 0));
    // Still one child: the build takes Glow as the highlight and adds none of its own beside it.
    EXPECT_EQ(start.childCount(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "place \"99\" is not a station"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "station 7 has no place object in the scene"));
    // The space after 40 ends the number, so the text cannot match a longer one that begins with
    // the same digits.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "station 40 "));
    EXPECT_NE(places.FindChild("7"), nullptr) << "made all the same";
}

TEST(BoardLayoutPicturesTest, StationsCornersHighlightsTheExitAndTheMatWearTheBoardsPictures) {
    std::stringstream board;
    // The shipped board file is read before the temporary assets are set up and then written into
    // them, so the layout has its real stations next to the made-up pictures.
    board << std::ifstream(base::AssetPath("board.json")).rdbuf();
    support::TempAssets assets;
    assets.Write("board.json", board.str());
    // Pictures of distinct widths, told apart by their sprites' sizes.
    const std::pair<const char*, int> pictures[] = {
        {"board", 46}, {"place", 18}, {"station", 22}, {"highlight", 23}, {"exit_marker", 21}};
    for (const auto& [name, width] : pictures) {
        // The height is 4 for each picture; the width alone tells which file a sprite came from.
        assets.Write(std::string("sprites/board/") + name + ".pam",
                     engine::PortablePixmapDecoder::EncodePam(engine::Bitmap(width, 4)));
    }
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::Object& slot = runtime.CreateObject("Board");
    ASSERT_TRUE(BoardLayout::BuildShipped(slot));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "without its pictures"));

    // Gives 0 when the object, its renderer or its sprite is missing. No picture is 0 wide, so a
    // missing piece fails the comparison instead of ending the test on a null pointer.
    const auto width = [&](std::string_view path) {
        engine::Object* object = slot.FindChild(path);
        auto* renderer = object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
        return renderer && renderer->sprite ? static_cast<int>(renderer->sprite->rect().width) : 0;
    };
    EXPECT_EQ(width("Mat"), 46);
    // The start, the three other corners and the centre place 22 wear the 22 wide station picture;
    // the ordinary places checked below wear the 18 wide one.
    for (const char* corner : {"Places/40", "Places/5", "Places/10", "Places/15", "Places/22"})
        EXPECT_EQ(width(corner), 22) << corner;
    for (const char* plain : {"Places/1", "Places/20", "Places/27"}) EXPECT_EQ(width(plain), 18) << plain;
    EXPECT_EQ(width("Places/3/Highlight"), 23);
    EXPECT_EQ(width("Places/42"), 21);
}

}  // namespace
}  // namespace support
