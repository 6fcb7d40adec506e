// The players store on real SQLite files: ratings and records per result, names kept byte for
// byte, the migration of an older file, the refusal of files that are not a store, and results
// kept in memory while the file is locked, retried on the store's clock.
#include "server/ServerLog.hpp"
#include "server/store/PlayerTables.hpp"
#include "server/store/SqlitePlayerStore.hpp"
#include "server/store/StoreSchema.hpp"
#include "support/TestServer.hpp"

#include "StoreFixture.hpp"

#include <gtest/gtest.h>

#include <future>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using storetest::CowWins;
using storetest::TempFolder;

std::vector<PlayerProfile> LoadNow(PlayerStore& store, std::vector<int64_t> userIds) {
    std::promise<std::vector<PlayerProfile>> loaded;
    auto future = loaded.get_future();
    store.Load(std::move(userIds), [&](std::vector<PlayerProfile> profiles) { loaded.set_value(std::move(profiles)); });
    if (future.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "the store did not answer the load";
        return {};
    }
    return future.get();
}

WriteOutcome RecordNow(PlayerStore& store, MatchRecord match) {
    std::promise<WriteOutcome> written;
    auto future = written.get_future();
    store.RecordMatch(std::move(match), [&](WriteOutcome outcome) { written.set_value(outcome); });
    if (future.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "the store did not answer the write";
        return WriteOutcome::Kept;
    }
    return future.get();
}

StoreOptions At(const std::string& path) {
    StoreOptions options;
    options.path = path;
    return options;
}

// Each result's rank points move the rating, never below 0; matches, wins and catches count up;
// the match is recorded with all four seats, bots included, but bots get no profile.
TEST(PlayerStoreTest, EachResultMovesTheRatingAndTheRecordOfItsHumans) {
    TempFolder folder;
    const auto path = folder.File("players.db");
    {
        SqlitePlayerStore store(At(path));
        // Users 1 and 2 play two matches against each other; user 3 sits in once with bots.
        EXPECT_EQ(RecordNow(store, CowWins(1, {1, 2, -1, -2}, 2)), WriteOutcome::Written);
        EXPECT_EQ(RecordNow(store, CowWins(2, {2, 1, 3, -2})), WriteOutcome::Written);
        const auto profiles = LoadNow(store, {1, 2, 3, 99});
        ASSERT_EQ(profiles.size(), 4u);
        struct Expected {
            int64_t userId, rating, matches, wins, catches;
        };
        const Expected expected[] = {
            {1, 10, 2, 1, 2},  // +20 then -10
            {2, 20, 2, 1, 0},  // -10 from 0 stays 0, then +20
            {3, 20, 1, 1, 0},
            {99, 0, 0, 0, 0},  // never played: a fresh profile
        };
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE("user " + std::to_string(expected[i].userId));
            EXPECT_EQ(profiles[i].userId, expected[i].userId);
            EXPECT_EQ(profiles[i].rating, expected[i].rating);
            EXPECT_EQ(profiles[i].matches, expected[i].matches);
            EXPECT_EQ(profiles[i].wins, expected[i].wins);
            EXPECT_EQ(profiles[i].catches, expected[i].catches);
        }
        EXPECT_GT(profiles[0].lastSeenMs, 0);
    }
    // What is on disk once the store has closed.
    auto db = OpenPlayerDatabase(path, 1s);
    PlayerTables tables(*db);
    EXPECT_EQ(tables.All().size(), 3u) << "bots have no profile";
    const auto matches = tables.Matches();
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].roomId, 1);
    EXPECT_EQ(matches[0].turns, 20);
    EXPECT_EQ(matches[0].lengthMs, 60'000);
    EXPECT_EQ(matches[0].seats[2].userId, -1);
    EXPECT_EQ(matches[0].seats[2].name, "Bot 3");
    EXPECT_EQ(matches[0].seats[0].catches, 2);
    EXPECT_EQ(matches[1].seats[0].rankPoint, 20);
    EXPECT_EQ(db->QueryInt64("SELECT rating_after FROM match_seats WHERE match_id = 1 AND seat = 1"), 0)
        << "the rating a seat left its player with is kept beside the result";
    EXPECT_EQ(db->QueryInt64("SELECT count(*) FROM match_seats WHERE match_id = 2 AND rating_after IS NULL"), 1)
        << "a bot's seat has no rating";
}

