// Board topology from assets/board.json: routes, shortcuts, the way through the centre,
// finishing, and the checks that keep a broken board file from loading.
#include "server/rules/Board.hpp"
#include "server/rules/YutTypes.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace yut::server {
namespace {

// A walk is given by the station stood on, the one before it and the number of steps. The expected
// path leaves out the station stood on and ends at 42 even if steps are left over: three steps
// from 40 give only {42}. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct PathCase {
    const char* name;
    int station;
    int previous;
    int steps;
    std::vector<int> path;
};

class BoardPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(BoardPathTest, StepsTheExpectedStations) {
    const auto& c = GetParam();
    EXPECT_EQ(Board::Standard().ForwardPath(c.station, c.previous, c.steps), c.path);
}

// A shortcut is taken only by a walk that starts on its station. From 3, four steps pass 5 and go
// on to 6 and 7, but from 5 itself the first step is 20. The centre works alike: a walk from 20
// passes 22 and keeps on to 23, while one that starts on 22 turns to 27 whichever side it came
// from.
INSTANTIATE_TEST_SUITE_P(Routes, BoardPathTest,
                         ::testing::Values(PathCase{"EnterFromHome", HOME, 0, 1, {1}},
                                           PathCase{"EnterWithMo", HOME, 0, 5, {1, 2, 3, 4, 5}},
                                           PathCase{"OuterPassesCorner5", 3, 2, 4, {4, 5, 6, 7}},
                                           PathCase{"OuterPassesCorner10", 8, 7, 3, {9, 10, 11}},
                                           PathCase{"OuterPassesCorner15", 14, 13, 2, {15, 16}},
                                           PathCase{"OuterLastSideToStart", 17, 16, 3, {18, 19, 40}},
                                           PathCase{"OuterPassesStartAndFinishes", 18, 17, 4, {19, 40, 42}},
                                           PathCase{"Shortcut5WholeRoute", 5, 4, 5, {20, 21, 22, 23, 24}},
                                           PathCase{"Shortcut5Rejoins15", 21, 20, 5, {22, 23, 24, 15, 16}},
                                           PathCase{"Shortcut10WholeRoute", 10, 9, 5, {25, 26, 22, 27, 28}},
                                           PathCase{"Shortcut10ToStart", 26, 25, 4, {22, 27, 28, 40}},
                                           PathCase{"Shortcut10Finishes", 27, 22, 3, {28, 40, 42}},
                                           PathCase{"StopOnCentreTakesCentreRoute", 22, 21, 3, {27, 28, 40}},
                                           PathCase{"StopOnCentreFromEitherSide", 22, 26, 2, {27, 28}},
                                           PathCase{"ThroughCentreFrom5KeepsDirection", 20, 5, 4, {21, 22, 23, 24}},
                                           PathCase{"ThroughCentreFrom10KeepsDirection", 25, 10, 4, {26, 22, 27, 28}},
                                           PathCase{"Corner15IsNoShortcut", 15, 24, 2, {16, 17}},
                                           PathCase{"WaitingOnStartLeavesWithAnyResult", 40, 19, 3, {42}},
                                           PathCase{"WaitingOnStartAfterCentreRoute", 40, 28, 1, {42}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The step off the board is counted too. From 5 the stations are 20 to 24, then 15 to 19, then 40
// and 42, which makes 12.
TEST(BoardTest, CountsTheWholeLapFromHome) {
    const Board& b = Board::Standard();
    EXPECT_EQ(b.StepsToFinish(HOME, 0), 21);  // 1..19, 40, then off the board
    EXPECT_EQ(b.StepsToFinish(5, 4), 12);     // the shortcut runs on through the centre to 15
    EXPECT_EQ(b.StepsToFinish(22, 21), 4);    // 27 28 40 42
    EXPECT_EQ(b.StepsToFinish(40, 19), 1);
}

TEST(BoardTest, ListsTheFourRoutesAndThreeShortcuts) {
    const Board& b = Board::Standard();
    ASSERT_EQ(b.Routes().size(), 4u);
    EXPECT_EQ(b.Routes()[0].stations.front(), START_POSITION);
    EXPECT_EQ(b.Routes()[0].stations.back(), START_POSITION);
    EXPECT_EQ(b.Shortcuts(), (std::map<int, std::string>{{5, "corner5"}, {10, "corner10"}, {22, "centre"}}));
    EXPECT_EQ(b.ExitMarker().id, EXIT_POSITION);
}

TEST(BoardTest, LaysEveryStationOutOnItsOwnSpotInTheUnitSquare) {
    const Board& b = Board::Standard();
    std::set<int> ids;
    std::set<std::pair<int, int>> spots;
    for (const auto& s : b.Stations()) {
        ids.insert(s.id);
        EXPECT_GE(s.x, 0.0);
        EXPECT_LE(s.x, 1.0);
        EXPECT_GE(s.y, 0.0);
        EXPECT_LE(s.y, 1.0);
        // Coordinates are rounded to thousandths, so spots that nearly coincide count as the same:
        // 0.2501 and 0.2504 both become 250. Adding 0.5 rounds because the cast cuts off the
        // fraction.
        EXPECT_TRUE(spots.insert({static_cast<int>(s.x * 1000 + 0.5), static_cast<int>(s.y * 1000 + 0.5)}).second)
            << "station " << s.id << " shares its spot";
    }
    // The ids must be exactly 1 to 28 and 40, so 29 stations. The exit has a marker with a place
    // of its own but is not a station.
    std::set<int> expected{40};
    for (int i = 1; i <= 28; ++i) expected.insert(i);
    EXPECT_EQ(ids, expected);
    EXPECT_FALSE(b.IsStation(EXIT_POSITION));
}

struct BadBoard {
    const char* name;
    std::string json;
    const char* error;
};

class BoardParseTest : public ::testing::TestWithParam<BadBoard> {};

TEST_P(BoardParseTest, RefusesWithAReason) {
    Board b;
    std::string error;
    EXPECT_FALSE(Board::Parse(GetParam().json, b, error));
    // Only a part of the message is required, so the words around it may change; the full text is
    // shown on failure.
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Opening shared by the bad boards: it ends in a comma so that routes can follow, and each case
// adds the braces. All three stations lie on the same spot, yet the errors expected below are
// about routes.
const std::string kStations =
    R"("start": 40, "exit": {"id": 42, "x": 1, "y": 0},
       "stations": [{"id": 40, "x": 0, "y": 0}, {"id": 1, "x": 0, "y": 0}, {"id": 2, "x": 0, "y": 0}],)";

// Where routes share two stations in a row they must agree on the next: a goes 40, 1, 2 and b goes
// 40, 1, 40, so the step after 40 -> 1 is undecided. The unknown station case leaves station 2 off
// its route as well, but 7 is the one expected in the message.
INSTANTIATE_TEST_SUITE_P(
    Errors, BoardParseTest,
    ::testing::Values(
        BadBoard{"NotJson", "{", "not a JSON object"},
        BadBoard{"UnknownStationInRoute",
                 "{" + kStations + R"("routes": [{"name": "outer", "stations": [40, 1, 7, 40]}], "shortcuts": []})",
                 "unknown station 7"},
        BadBoard{"RoutesDisagree",
                 "{" + kStations +
                     R"("routes": [{"name": "a", "stations": [40, 1, 2, 40]}, {"name": "b", "stations": [40, 1, 40]}],
                        "shortcuts": []})",
                 "routes disagree after 40 -> 1"},
        BadBoard{"ShortcutOffItsRoute",
                 "{" + kStations +
                     R"("routes": [{"name": "outer", "stations": [40, 1, 2, 40]}],
                        "shortcuts": [{"station": 2, "route": "outer"}]})",
                 "does not start at 2"},
        BadBoard{"StationOnNoRoute",
                 "{" + kStations + R"("routes": [{"name": "outer", "stations": [40, 1, 40]}], "shortcuts": []})",
                 "station 2 is on no route"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardTest, NamesTheFileItCannotRead) {
    Board b;
    std::string error;
    // Load reports like Parse, with false and a text, and the text must contain the path it was
    // given.
    EXPECT_FALSE(Board::Load("/nonexistent/board.json", b, error));
    EXPECT_NE(error.find("/nonexistent/board.json"), std::string::npos);
}

}  // namespace
}  // namespace yut::server
