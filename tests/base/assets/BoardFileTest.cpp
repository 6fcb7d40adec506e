/*
 * Checks how board JSON becomes a BoardFile, both from text through BoardFile::Parse and from disk
 * through LoadParsed. Both return false on failure and put the reason in an error string. Reasons
 * from the parser begin with "board: ", and LoadParsed puts the path in front of them, so a
 * message shows which file failed and which parser refused it.
 */
#include "base/assets/BoardFile.hpp"

#include <gtest/gtest.h>

#include "base/assets/AssetFile.hpp"

namespace base {

TEST(BoardFileTest, ReadsTheShippedBoard) {
    BoardFile board;
    std::string error;
    ASSERT_TRUE(LoadParsed(AssetPath("board.json"), board, error)) << error;
    EXPECT_EQ(board.start, 40);
    EXPECT_EQ(board.exit.id, 42);
    // This stops the test on an empty list, because calling front() on an empty vector is
    // undefined.
    ASSERT_FALSE(board.stations.empty());
    EXPECT_EQ(board.stations.front().id, 40);
    EXPECT_DOUBLE_EQ(board.stations.front().x, 1.0);
    ASSERT_FALSE(board.routes.empty());
    EXPECT_EQ(board.routes.front().stations.front(), 40);
    EXPECT_FALSE(board.shortcuts.empty());
}

TEST(BoardFileTest, RefusesAFileOfTheWrongShapeWithAReason) {
    // Valid stations and exit, shared with the "no routes" case so that the missing routes are the
    // only thing wrong there.
    const std::string stations = R"("stations": [{"id": 40, "x": 0, "y": 0}], "exit": {"id": 42, "x": 1, "y": 0})";
    struct Case {
        const char* name;
        std::string json;
        const char* error;
    } cases[] = {
        {"not JSON", "{", "board: not a JSON object"},
        {"an array", "[]", "board: not a JSON object"},
        {"no exit", R"({"stations": [], "routes": [], "shortcuts": []})", "exit"},
        {"a text id",
         R"({"stations": [{"id": "40", "x": 0, "y": 0}], "exit": {"id": 42, "x": 1, "y": 0}, "routes": [], "shortcuts": []})",
         "type must be number"},
        {"no routes", "{" + stations + R"(, "shortcuts": []})", "routes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFile board;
        std::string error;
        EXPECT_FALSE(BoardFile::Parse(c.json, board, error));
        // rfind with position 0 matches only at the very start, so this checks for a prefix.
        EXPECT_EQ(error.rfind("board: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(BoardFileTest, LeavesTheStartToTheRulesWhenTheFileNamesNone) {
    BoardFile board;
    std::string error;
    ASSERT_TRUE(BoardFile::Parse(
        R"({"stations": [], "exit": {"id": 42, "x": 1, "y": 0}, "routes": [], "shortcuts": []})", board, error))
        << error;
    // The start is optional: a file without one still parses, and the field stays empty rather
    // than taking a default station.
    EXPECT_FALSE(board.start.has_value());
}

TEST(AssetFileTest, ErrorsNameTheFile) {
    BoardFile board;
    std::string error;
    EXPECT_FALSE(LoadParsed("/nonexistent/board.json", board, error));
    EXPECT_EQ(error, "cannot read /nonexistent/board.json");
    // The job table exists and is valid JSON of another shape, so this failure comes from the
    // board parser and not from reading the file.
    EXPECT_FALSE(LoadParsed(AssetPath("tables/jobs.json"), board, error));
    EXPECT_EQ(error.rfind(AssetPath("tables/jobs.json") + ": board: ", 0), 0u) << error;
}

}  // namespace base