// Names are bound values: quotes, NUL bytes and very long names go in and come out byte for byte,
// and a name that looks like SQL is just a name.
TEST(PlayerStoreTest, NamesAreStoredByteForByte) {
    TempFolder folder;
    const std::string names[] = {
        "it's \"quoted\"",          std::string("nul\0inside", 10),
        std::string(10'000, 'x'),   "'); DROP TABLE players; --",
        "\xED\x95\x9C\xEA\xB8\x80",
    };
    SqlitePlayerStore store(At(folder.File("players.db")));
    int64_t userId = 1;
    for (const auto& name : names) {
        auto match = CowWins(userId, {userId, -1, -2, -3});
        match.seats[0].name = name;
        ASSERT_EQ(RecordNow(store, match), WriteOutcome::Written);
        const auto profiles = LoadNow(store, {userId});
        ASSERT_EQ(profiles.size(), 1u);
        EXPECT_EQ(profiles[0].name, name) << "user " << userId;
        ++userId;
    }
    auto db = OpenPlayerDatabase(folder.File("players.db"), 1s);
    EXPECT_EQ(db->QueryInt64("SELECT count(*) FROM players"), 5);
}

// A file the first version wrote: the current server brings it to the current schema and keeps
// what it held.
TEST(PlayerStoreTest, AVersionOneFileIsMigratedAndKeepsItsPlayers) {
    TempFolder folder;
    const auto path = folder.File("players.db");
    {
        SqliteConnection old(path, SqliteConnection::OpenMode::ReadWriteCreate);
        old.Execute(storetest::ReadBytes(storetest::FixturePath("players-v1.sql")));
        ASSERT_EQ(StoreSchemaVersion(old), 1);
    }
    {
        SqlitePlayerStore store(At(path));
        const auto before = LoadNow(store, {11, 12});
        ASSERT_EQ(before.size(), 2u);
        EXPECT_EQ(before[0].name, "hana");
        EXPECT_EQ(before[0].rating, 140);
        EXPECT_EQ(before[0].matches, 9);
        EXPECT_EQ(before[0].catches, 0) << "a column the old file did not have starts at 0";
        EXPECT_EQ(before[1].name, "it's \"mina\"");
        EXPECT_EQ(RecordNow(store, CowWins(6, {11, 12, -1, -2}, 1)), WriteOutcome::Written);
    }
    auto db = OpenPlayerDatabase(path, 1s);
    EXPECT_EQ(StoreSchemaVersion(*db), STORE_SCHEMA_VERSION);
    PlayerTables tables(*db);
    const auto hana = tables.Find(11);
    ASSERT_TRUE(hana);
    EXPECT_EQ(hana->rating, 160);
    EXPECT_EQ(hana->matches, 10);
    EXPECT_EQ(hana->catches, 1);
    const auto matches = tables.Matches(11);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].seats[1].rankPoint, -10) << "the old match is still there";
    EXPECT_EQ(matches[1].roomId, 6);
}

