#pragma once
// The players store in an SQLite file, for the server. It writes on a thread of its own and
// reads on another (one thread does both for ":memory:"), so no game thread ever waits on the
// disk; several server processes may share one file.
//
// A result that cannot be written (the file is locked past the busy timeout, the disk is full) is
// kept in memory, in order, and tried again every `retryEvery` of the store's clock; the log says
// so once when it starts and once when the kept results are written. Profiles read meanwhile count
// the kept results in. What is still kept when the store closes is tried a last time.
//
//   StoreOptions options;
//   options.path = "players.db";
//   config.players = std::make_shared<SqlitePlayerStore>(options);  // throws StoreRefused
#include "server/store/PlayerStore.hpp"
#include "server/store/StoreClock.hpp"

#include <chrono>
#include <memory>
#include <string>

namespace yut::server {

struct StoreOptions {
    std::string path;
    std::chrono::milliseconds busyTimeout{5000};
    std::chrono::milliseconds retryEvery{10000};
    std::shared_ptr<StoreClock> clock;  // null: the steady clock
};

class SqlitePlayerStore : public PlayerStore {
public:
    // Opens, checks and migrates the file; throws StoreRefused (with the path and SQLite's message).
    explicit SqlitePlayerStore(StoreOptions options);
    ~SqlitePlayerStore() override;

    void Load(std::vector<int64_t> userIds, LoadDone done) override;
    void RecordMatch(MatchRecord match, WriteDone done) override;
    void Flush() override;

    // Results waiting in memory for the next try.
    std::size_t KeptResults() const;
    const std::string& Path() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace yut::server
