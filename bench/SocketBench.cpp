// The socket client's receive path over loopback: frames per second and the latency from the
// server's write to the observer call on the main thread, each next to a raw Asio read of the same
// frames (read, cut with the same frame parser, nothing else) measured in the same run.
//
// Frames are 30140 lists of two Int64 records (a throw result), 28 bytes each; the latency frames
// carry the send time in their first record. The module runs with isDebug off: traffic logging is
// a debugging aid, not part of the path being measured.
#include <benchmark/benchmark.h>

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SocketManager.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/RequestFrame.hpp"
#include "wire/ResponseFrameParser.hpp"

namespace {

using namespace Kestrane::Network;
using Clock = std::chrono::steady_clock;
constexpr int ThrowYut = 30140;
constexpr int Batch = 1000;

int64_t Now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

std::vector<uint8_t> ThrowFrame(int64_t first) {
    std::vector<Int64ResponseData> records(2);
    records[0].value = first;
    records[1].value = 3;
    const auto body = ByteConverter::ListToByteArray(records);
    return BuildResponseFrame(ThrowYut, 2, body);
}

// A loopback server with one client; the benchmark thread writes to it directly.
class Blaster {
public:
    Blaster() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}), peer_(io_) {}
    uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    void Accept() {
        acceptor_.accept(peer_);
        peer_.set_option(asio::ip::tcp::no_delay(true));
    }
    void Write(const std::vector<uint8_t>& bytes) { asio::write(peer_, asio::buffer(bytes)); }

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket peer_;
};

std::vector<uint8_t> BatchBytes() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < Batch; ++i) {
        const auto frame = ThrowFrame(i);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return bytes;
}

// The baseline: a blocking Asio client reading the stream and cutting it into frames.
class RawReader {
public:
    explicit RawReader(uint16_t port) : socket_(io_), parser_(1 << 20) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        socket_.set_option(asio::ip::tcp::no_delay(true));
    }
    // Reads until `frames` frames are complete; returns the first record of the last one.
    int64_t ReadFrames(int frames) {
        int64_t last = 0;
        while (frames > 0) {
            std::size_t n = socket_.read_some(asio::buffer(buffer_));
            std::span<const uint8_t> bytes(buffer_.data(), n);
            while (!bytes.empty()) {
                auto step = parser_.Feed(bytes);
                bytes = bytes.subspan(step.consumed);
                if (step.result == ResponseFrameParser::Result::Complete) {
                    auto frame = parser_.TakeFrame();
                    std::span<const uint8_t> body(frame.body);
                    last = static_cast<int64_t>(ByteConverter().GetInt64(body));
                    --frames;
                }
            }
        }
        return last;
    }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    ResponseFrameParser parser_;
    std::array<uint8_t, 64 * 1024> buffer_{};
};

// The module: a runtime with a socket client, an observer of 30140 on the main thread.
class ModuleReader : public IDataObserver<std::vector<Int64ResponseData>> {
public:
    explicit ModuleReader(Blaster& server) {
        engine::Log::SetConsoleEnabled(false);
        auto& object = runtime_.CreateObject("Network");
        socket_ = object.AddComponent<SocketManager>();
        socket_->isDebug = false;
        registration_ = Observe(Hub(), ThrowYut, this);
        socket_->Connect("127.0.0.1", std::to_string(server.Port()));
        server.Accept();
        while (!socket_->IsConnected()) runtime_.Step(0);
    }

    void OnMessageReceieved(int, std::shared_ptr<std::vector<Int64ResponseData>> data) override {
        ++received_;
        lastValue_ = (*data)[0].value;
        lastAt_ = Now();
    }

    // Steps zero-length frames until `frames` more deliveries have arrived.
    void Pump(int frames) {
        const long target = received_ + frames;
        while (received_ < target) runtime_.Step(0);
    }
    int64_t lastValue() const { return lastValue_; }
    int64_t lastAt() const { return lastAt_; }

private:
    static DataNotificationManager<std::vector<Int64ResponseData>>& Hub() {
        return DataNotificationManager<std::vector<Int64ResponseData>>::GetInstance();
    }
    engine::Runtime runtime_;
    SocketManager* socket_ = nullptr;
    long received_ = 0;
    int64_t lastValue_ = 0;
    int64_t lastAt_ = 0;
    ObserverHandle registration_;
};

void BM_RawAsioThroughput(benchmark::State& state) {
    Blaster server;
    std::thread accept([&] { server.Accept(); });
    RawReader reader(server.Port());
    accept.join();
    const auto bytes = BatchBytes();
    for (auto _ : state) {
        std::thread writer([&] { server.Write(bytes); });
        benchmark::DoNotOptimize(reader.ReadFrames(Batch));
        writer.join();
    }
    state.SetItemsProcessed(state.iterations() * Batch);
    state.SetLabel("frames");
}
BENCHMARK(BM_RawAsioThroughput)->UseRealTime();

void BM_SocketManagerThroughput(benchmark::State& state) {
    Blaster server;
    ModuleReader reader(server);
    const auto bytes = BatchBytes();
    for (auto _ : state) {
        std::thread writer([&] { server.Write(bytes); });
        reader.Pump(Batch);
        writer.join();
    }
    state.SetItemsProcessed(state.iterations() * Batch);
    state.SetLabel("frames");
}
BENCHMARK(BM_SocketManagerThroughput)->UseRealTime();

// One frame at a time: the time from the server's write to the frame being in hand.
template <class Reader>
void ReportLatency(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    state.counters["p50_us"] = samples[samples.size() / 2] / 1000.0;
    state.counters["p99_us"] = samples[samples.size() * 99 / 100] / 1000.0;
}

void BM_RawAsioLatency(benchmark::State& state) {
    Blaster server;
    std::thread accept([&] { server.Accept(); });
    RawReader reader(server.Port());
    accept.join();
    std::vector<double> samples;
    for (auto _ : state) {
        const int64_t sent = Now();
        server.Write(ThrowFrame(sent));
        benchmark::DoNotOptimize(reader.ReadFrames(1));
        samples.push_back(static_cast<double>(Now() - sent));
    }
    ReportLatency<RawReader>(state, samples);
}
BENCHMARK(BM_RawAsioLatency)->UseRealTime();

void BM_SocketManagerLatency(benchmark::State& state) {
    Blaster server;
    ModuleReader reader(server);
    std::vector<double> samples;
    for (auto _ : state) {
        const int64_t sent = Now();
        server.Write(ThrowFrame(sent));
        reader.Pump(1);
        samples.push_back(static_cast<double>(reader.lastAt() - reader.lastValue()));
    }
    ReportLatency<ModuleReader>(state, samples);
}
BENCHMARK(BM_SocketManagerLatency)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
