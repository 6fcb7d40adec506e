/*
 * Runs a whole load test, either inside this process or spread over forked children that report
 * through pipes. Each child runs its own range of rooms and writes text lines: "P" for progress,
 * "R" for the result, "E" for an exception. The parent forks them all before starting any thread,
 * then runs the admission burst itself and drains the pipes from that run's progress callback.
 * Afterwards it keeps reading until every pipe has closed or a grace period is over, then reaps
 * the children and merges their results into the admission result.
 */
#include "load/LoadTool.hpp"

#include "load/LoadRun.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace yut::load {

namespace {

using Seconds = std::chrono::duration<double>;

// The parent's view of one load process. `buffer` holds a line not yet complete, `progress` the
// latest "P" line, and `result` stays empty until an "R" line parses. `ended` means that the pipe
// reached its end or failed to read, not that the process has been reaped.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
    LoadProgress progress;
    int64_t entered = 0;
    std::optional<LoadResult> result;
    bool ended = false;
};

// A pipe may take only part of the text, so it writes on from where the last call stopped. An
// interrupted call is repeated; on another error the rest is dropped without notice.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// A child's share: progress lines "P ..." about once a second, then its result "R ...".
[[noreturn]] void RunChild(const LoadOptions& options, int firstRoom, int rooms, int fd) {
    int code = 0;
    try {
        // No admission clients here: the parent runs the burst, so it can wait for the clients of
        // all children.
        LoadRun run(options, firstRoom, rooms, 0);
        auto last = Clock::now();
        const auto result = run.Run([&](const LoadProgress& p, int64_t entered) {
            // The callback comes about every 100 ms; this lets through at most one line per half
            // second.
            if (Clock::now() - last < std::chrono::milliseconds(500)) return;
            last = Clock::now();
            WriteAll(fd, fmt::format("P {} {} {} {} {} {} {}\n", p.linked, p.inMatch, p.seatsDone, p.errors, p.closed,
                                     p.admitted, entered));
        });
        WriteAll(fd, "R " + result.ToText() + "\n");
    } catch (const std::exception& e) {
        WriteAll(fd, std::string("E ") + e.what() + "\n");
        code = 1;
    }
    close(fd);
    // Leaves without exit handlers or a flush of the stdio buffers copied by fork, which could
    // print the parent's pending output a second time.
    _exit(code);
}

// Reads until the pipe is empty, so the descriptor must be non-blocking or this would hold up the
// parent's loop. One read may bring several lines or part of one; the part waits in `buffer` for
// the next call.
void ReadLines(Child& child) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(child.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            child.ended = true;
            return;
        }
        child.buffer.append(chunk, static_cast<std::size_t>(n));
        for (auto end = child.buffer.find('\n'); end != std::string::npos; end = child.buffer.find('\n')) {
            const std::string line = child.buffer.substr(0, end);
            child.buffer.erase(0, end + 1);
            if (line.rfind("P ", 0) == 0) {
                LoadProgress& p = child.progress;
                long long v[7] = {};
                // The seven numbers follow the order written by RunChild; a line with fewer leaves
                // the previous progress in place.
                if (std::sscanf(line.c_str() + 2, "%lld %lld %lld %lld %lld %lld %lld", &v[0], &v[1], &v[2], &v[3],
                                &v[4], &v[5], &v[6]) == 7) {
                    p = {v[0], v[1], v[2], v[3], v[4], v[5]};
                    child.entered = v[6];
                }
            } else if (line.rfind("R ", 0) == 0) {
                child.result = LoadResult::Parse(line.substr(2));
            }
        }
    }
}

}  // namespace

std::string FormatProgress(double seconds, const LoadProgress& p, int64_t clients) {
    return fmt::format("[{:6.1f} s] linked {}/{}, in a match {}, seats done {}, errors {}, closed {}{}", seconds,
                       p.linked, clients, p.inMatch, p.seatsDone, p.errors, p.closed,
                       p.admitted > 0 ? fmt::format(", admitted {}", p.admitted) : std::string());
}

