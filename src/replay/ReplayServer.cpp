/*
 * Serves the records through three chains of asynchronous steps on one io_context thread: Accept
 * takes in clients, Read cuts their bytes into requests, and ScheduleNext and Write call each
 * other to send one record at a time. The chains meet in Read, where Begin starts the sending once
 * per client. As one thread runs the handlers, the client and the record in hand need no lock; the
 * counters are atomic because other threads read them. A record stays in hand until a write of it
 * succeeds, so a client that replaces another starts with the one still unsent.
 */
#include "replay/ReplayServer.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include <asio.hpp>

#include "wire/BigEndian.hpp"

namespace Kestrane::Network {

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Requests are only counted, never decoded; a length beyond this means the stream is not ours
// and the rest of it is dropped uncounted.
constexpr int32_t kMaxRequestLength = 1024 * 1024;

}  // namespace

//   main thread                    network thread
//   -----------                    --------------
//   Port / counters  <-atomic--    accept, read and drop requests, timers, writes
//   Stop             --post-->     close listener and client, then the thread ends
struct ReplayServer::Impl : std::enable_shared_from_this<ReplayServer::Impl> {
    struct Client {
        explicit Client(asio::io_context& io) : socket(io), timer(io) {}
        tcp::socket socket;
        asio::steady_timer timer;
        std::array<uint8_t, 4096> readBuffer{};
        std::vector<uint8_t> pending;  // bytes of a request not yet whole
        bool counting = true;          // false once the stream stopped looking like request frames
        std::size_t requests = 0;
        bool started = false;
        bool closed = false;
        // The moment that stands for firstTime; due times are counted from this pair, which Begin
        // sets anew for each client.
        Clock::time_point base;
        uint64_t firstTime = 0;
    };

    Impl(RecordSource source, double speed)
        : source(std::move(source)), speed(speed), acceptor(io), work(asio::make_work_guard(io)) {}

    RecordSource source;
    double speed;
    asio::io_context io;
    tcp::acceptor acceptor;
    // Keeps io.run() from returning while no operation is pending, until Stop resets it.
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    std::shared_ptr<Client> client;  // network thread only
    // The next record to send, taken from the source when the one before has gone out; network
    // thread only.
    ReplayRecord next;
    bool haveNext = false;
    // True from the arming of the timer to the end of the write, so that only one record is under
    // way.
    bool writing = false;

    std::atomic<uint16_t> port{0};
    std::atomic<std::size_t> taken{0};
    std::atomic<bool> ended{false};
    std::atomic<std::size_t> sent{0};
    std::atomic<int> connections{0};
    std::atomic<std::size_t> dropped{0};
    std::atomic<std::size_t> received{0};
    std::atomic<bool> begun{false};

    void Listen() {
        // Port 0 lets the system choose a free port, which is read back below once the socket is
        // bound.
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen();
        port = acceptor.local_endpoint().port();
        Accept();
    }

    void Accept() {
        // This local is a client and hides the member next, which is a record.
        auto next = std::make_shared<Client>(io);
        acceptor.async_accept(next->socket, [self = shared_from_this(), next](const asio::error_code& error) {
            if (error) return;  // the listener was closed
            self->Replace(next);
            self->Accept();
        });
    }

    void Replace(const std::shared_ptr<Client>& next) {
        if (client) Close(*client);
        client = next;
        // The replaced client's handlers see that they are no longer current and leave this flag
        // alone, so it must be cleared here or the new client would never be sent anything.
        writing = false;
        ++connections;
        asio::error_code ignored;
        // Without this the system may hold small frames back to join them, which would blur the
        // recorded distances.
        client->socket.set_option(tcp::no_delay(true), ignored);
        Read(client);
    }

    // May be called repeatedly. Pending handlers still run afterwards, so each of them tests
    // closed before going on; errors are ignored because the peer may already be gone.
    void Close(Client& c) {
        if (c.closed) return;
        c.closed = true;
        c.timer.cancel();
        asio::error_code ignored;
        c.socket.shutdown(tcp::socket::shutdown_both, ignored);
        c.socket.close(ignored);
    }

    void Read(const std::shared_ptr<Client>& c) {
        c->socket.async_read_some(asio::buffer(c->readBuffer),
                                  [self = shared_from_this(), c](const asio::error_code& error, std::size_t n) {
                                      if (c->closed) return;
                                      if (error) {
                                          // The client closed its side or the link broke: stop sending to it.
                                          self->Close(*c);
                                          return;
                                      }
                                      self->Drop(*c, std::span<const uint8_t>(c->readBuffer.data(), n));
                                      // A stream that failed the frame test can never complete a
                                      // request, so it starts the sending as well.
                                      if (!c->started && (c->requests > 0 || !c->counting)) self->Begin(c);
                                      // Counted once the bytes are handled, so a reader of the count sees their effect.
                                      self->received += n;
                                      self->Read(c);
                                  });
    }