// Files that are not a players store are refused with their path and SQLite's (or our) reason,
// and left exactly as they were.
TEST(PlayerStoreTest, AFileThatIsNotAPlayersStoreIsRefusedAndLeftUntouched) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& path) { storetest::WriteBytes(path, std::string(8192, '\x5A') + "players"); },
         "file is not a database"},
        {"another program's database",
         [](const std::string& path) {
             SqliteConnection other(path, SqliteConnection::OpenMode::ReadWriteCreate);
             other.Execute("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep me')");
         },
         "another program's tables"},
        {"another application id",
         [](const std::string& path) {
             SqliteConnection other(path, SqliteConnection::OpenMode::ReadWriteCreate);
             other.Execute("PRAGMA application_id = 42; CREATE TABLE t (x)");
         },
         "another program"},
        {"a newer schema",
         [](const std::string& path) {
             { SqlitePlayerStore store(At(path)); }
             SqliteConnection newer(path, SqliteConnection::OpenMode::ReadWriteCreate);
             newer.Execute("PRAGMA journal_mode = DELETE; PRAGMA user_version = 99");
         },
         "newer version"},
        {"a store with damaged pages",
         [](const std::string& path) {
             {
                 SqlitePlayerStore store(At(path));
                 for (int i = 1; i <= 200; ++i) RecordNow(store, CowWins(i, {i, 1000 + i, -1, -2}));
             }
             {
                 SqliteConnection plain(path, SqliteConnection::OpenMode::ReadWriteCreate);
                 plain.Execute("PRAGMA journal_mode = DELETE");
             }
             std::string bytes = storetest::ReadBytes(path);
             ASSERT_GT(bytes.size(), 4096u * 6);
             for (std::size_t i = 4096 * 2; i < 4096 * 5; ++i) bytes[i] = static_cast<char>(i * 7);
             storetest::WriteBytes(path, bytes);
         },
         "the file is damaged"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder.File("case" + std::to_string(n++) + ".db");
        c.make(path);
        const std::string before = storetest::ReadBytes(path);
        try {
            SqlitePlayerStore store(At(path));
            ADD_FAILURE() << "the file was taken";
        } catch (const StoreRefused& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        EXPECT_EQ(storetest::ReadBytes(path), before) << "a refused file is never written to";
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    }
}

// While another process holds the write lock past the busy timeout, results are kept in memory,
// in order, and counted into profiles; the log says so once. Ten seconds of the store's clock
// later they are written.
TEST(PlayerStoreTest, ResultsThatCannotBeWrittenAreKeptAndWrittenOnTheNextTry) {
    TempFolder folder;
    const auto path = folder.File("players.db");
    auto clock = std::make_shared<SteppedStoreClock>();
    StoreOptions options = At(path);
    options.busyTimeout = 20ms;
    options.clock = clock;
    SqlitePlayerStore store(options);
    ServerLogCapture log;

    auto locker = std::make_unique<SqliteConnection>(path, SqliteConnection::OpenMode::ReadWriteCreate);
    locker->Execute("BEGIN EXCLUSIVE");
    EXPECT_EQ(RecordNow(store, CowWins(1, {1, 2, -1, -2})), WriteOutcome::Kept);
    EXPECT_EQ(RecordNow(store, CowWins(2, {1, 2, -1, -2})), WriteOutcome::Kept);
    EXPECT_EQ(store.KeptResults(), 2u);
    EXPECT_EQ(log.Count("results are kept in memory"), 1u) << "said once, not once per result";
    EXPECT_TRUE(log.Contains(path));
    // Profiles count the kept results in (the reader is not blocked: it is WAL).
    locker->Execute("ROLLBACK");
    locker->Execute("BEGIN IMMEDIATE");
    const auto profiles = LoadNow(store, {1, 2});
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].rating, 40);
    EXPECT_EQ(profiles[0].matches, 2);
    locker->Execute("ROLLBACK");
    locker.reset();

    clock->Step(10s);
    EXPECT_TRUE(support::Eventually([&] { return store.KeptResults() == 0; }));
    EXPECT_EQ(log.Count("wrote the 2 results kept in memory"), 1u);
    EXPECT_EQ(log.Count("results are kept in memory"), 1u);
    store.Flush();
    auto db = OpenPlayerDatabase(path, 1s);
    PlayerTables tables(*db);
    const auto matches = tables.Matches();
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].roomId, 1) << "written in the order they ended";
    EXPECT_EQ(tables.Find(1)->rating, 40);
}

// ":memory:" is a whole store for the process's life, and keeps nothing after it.
TEST(PlayerStoreTest, AnInMemoryStoreRemembersForTheProcessOnly) {
    {
        SqlitePlayerStore store(At(":memory:"));
        EXPECT_EQ(RecordNow(store, CowWins(1, {5, -1, -2, -3})), WriteOutcome::Written);
        EXPECT_EQ(LoadNow(store, {5}).at(0).rating, 20);
    }
    SqlitePlayerStore fresh(At(":memory:"));
    EXPECT_EQ(LoadNow(fresh, {5}).at(0).matches, 0);
    EXPECT_FALSE(std::filesystem::exists(":memory:"));
}

}  // namespace
}  // namespace yut::server
