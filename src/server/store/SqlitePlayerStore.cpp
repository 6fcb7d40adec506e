/*
 * Queues loads and finished matches under one mutex and serves them on the store's own threads: a
 * writer, plus a reader when the store is a file. The threads release the mutex for database work
 * and for callbacks. A match that cannot be written moves to kept, stays there in order and is
 * tried again later; until then loads count it on top of the stored profile. Destruction drains
 * the queues, then stops the threads after a last try at the kept results.
 */
#include "server/store/SqlitePlayerStore.hpp"

#include "server/ServerLog.hpp"
#include "server/store/PlayerTables.hpp"
#include "server/store/StoreSchema.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace yut::server {
namespace {

int64_t UnixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// An empty path counts as in memory too.
bool InMemory(const std::string& path) { return path == ":memory:" || path.empty(); }

// A kept result's effect on a profile read before it is written.
void CountIn(PlayerProfile& profile, const MatchRecord& match) {
    for (const auto& seat : match.seats) {
        if (seat.IsBot() || seat.userId != profile.userId) continue;
        profile.name = seat.name;
        // The floor of 0 is applied after each match, as in the table's upsert, so order matters:
        // a rating of 10 with kept changes -30 and 20 goes to 0 and then 20, whereas their sum
        // would give 0.
        profile.rating = std::max<int64_t>(0, profile.rating + seat.rankPoint);
        ++profile.matches;
        profile.wins += seat.winner ? 1 : 0;
        profile.catches += seat.catches;
        profile.lastSeenMs = match.endedAtMs;
    }
}

}  // namespace

struct SqlitePlayerStore::Impl {
    struct Read {
        std::vector<int64_t> userIds;
        LoadDone done;
    };
    struct Write {
        MatchRecord match;
        WriteDone done;
    };

    StoreOptions options;
    std::shared_ptr<StoreClock> clock;
    // Each connection is used by its own thread only.
    std::unique_ptr<SqliteConnection> writeDb;
    // Declared after its connection so that it is destroyed first, while the connection still
    // exists; the reader's pair follows the same order.
    std::unique_ptr<PlayerTables> writeTables;
    std::unique_ptr<SqliteConnection> readDb;  // null in memory: the writer reads too
    std::unique_ptr<PlayerTables> readTables;

    // Guards the queues, kept, nextRetry, running and stopping.
    mutable std::mutex mutex;
    std::condition_variable writerWake;
    std::condition_variable readerWake;
    std::condition_variable idle;
    std::deque<Read> reads;
    std::deque<Write> writes;
    std::deque<MatchRecord> kept;  // in the order they ended
    // Has a meaning only while kept holds something.
    StoreClock::TimePoint nextRetry{};
    int running = 0;  // calls taken off a queue whose callback has not returned yet
    bool stopping = false;

    std::thread writer;
    std::thread reader;

    // Gives one profile per id asked, in the same order, repeats included. It must be called
    // without the lock, which it takes itself to go through kept.
    std::vector<PlayerProfile> ReadProfiles(PlayerTables& tables, const std::vector<int64_t>& userIds) {
        std::vector<PlayerProfile> profiles;
        profiles.reserve(userIds.size());
        for (int64_t userId : userIds) {
            PlayerProfile profile;
            // Set before the lookup, so that an unknown user, or one whose read fails, still comes
            // back under the right id.
            profile.userId = userId;
            try {
                if (auto found = tables.Find(userId)) profile = std::move(*found);
            } catch (const SqliteError& e) {
                ServerLog::Warning("players store {}: cannot read user {}: {}; shown as a new player", options.path,
                                   userId, e.what());
            }
            profiles.push_back(std::move(profile));
        }
        std::lock_guard lock(mutex);
        for (auto& profile : profiles) {
            for (const auto& match : kept) CountIn(profile, match);
        }
        return profiles;
    }

    // Needs the lock held and a read waiting, and returns with the lock held. The callback runs
    // unlocked, so it may call Load or RecordMatch; it must not call Flush, which would wait for
    // this very callback.
    void Serve(std::unique_lock<std::mutex>& lock, PlayerTables& tables) {
        Read read = std::move(reads.front());
        reads.pop_front();
        // Raised before the lock is released, so that Flush does not take an empty queue for
        // finished work.
        ++running;
        lock.unlock();
        auto profiles = ReadProfiles(tables, read.userIds);
        if (read.done) read.done(std::move(profiles));
        lock.lock();
        --running;
        idle.notify_all();
    }

    // On the writer thread, with the lock held; returns with it held.
    WriteOutcome Store(std::unique_lock<std::mutex>& lock, MatchRecord match) {
        if (!kept.empty()) {
            // Results are written in the order they ended: behind the kept ones.
            kept.push_back(std::move(match));
            return WriteOutcome::Kept;
        }
        // Callers can go on queueing while the disk is busy.
        lock.unlock();
        std::optional<SqliteError> failure;
        try {
            writeTables->RecordMatch(match, UnixMs());
        } catch (const SqliteError& e) {
            failure = e;
        }
        lock.lock();
        if (!failure) return WriteOutcome::Written;
        kept.push_back(std::move(match));
        // Later matches go straight to kept without touching the disk until a retry at this time,
        // or the stop, clears the backlog.
        nextRetry = clock->Now() + options.retryEvery;
        ServerLog::Warning(
            "players store {}: cannot write the result of room {}: {}; results are kept in memory and tried "
            "again every {} s",
            options.path, kept.back().roomId, failure->what(),
            std::chrono::duration_cast<std::chrono::seconds>(options.retryEvery).count());
        return WriteOutcome::Kept;
    }

