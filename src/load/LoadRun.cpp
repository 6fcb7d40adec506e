#include "load/LoadRun.hpp"

#include "server/session/TokenSigner.hpp"

#include <memory>
#include <thread>
#include <vector>

namespace yut::load {

namespace {

// At most this many admission clients are connecting or linking at once, so that the burst measures
// the server's admission rather than the listen queue's length.
constexpr int ADMIT_IN_FLIGHT = 512;

std::string MintToken(const server::TokenSigner& signer, int64_t userId, double validSeconds) {
    server::TokenClaims claims;
    claims.userId = userId;
    claims.name = "load " + std::to_string(userId);
    // Outlives the longest permitted run by an hour, so later matches can still link with it: a
    // 300 s limit gives 3900 s from now.
    claims.expiresAt = server::UnixNow() + static_cast<int64_t>(validSeconds) + 3600;
    return signer.Issue(claims);
}

// Runs `io` until it stops: sleeping whenever it is idle, polling without end (busyPoll), or
// polling for `spin` after the last handler before it sleeps.
void RunNetworkThread(asio::io_context& io, bool busyPoll, std::chrono::microseconds spin) {
    if (busyPoll) {
        while (!io.stopped()) io.poll();
        return;
    }
    if (spin <= std::chrono::microseconds::zero()) {
        io.run();
        return;
    }
    auto lastWork = Clock::now();
    while (!io.stopped()) {
        if (io.poll() > 0) {
            lastWork = Clock::now();
        } else if (Clock::now() - lastWork >= spin) {
            io.run_one();  // Sleeps until something is ready.
            lastWork = Clock::now();
        }
    }
}

}  // namespace

LoadRun::LoadRun(const LoadOptions& options, int firstRoom, int rooms, int admit)
    : options_(options), firstRoom_(firstRoom), rooms_(rooms), admit_(admit) {}

LoadResult LoadRun::Run(const std::function<void(const LoadProgress&, int64_t)>& progress,
                        std::function<bool()> admitNow) {
    const auto runStart = Clock::now();
    const int threads = options_.threads;
    std::vector<std::unique_ptr<asio::io_context>> ios;
    std::vector<LoadResult> results(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) ios.push_back(std::make_unique<asio::io_context>(1));
    std::vector<std::optional<asio::executor_work_guard<asio::io_context::executor_type>>> work(
        static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i)
        work[static_cast<std::size_t>(i)].emplace(ios[static_cast<std::size_t>(i)]->get_executor());

    asio::ip::tcp::resolver resolver(*ios[0]);
    const bool routed = options_.routerPort != 0;
    const auto endpoint = routed ? asio::ip::tcp::endpoint()
                                 : resolver.resolve(options_.host, std::to_string(options_.port)).begin()->endpoint();
    std::optional<asio::ip::tcp::endpoint> router;
    if (routed) router = resolver.resolve(options_.routerHost, std::to_string(options_.routerPort)).begin()->endpoint();
    // Without a router the tokens are minted here; with one, the router signs them.
    const server::TokenSigner signer(routed ? std::string("unused") : options_.secret);
    auto route = [&](LoadClient::Setup& setup, int64_t userId) {
        if (routed) {
            setup.router = router;
            setup.userId = userId;
            setup.name = "load" + std::to_string(userId);
        } else {
            setup.token = MintToken(signer, userId, options_.maxSeconds);
        }
    };

    // Clients are made on the calling thread before the network threads start; afterwards each
    // is touched only by its own thread.
    const int clients = rooms_ * 4;
    std::vector<std::shared_ptr<LoadClient>> all;
    all.reserve(static_cast<std::size_t>(clients + admit_));
    for (int i = 0; i < clients; ++i) {
        const int global = firstRoom_ * 4 + i;
        const auto t = static_cast<std::size_t>(i % threads);
        LoadClient::Setup setup;
        setup.server = endpoint;
        route(setup, options_.firstUserId + global);
        setup.matches = options_.matches;
        setup.thinkMs = options_.thinkMs;
        setup.seed = options_.seed * 1'000'003 + static_cast<uint64_t>(global);
        setup.runStart = runStart;
        auto client = std::make_shared<LoadClient>(*ios[t], std::move(setup), results[t], counters_);
        const double offset = clients > 1 ? options_.rampSeconds * i / clients : 0.0;
        client->StartAt(runStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(offset)));
        all.push_back(std::move(client));
    }
    std::vector<std::shared_ptr<LoadClient>> admission;
    for (int i = 0; i < admit_; ++i) {
        const auto t = static_cast<std::size_t>(i % threads);
        LoadClient::Setup setup;
        setup.server = endpoint;
        route(setup, options_.firstUserId + options_.Clients() + i);
        setup.admissionOnly = true;
        setup.runStart = runStart;
        admission.push_back(std::make_shared<LoadClient>(*ios[t], std::move(setup), results[t], counters_));
    }

    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([io = ios[static_cast<std::size_t>(i)].get(), this] {
            RunNetworkThread(*io, options_.busyPoll, std::chrono::microseconds(options_.spinMicros));
        });

    if (!admitNow) admitNow = [this, clients] { return counters_.entered.load() >= clients; };
    const auto deadline =
        runStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.maxSeconds));
    std::size_t admitted = 0;  // Admission clients started so far.
    Clock::time_point admitStart;
    double admitSeconds = 0;
    for (;;) {
        const int64_t total = clients + admit_;
        if (counters_.finished.load() >= total) break;
        if (Clock::now() >= deadline) break;
        if (admit_ > 0 && admitted < admission.size() && (admitted > 0 || admitNow())) {
            if (admitted == 0) admitStart = Clock::now();
            // Keep the burst's connections in flight topped up.
            const auto ended = static_cast<std::size_t>(counters_.admitEnded.load());
            while (admitted < admission.size() && admitted - std::min(admitted, ended) < ADMIT_IN_FLIGHT) {
                const auto t = admitted % static_cast<std::size_t>(threads);
                asio::post(*ios[t], [client = admission[admitted]] { client->StartAt(Clock::now()); });
                ++admitted;
            }
        }
        if (admit_ > 0 && admitSeconds == 0 && counters_.admitted.load() >= admit_) {
            admitSeconds = std::chrono::duration<double>(Clock::now() - admitStart).count();
        }
        if (progress) progress(counters_.Snapshot(), counters_.entered.load());
        std::this_thread::sleep_for(admitted > 0 && admitted < admission.size() ? std::chrono::milliseconds(1)
                                                                                : std::chrono::milliseconds(100));
    }
    if (admit_ > 0 && admitSeconds == 0 && admitted > 0) {
        admitSeconds = std::chrono::duration<double>(Clock::now() - admitStart).count();
    }

    // Whatever is left is abandoned on its own thread, then the threads run dry.
    for (std::size_t i = 0; i < all.size(); ++i) {
        asio::post(*ios[i % static_cast<std::size_t>(threads)], [client = all[i]] { client->Abandon(); });
    }
    for (std::size_t i = 0; i < admission.size(); ++i) {
        asio::post(*ios[i % static_cast<std::size_t>(threads)], [client = admission[i]] { client->Abandon(); });
    }
    for (auto& w : work) w.reset();
    for (auto& worker : workers) worker.join();

    LoadResult merged;
    for (const auto& r : results) merged.Merge(r);
    merged.counts = counters_.Snapshot();
    merged.admitSeconds = admitSeconds;
    merged.seconds = std::chrono::duration<double>(Clock::now() - runStart).count();
    return merged;
}

}  // namespace yut::load
