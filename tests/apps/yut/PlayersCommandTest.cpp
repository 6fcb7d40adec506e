// `yut players` and `--players-db` as an operator runs them, in-process through the command line:
// the export is JSON lines whatever the names hold, the listing shows names safely, looks are
// checked against the shipped tables, and a file that is not a players store is refused with its
// path (exit 2) and left untouched, by `yut players` and `yut server` alike.
#include "yut/CommandLine.hpp"

#include "server/store/PlayerTables.hpp"
#include "server/store/SqlitePlayerStore.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace yut::app {
namespace {

using namespace std::chrono_literals;

// What one run of the command line left behind: the exit status and the whole text of each stream.
struct Run {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the command line inside this process by pointing std::cout and std::cerr at string streams,
// so a test reads what an operator would see. Text written past these two streams, straight to a
// file descriptor, is not caught.
Run Yut(std::vector<std::string> args) {
    args.insert(args.begin(), "yut");
    std::vector<char*> argv;
    // argv holds pointers into the strings of args, so the program name goes in before this loop:
    // inserting later could move the strings and leave the pointers dangling.
    for (auto& arg : args) argv.push_back(arg.data());
    std::ostringstream out;
    std::ostringstream err;
    auto* oldOut = std::cout.rdbuf(out.rdbuf());
    auto* oldErr = std::cerr.rdbuf(err.rdbuf());
    Run run;
    run.status = RunCommandLine(static_cast<int>(argv.size()), argv.data());
    // The old buffers go back before out and err are destroyed; otherwise the global streams would
    // keep pointers to dead buffers and later output would be undefined behaviour.
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    run.out = out.str();
    run.err = err.str();
    return run;
}

class PlayersCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Only the folder is made here, not the file, so each test decides what stands at path_.
        folder_ = std::filesystem::temp_directory_path() / ("yut-players-command-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "players.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A store holding one match per name, user ids from 1.
    void Seed(const std::vector<std::string>& names) {
        // The store lives until the end of Seed, so it is closed before a test runs a command on
        // the same file.
        server::StoreOptions options;
        options.path = path_;
        server::SqlitePlayerStore store(options);
        int64_t userId = 1;
        for (const auto& name : names) {
            server::MatchRecord match;
            match.roomId = userId;
            // Seat 0 is the named player and seats 1 to 3 are bots with ids -1 to -3. Seats 0 and
            // 2 win, so the named player gains 20 points in the match and seats 1 and 3 lose 10.
            for (int i = 0; i < 4; ++i) {
                auto& seat = match.seats[static_cast<std::size_t>(i)];
                seat.seat = i;
                seat.userId = i == 0 ? userId : -i;
                seat.name = i == 0 ? name : "Bot";
                seat.winner = i % 2 == 0;
                seat.rankPoint = seat.winner ? 20 : -10;
            }
            // RecordMatch reports through a callback that holds a reference to this promise.
            // Waiting here keeps the promise alive until the callback has run, and has each match
            // reported before the next is sent.
            std::promise<void> written;
            store.RecordMatch(match, [&](server::WriteOutcome) { written.set_value(); });
            written.get_future().wait();
            ++userId;
        }
    }

    std::filesystem::path folder_;
    std::string path_;
};

// The length is given because construction from a plain C string would stop at the NUL and leave
// just "a".
const std::string NUL_NAME("a\0b", 3);
const std::string LONG_NAME(10'000, 'n');

TEST_F(PlayersCommandTest, TheExportIsOneJsonObjectALineWhateverTheNamesHold) {
    Seed({"it's \"quoted\"", NUL_NAME, LONG_NAME, "bad \xFF byte"});
    const auto run = Yut({"players", "export", "--players-db", path_});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> players;
    int matches = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto value = nlohmann::json::parse(line);  // throws on a line that is not JSON
        if (value.at("type") == "player") players.push_back(value);
        if (value.at("type") == "match") ++matches;
    }
    // Each match also seats three bots, so four players for four matches shows that the bots are
    // left out of the export.
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(matches, 4);
    // The export follows the seeding order here: players[0] is user id 1, players[1] is user id 2,
    // and so on.
    EXPECT_EQ(players[0].at("name"), "it's \"quoted\"");
    EXPECT_EQ(players[1].at("name"), NUL_NAME);
    EXPECT_EQ(players[2].at("name"), LONG_NAME);
    EXPECT_EQ(players[3].at("name"), "bad \xEF\xBF\xBD byte") << "a malformed byte is written as U+FFFD";
    // One won match worth 20 rank points gives a rating of 20.
    EXPECT_EQ(players[0].at("rating"), 20);
}

TEST_F(PlayersCommandTest, ListAndShowWriteNoRawControlBytesAndCutLongNamesInTheList) {
    Seed({NUL_NAME, LONG_NAME, "tab\there"});
    const auto list = Yut({"players", "list", "--players-db", path_});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out.find('\0'), std::string::npos);
    EXPECT_EQ(list.out.find('\t'), std::string::npos);
    // The doubled backslash stands for four visible characters, \x00, in place of the single NUL
    // byte.
    EXPECT_NE(list.out.find("a\\x00b"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("tab\\x09here"), std::string::npos);
    // The bound covers the entire listing and is far below 10,000, so the long name cannot be
    // there in full.
    EXPECT_LT(list.out.size(), 2000u) << "a 10,000-character name is cut in the list";
    EXPECT_NE(list.out.find("3 players, 3 matches"), std::string::npos);

    // Seed numbers users from 1, so id 2 is the player with the long name.
    const auto show = Yut({"players", "show", "2", "--players-db", path_});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find(LONG_NAME), std::string::npos) << "show gives the whole name";
    EXPECT_NE(show.out.find("rating: 20"), std::string::npos);
    EXPECT_NE(show.out.find("+20 RP"), std::string::npos);
    // An unknown player gives status 1, apart from the 2 that a refused argument or file gives.
    EXPECT_EQ(Yut({"players", "show", "99", "--players-db", path_}).status, 1);
}

TEST_F(PlayersCommandTest, SetLooksTakesOnlyCodesOfTheShippedTables) {
    Seed({"hana"});
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // The accepted change comes first on purpose: the five refused ones run after it, and the
    // check of the stored looks below would show if one of them had written anything.
    const Case cases[] = {
        {{"--badge", "2:4", "--frame", "3", "--name-tag", "8"}, 0},
        {{"--badge", "3:4"}, 2},  // range 3 has no code 4
        {{"--badge", "4"}, 2},    // no range
        {{"--frame", "99"}, 2},
        {{"--name-tag", "x"}, 2},
        {{}, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"players", "set-looks", "1", "--players-db", path_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = Yut(args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args) << ": " << run.err;
    }
    EXPECT_EQ(Yut({"players", "set-looks", "2", "--frame", "1", "--players-db", path_}).status, 1) << "no such player";
    // The looks are read straight from the database rather than through the command, so a mistake
    // in the command's own output cannot hide a wrong write.
    auto db = server::OpenPlayerDatabase(path_, 1s);
    const auto hana = server::PlayerTables(*db).Find(1);
    ASSERT_TRUE(hana);
    EXPECT_EQ(hana->looks, (server::PlayerLooks{.badgeRange = 2, .badge = 4, .frame = 3, .nameTag = 8}))
        << "refused changes changed nothing";
    // "none" clears the badge alone; the frame 3 and name tag 8 set by the first case stay,
    // because options not given leave their values as they were.
    const auto none = Yut({"players", "set-looks", "1", "--badge", "none", "--players-db", path_});
    EXPECT_EQ(none.status, 0);
    EXPECT_NE(none.out.find("badge none, frame 3, name tag 8"), std::string::npos) << none.out;
}

TEST_F(PlayersCommandTest, AFileThatIsNotAStoreIsRefusedWithItsPathAndLeftUntouched) {
    // 5000 bytes of the letter B lack the header that an SQLite file begins with, so SQLite itself
    // answers "file is not a database", the text looked for below.
    const std::string garbage(5000, '\x42');
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a command opens it.
    std::ofstream(path_, std::ios::binary) << garbage;
    ::setenv("YUT_TOKEN_SECRET", "players command test secret of 32 bytes", 1);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"players", "list", "--players-db", path_},
             {"server", "--port", "0", "--players-db", path_},
         }) {
        // The server has to return by itself for the loop to go on, so its refusal must come
        // before it begins to serve.
        const auto run = Yut(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_NE(run.err.find(path_), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("file is not a database"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("listening"), std::string::npos) << "nothing started";
    }
    // Comparing all the bytes catches a header written over the start as well as a truncated or
    // replaced file.
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream after;
    after << in.rdbuf();
    EXPECT_EQ(after.str(), garbage);
    // A missing file must be refused as well, since opening a database in a mode that creates it
    // would leave an empty store at a mistyped path.
    EXPECT_EQ(Yut({"players", "list", "--players-db", (folder_ / "none.db").string()}).status, 2)
        << "the command does not make a store that is not there";
    EXPECT_FALSE(std::filesystem::exists(folder_ / "none.db"));
}

}  // namespace
}  // namespace yut::app