    // Writes the kept results in order until one fails again. With the lock held.
    void Retry(std::unique_lock<std::mutex>& lock) {
        std::size_t written = 0;
        while (!kept.empty()) {
            // A copy is written while the original stays at the front, and it is removed after the
            // write succeeds. A failure therefore leaves the order as it was. Only the writer
            // thread changes kept, so the front is still the same match once the lock is back.
            const MatchRecord match = kept.front();
            lock.unlock();
            bool ok = true;
            try {
                writeTables->RecordMatch(match, UnixMs());
            } catch (const SqliteError&) {
                ok = false;
            }
            lock.lock();
            if (!ok) {
                nextRetry = clock->Now() + options.retryEvery;
                return;
            }
            kept.pop_front();
            ++written;
        }
        ServerLog::Info("players store {}: wrote the {} result{} kept in memory", options.path, written,
                        written == 1 ? "" : "s");
    }

    // Queued calls come before retries and before the stop test. New matches thus join a backlog
    // in kept at once, and by the time the thread may stop its queues are empty.
    void RunWriter() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (!readDb && !reads.empty()) {
                Serve(lock, *writeTables);
                continue;
            }
            if (!writes.empty()) {
                Write write = std::move(writes.front());
                writes.pop_front();
                ++running;
                const WriteOutcome outcome = Store(lock, std::move(write.match));
                lock.unlock();
                if (write.done) write.done(outcome);
                lock.lock();
                --running;
                idle.notify_all();
                continue;
            }
            // Stopping does not wait for nextRetry: the backlog gets its last try right away.
            if (!kept.empty() && (stopping || clock->Now() >= nextRetry)) {
                Retry(lock);
                // A failed last try ends the loop, which would otherwise retry without a pause, as
                // stopping makes the condition above true each time.
                if (!kept.empty() && stopping) break;
                continue;
            }
            if (stopping) break;
            if (kept.empty()) {
                // The loop tests everything again after waking, so a wake without cause does no
                // harm.
                writerWake.wait(lock);
            } else {
                clock->WaitUntil(writerWake, lock, nextRetry);
            }
        }
        if (!kept.empty()) {
            ServerLog::Error("players store {}: {} result{} could not be written before the store closed", options.path,
                             kept.size(), kept.size() == 1 ? "" : "s");
        }
    }

    void RunReader() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (!reads.empty()) {
                Serve(lock, *readTables);
                continue;
            }
            // Tested after the queue, so waiting reads are served before the thread ends.
            if (stopping) return;
            readerWake.wait(lock);
        }
    }
};

// The databases are opened before the threads start, so a refused store throws with no thread
// running.
SqlitePlayerStore::SqlitePlayerStore(StoreOptions options) : impl_(std::make_shared<Impl>()) {
    impl_->options = std::move(options);
    impl_->clock = impl_->options.clock ? impl_->options.clock : std::make_shared<SteadyStoreClock>();
    const auto& path = impl_->options.path;
    // The writer's connection opens first and creates and migrates the file, so the reader's
    // connection finds it ready.
    impl_->writeDb = OpenPlayerDatabase(InMemory(path) ? ":memory:" : path, impl_->options.busyTimeout);
    impl_->writeTables = std::make_unique<PlayerTables>(*impl_->writeDb);
    // Opening ":memory:" again would give a second, empty database, so an in-memory store has one
    // connection and the writer serves the loads.
    if (!InMemory(path)) {
        impl_->readDb = OpenPlayerDatabase(path, impl_->options.busyTimeout);
        impl_->readTables = std::make_unique<PlayerTables>(*impl_->readDb);
    }
    std::weak_ptr<Impl> weak = impl_;
    // The clock can be shared and outlive the store, so its callback holds a weak pointer and does
    // nothing once the store is gone. Taking the mutex keeps the wake from falling between the
    // writer's test of the time and its wait.
    impl_->clock->OnStep([weak] {
        if (auto impl = weak.lock()) {
            std::lock_guard lock(impl->mutex);
            impl->writerWake.notify_all();
        }
    });
    // The plain pointer stays valid because the destructor joins the threads before impl_ is
    // released.
    impl_->writer = std::thread([impl = impl_.get()] { impl->RunWriter(); });
    if (impl_->readDb) impl_->reader = std::thread([impl = impl_.get()] { impl->RunReader(); });
}

// Waits for outstanding callbacks before asking the threads to stop. It must not run on a store
// thread, which would then wait for itself.
SqlitePlayerStore::~SqlitePlayerStore() {
    Flush();
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->writerWake.notify_all();
        impl_->readerWake.notify_all();
    }
    impl_->writer.join();
    if (impl_->reader.joinable()) impl_->reader.join();
}

void SqlitePlayerStore::Load(std::vector<int64_t> userIds, LoadDone done) {
    std::lock_guard lock(impl_->mutex);
    impl_->reads.push_back({std::move(userIds), std::move(done)});
    (impl_->readDb ? impl_->readerWake : impl_->writerWake).notify_all();
}

void SqlitePlayerStore::RecordMatch(MatchRecord match, WriteDone done) {
    std::lock_guard lock(impl_->mutex);
    impl_->writes.push_back({std::move(match), std::move(done)});
    impl_->writerWake.notify_all();
}

void SqlitePlayerStore::Flush() {
    std::unique_lock lock(impl_->mutex);
    // Kept matches do not hold this up, since their calls have already called back with Kept.
    impl_->idle.wait(lock, [&] { return impl_->reads.empty() && impl_->writes.empty() && impl_->running == 0; });
}

std::size_t SqlitePlayerStore::KeptResults() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->kept.size();
}

// Needs no lock, because options does not change after construction.
const std::string& SqlitePlayerStore::Path() const { return impl_->options.path; }

}  // namespace yut::server