    // Cuts the request stream into whole frames (length, then that many bytes) and forgets them.
    void Drop(Client& c, std::span<const uint8_t> bytes) {
        if (!c.counting) return;
        c.pending.insert(c.pending.end(), bytes.begin(), bytes.end());
        std::size_t offset = 0;
        // The length does not count its own 4 bytes. With 20 bytes pending and two lengths of 8,
        // the first frame takes 12 bytes; only 8 of the second frame's 12 are there, so they stay
        // for the next read.
        while (c.pending.size() - offset >= 4) {
            const int32_t length = BigEndian::ReadInt32(c.pending.data() + offset);
            // This also rules out negative lengths, which the casts to size_t below would turn
            // into huge ones.
            if (length < 4 || length > kMaxRequestLength) {
                c.counting = false;
                c.pending.clear();
                return;
            }
            if (c.pending.size() - offset < 4 + static_cast<std::size_t>(length)) break;
            offset += 4 + static_cast<std::size_t>(length);
            ++c.requests;
            ++dropped;
        }
        c.pending.erase(c.pending.begin(), c.pending.begin() + static_cast<std::ptrdiff_t>(offset));
    }

    void Begin(const std::shared_ptr<Client>& c) {
        c->started = true;
        begun = true;
        c->base = Clock::now();
        // Time starts at the record in hand, not at the start of the recording: a client that
        // reconnects at the 60 s record gets it at once, and the 61 s record one second later at
        // speed 1.
        if (TakeNext()) c->firstTime = next.timeMicros;
        ScheduleNext(c);
    }

    // Whether a record waits to be sent, asking the source for one when none does.
    bool TakeNext() {
        // While a record is in hand the source must not be asked, as it would overwrite a frame
        // that is unsent or being written.
        if (haveNext) return true;
        if (ended) return false;
        if (!source(next)) {
            ended = true;
            return false;
        }
        haveNext = true;
        ++taken;
        return true;
    }

    void ScheduleNext(const std::shared_ptr<Client>& c) {
        if (c->closed || writing || !TakeNext()) return;
        // At speed 2, a record 3,000,000 microseconds after the first is due 1.5 s after base.
        // Counting from base rather than from the previous send keeps delays from adding up; a due
        // time already past fires at once. The subtraction is unsigned, so record times must not
        // decrease.
        const double micros = static_cast<double>(next.timeMicros - c->firstTime) / speed;
        const auto due =
            c->base + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::micro>(micros));
        writing = true;
        c->timer.expires_at(due);
        c->timer.async_wait([self = shared_from_this(), c](const asio::error_code& error) {
            if (error || c->closed) {
                if (self->client == c) self->writing = false;
                return;
            }
            self->Write(c);
        });
    }

    void Write(const std::shared_ptr<Client>& c) {
        // The buffer only refers to next.frame, which must stay unchanged until the handler runs.
        asio::async_write(c->socket, asio::buffer(next.frame),
                          [self = shared_from_this(), c](const asio::error_code& error, std::size_t) {
                              if (self->client == c) self->writing = false;
                              // Here haveNext stays true, so a frame cut off midway is sent again
                              // from its first byte to the next client.
                              if (error || c->closed) {
                                  self->Close(*c);
                                  return;
                              }
                              self->haveNext = false;
                              ++self->sent;
                              self->ScheduleNext(c);
                          });
    }

    // Runs on the network thread. Closing the sockets ends the pending operations, whose handlers
    // hold the Impl alive, and lets run() return.
    void Shutdown() {
        asio::error_code ignored;
        acceptor.close(ignored);
        if (client) Close(*client);
        client.reset();
    }
};

ReplayServer::ReplayServer(std::vector<ReplayRecord> records, Options options)
    : ReplayServer(
          [records = std::move(records), cursor = std::size_t{0}](ReplayRecord& out) mutable {
              // Each record is moved out as it is taken, so the list can be played only once.
              if (cursor == records.size()) return false;
              out = std::move(records[cursor++]);
              return true;
          },
          options) {}

ReplayServer::ReplayServer(RecordSource source, Options options) {
    // Written as a negation so that NaN fails too; infinity is caught by the second test.
    if (!(options.speed > 0) || !std::isfinite(options.speed)) {
        throw std::invalid_argument("the replay speed must be a positive number, not " + std::to_string(options.speed));
    }
    impl_ = std::make_shared<Impl>(std::move(source), options.speed);
    // Listening before the thread starts makes Port() valid on return, lets a bind error reach the
    // caller, and keeps two threads from touching the acceptor.
    impl_->Listen();
    impl_->thread = std::thread([impl = impl_] { impl->io.run(); });
}

ReplayServer::~ReplayServer() { Stop(); }

void ReplayServer::Stop() {
    // After the first Stop the thread is no longer joinable, so the destructor's call does
    // nothing.
    if (!impl_ || !impl_->thread.joinable()) return;
    asio::post(impl_->io, [impl = impl_] { impl->Shutdown(); });
    impl_->work.reset();
    impl_->thread.join();
}

uint16_t ReplayServer::Port() const { return impl_->port; }
std::size_t ReplayServer::FrameCount() const { return impl_->taken; }
bool ReplayServer::SourceEnded() const { return impl_->ended; }
// The source is asked again only after a frame has gone out, so ended comes after the last send.
// An empty recording counts as sent once a client has begun.
bool ReplayServer::AllSent() const { return impl_->ended && impl_->sent == impl_->taken; }
std::size_t ReplayServer::SentCount() const { return impl_->sent; }
int ReplayServer::ConnectionCount() const { return impl_->connections; }
bool ReplayServer::HasBegun() const { return impl_->begun; }
std::size_t ReplayServer::DroppedRequestCount() const { return impl_->dropped; }
std::size_t ReplayServer::ReceivedByteCount() const { return impl_->received; }

}  // namespace Kestrane::Network