LoadResult RunLoad(const LoadOptions& options, const std::function<void(const std::string&)>& progressLine) {
    // Checked first because the code below divides by `procs` and counts on each process getting a
    // room.
    if (const auto problem = options.Problem(); !problem.empty()) throw std::invalid_argument(problem);
    // Every client is a descriptor: take what the hard limit allows.
    if (rlimit limit{}; getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    const auto start = Clock::now();
    auto lastLine = start;
    const int64_t clients = options.Clients();
    // Shared by both modes: prints at most one line per second, the first no sooner than a second
    // after the start.
    auto report = [&](const LoadProgress& p) {
        if (!options.progress || !progressLine || Clock::now() - lastLine < std::chrono::seconds(1)) return;
        lastLine = Clock::now();
        progressLine(FormatProgress(Seconds(lastLine - start).count(), p, clients));
    };

    if (options.procs == 1) {
        LoadRun run(options, 0, options.rooms, options.admit);
        return run.Run([&](const LoadProgress& p, int64_t) { report(p); });
    }

    // Children first, before this process starts any thread.
    std::vector<Child> children(static_cast<std::size_t>(options.procs));
    int nextRoom = 0;
    for (int k = 0; k < options.procs; ++k) {
        // The first `rooms % procs` children take one room more: 10 rooms over 3 processes give 4,
        // 3 and 3, starting at rooms 0, 4 and 7.
        const int rooms = options.rooms / options.procs + (k < options.rooms % options.procs ? 1 : 0);
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a load process");
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("cannot start a load process");
        if (pid == 0) {
            close(fds[0]);
            // Drops the read ends of earlier siblings inherited through fork; RunChild then never
            // returns, so the child does not continue this loop.
            for (int j = 0; j < k; ++j) close(children[static_cast<std::size_t>(j)].fd);
            RunChild(options, nextRoom, rooms, fds[1]);
        }
        // The parent must give up its write end, otherwise it would never see the end of the pipe
        // when the child exits. Closing it before the next fork also keeps it out of later
        // children.
        close(fds[1]);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        children[static_cast<std::size_t>(k)].pid = pid;
        children[static_cast<std::size_t>(k)].fd = fds[0];
        nextRoom += rooms;
    }

    auto readChildren = [&](int waitMs) {
        std::vector<pollfd> polls;
        for (auto& c : children) {
            if (!c.ended) polls.push_back({c.fd, POLLIN, 0});
        }
        if (polls.empty()) return;
        // Serves only as a wait of up to `waitMs`: each open pipe is read afterwards whether or
        // not it was reported ready.
        poll(polls.data(), polls.size(), waitMs);
        for (auto& c : children) {
            if (!c.ended) ReadLines(c);
        }
    };
    auto total = [&] {
        LoadProgress sum;
        int64_t entered = 0;
        for (const auto& c : children) {
            // A result carries the final counts, so it takes over from the last progress line.
            const auto& p = c.result ? c.result->counts : c.progress;
            sum.linked += p.linked;
            sum.inMatch += p.inMatch;
            sum.seatsDone += p.seatsDone;
            sum.errors += p.errors;
            sum.closed += p.closed;
            // A child that has delivered its result counts as everyone entered, so its last
            // progress line, possibly out of date, cannot hold back the burst.
            entered += c.result ? clients : c.entered;
        }
        return std::pair{sum, entered};
    };

    // The admission burst runs here, once every child's clients have entered a room.
    LoadRun admission(options, 0, 0, options.admit);
    // With no admission clients requested this returns almost at once, and the loop below does all
    // the waiting.
    LoadResult merged = admission.Run(
        [&](const LoadProgress& own, int64_t) {
            readChildren(0);
            auto [sum, entered] = total();
            sum.admitted = own.admitted;
            report(sum);
        },
        [&] { return total().second >= clients; });
    // Children stop by themselves at `maxSeconds`; the extra 30 s leaves them time to close down
    // and send their results.
    const auto giveUp = start + std::chrono::duration_cast<Clock::duration>(Seconds(options.maxSeconds + 30));
    for (;;) {
        bool open = false;
        for (const auto& c : children) open = open || !c.ended;
        if (!open || Clock::now() >= giveUp) break;
        readChildren(100);
        auto [sum, entered] = total();
        // total() leaves `admitted` at zero, because only the parent's own run admits clients.
        sum.admitted = merged.counts.admitted;
        report(sum);
    }
    for (auto& c : children) {
        // A child still holding its pipe open is killed first, as waitpid would otherwise wait for
        // it without limit.
        if (!c.ended) kill(c.pid, SIGKILL);
        int status = 0;
        waitpid(c.pid, &status, 0);
        close(c.fd);
        if (c.result) {
            merged.Merge(*c.result);
        } else {
            merged.counts.errors += 1;  // A load process that gave no result.
        }
    }
    // Replaces the longest single share with the time of the whole run, forking and collecting
    // included.
    merged.seconds = Seconds(Clock::now() - start).count();
    return merged;
}

}  // namespace yut::load
