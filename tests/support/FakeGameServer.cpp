/*
 * Runs a loopback TCP listener whose sockets are worked by a single network thread, while the test
 * steers it from its own. Calls that touch a socket are posted to that thread, and results come
 * back through fields guarded by a mutex. Received bytes collect in the client's pending buffer
 * until CutFrames can take whole request frames from them. Outgoing bytes queue per client so that
 * only one write is in progress. The constructor starts the thread, and the destructor closes
 * everything and joins it.
 */
#include "support/FakeGameServer.hpp"

#include <asio.hpp>

#include <array>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace support {

namespace {
// Writes the high byte first, as ReadInt32 expects it.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    auto u = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// Each byte is widened to unsigned before the shift, because a byte of 0x80 or more would not fit
// a signed int when shifted by 24. The bytes 00 00 27 1C give 10012.
int32_t ReadInt32(const uint8_t* p) {
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) |
                                uint32_t{p[3]});
}
}  // namespace

// Handlers capture a shared pointer to this object, so it outlives each operation still queued on
// io.
struct FakeGameServer::Impl : std::enable_shared_from_this<Impl> {
    struct Client {
        explicit Client(asio::io_context& io) : socket(io) {}
        asio::ip::tcp::socket socket;
        int number = 0;
        std::array<uint8_t, 4096> readBuffer{};
        std::vector<uint8_t> pending;  // received bytes not yet cut into frames
        // The front entry is the buffer of the write in progress and must stay put until that
        // write completes; appending to a deque does not move it.
        std::deque<std::vector<uint8_t>> writes;
    };

    asio::io_context io;
    // Keeps io.run() from returning when no operation is pending, for instance while the listener
    // is closed.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    asio::ip::tcp::acceptor acceptor{io};
    std::thread thread;
    // Set before the thread starts and not changed afterwards, so it is read without the lock.
    uint16_t port = 0;

    mutable std::mutex mutex;
    std::vector<ReceivedFrame> frames;
    std::size_t pendingBytes = 0;
    std::size_t sentBytes = 0;
    int connections = 0;
    bool hasClient = false;
    bool refusing = false;

    std::shared_ptr<Client> client;  // network thread only

    // Port 0 lets the system pick a free port. The number is kept so that SetListening can open
    // the same one again.
    void Start() {
        Listen(0);
        port = acceptor.local_endpoint().port();
        thread = std::thread([self = shared_from_this()] { self->io.run(); });
    }

    void Listen(uint16_t onPort) {
        asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), onPort);
        acceptor.open(endpoint.protocol());
        // Lets the bind succeed when the port is reopened while old connections on it are still
        // winding down.
        acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen();
        Accept();
    }

    // Closing happens on the network thread, which makes the pending accept and read complete with
    // an error. Once the work guard is gone, io.run() returns after those handlers have run, and
    // the join can finish.
    void Stop() {
        asio::post(io, [self = shared_from_this()] {
            asio::error_code ignored;
            self->acceptor.close(ignored);
            self->CloseClient();
        });
        work.reset();
        thread.join();
    }

    // Keeps one accept pending by calling itself from the handler. The handler holds the new
    // client because its socket must live until the accept completes. After the acceptor closes,
    // the chain ends, and Listen has to start a new one.
    void Accept() {
        auto next = std::make_shared<Client>(io);
        acceptor.async_accept(next->socket, [self = shared_from_this(), next](const asio::error_code& ec) {
            if (ec) return;  // the acceptor was closed
            bool refuse;
            {
                std::lock_guard lock(self->mutex);
                refuse = self->refusing;
                // A refused connection gets no number and does not raise the count.
                if (!refuse) {
                    next->number = ++self->connections;
                    self->hasClient = true;
                }
            }
            if (refuse) {
                asio::error_code ignored;
                next->socket.close(ignored);
            } else {
                self->CloseClient();
                next->socket.set_option(asio::ip::tcp::no_delay(true));
                self->client = next;
                self->Read(next);
            }
            self->Accept();
        });
    }

    void Read(const std::shared_ptr<Client>& c) {
        c->socket.async_read_some(asio::buffer(c->readBuffer),
                                  [self = shared_from_this(), c](const asio::error_code& ec, std::size_t n) {
                                      if (ec) {
                                          // When a new connection replaces this one, the old read
                                          // fails only after client already points to the new one.
                                          // Without the comparison that late failure would close
                                          // the new connection.
                                          if (self->client == c) self->CloseClient();
                                          return;
                                      }
                                      c->pending.insert(c->pending.end(), c->readBuffer.begin(),
                                                        c->readBuffer.begin() + static_cast<std::ptrdiff_t>(n));
                                      self->CutFrames(*c);
                                      self->Read(c);
                                  });
    }

    // A request is a 4-byte length, a 4-byte code and the body, and the length counts code and
    // body. With length 6 the frame takes 10 bytes and the body is the last 2. An incomplete frame
    // stays in pending until more bytes arrive.
    void CutFrames(Client& c) {
        std::size_t offset = 0;
        std::vector<ReceivedFrame> cut;
        while (c.pending.size() - offset >= 8) {
            int32_t length = ReadInt32(c.pending.data() + offset);
            if (length < 4) {  // not a request frame: keep the bytes visible to the test, stop cutting
                break;
            }
            std::size_t total = 4 + static_cast<std::size_t>(length);
            if (c.pending.size() - offset < total) break;
            ReceivedFrame frame;
            frame.code = ReadInt32(c.pending.data() + offset + 4);
            frame.body.assign(c.pending.begin() + static_cast<std::ptrdiff_t>(offset + 8),
                              c.pending.begin() + static_cast<std::ptrdiff_t>(offset + total));
            frame.connection = c.number;
            cut.push_back(std::move(frame));
            offset += total;
        }
        c.pending.erase(c.pending.begin(), c.pending.begin() + static_cast<std::ptrdiff_t>(offset));
        // Frames and the pending count are published under one lock, so a test never sees a frame
        // recorded while its bytes still count as pending.
        std::lock_guard lock(mutex);
        for (auto& f : cut) frames.push_back(std::move(f));
        pendingBytes = c.pending.size();
    }

    void Write(std::vector<uint8_t> bytes) {
        if (!client) return;
        client->writes.push_back(std::move(bytes));
        // A size of 1 means that no write was in progress. Otherwise the handler in WriteNext
        // reaches the new entry in turn, which keeps the bytes in order.
        if (client->writes.size() == 1) WriteNext(client);
    }

    void WriteNext(const std::shared_ptr<Client>& c) {
        asio::async_write(c->socket, asio::buffer(c->writes.front()),
                          [self = shared_from_this(), c](const asio::error_code& ec, std::size_t) {
                              if (ec) return;
                              c->writes.pop_front();
                              if (!c->writes.empty()) self->WriteNext(c);
                          });
    }

    void CloseClient(bool abort = false) {
        if (!client) return;
        asio::error_code ignored;
        if (abort) {
            // Lingering for zero seconds makes close discard unsent data and send a reset, where
            // the other branch ends the connection in an orderly way.
            client->socket.set_option(asio::socket_base::linger(true, 0), ignored);
        } else {
            client->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        }
        client->socket.close(ignored);
        client.reset();
        std::lock_guard lock(mutex);
        hasClient = false;
        pendingBytes = 0;
    }
};

// Start is called here and not in Impl's constructor because shared_from_this works only once a
// shared pointer owns the object.
FakeGameServer::FakeGameServer() : impl_(std::make_shared<Impl>()) { impl_->Start(); }

FakeGameServer::~FakeGameServer() { impl_->Stop(); }

uint16_t FakeGameServer::Port() const { return impl_->port; }

int FakeGameServer::ConnectionCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connections;
}

bool FakeGameServer::HasClient() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->hasClient;
}

std::vector<ReceivedFrame> FakeGameServer::Frames() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->frames;
}

// Filters a copy of the frames, so the lock is held only while copying.
std::vector<ReceivedFrame> FakeGameServer::FramesWithCode(int32_t code) const {
    std::vector<ReceivedFrame> result;
    for (auto& f : Frames())
        if (f.code == code) result.push_back(f);
    return result;
}

std::size_t FakeGameServer::FrameCount(int32_t code) const { return FramesWithCode(code).size(); }

std::size_t FakeGameServer::PendingBytes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->pendingBytes;
}

std::size_t FakeGameServer::SentByteCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->sentBytes;
}

void FakeGameServer::Send(std::vector<uint8_t> bytes) {
    {
        std::lock_guard lock(impl_->mutex);
        // Counted on the calling thread before the write is posted, so the total is right as soon
        // as Send returns, even if there is no client to write to.
        impl_->sentBytes += bytes.size();
    }
    asio::post(impl_->io, [impl = impl_, bytes = std::move(bytes)]() mutable { impl->Write(std::move(bytes)); });
}

void FakeGameServer::SendFrame(int32_t code, int32_t count, std::span<const uint8_t> body) {
    Send(ResponseFrame(code, count, body));
}

// Returns before the connection is closed; a test has to wait for the effect.
void FakeGameServer::Drop() {
    asio::post(impl_->io, [impl = impl_] { impl->CloseClient(); });
}

void FakeGameServer::SetListening(bool listening) {
    std::promise<void> done;
    // Capturing done by reference is valid only because this call waits for the task below. Called
    // on the network thread, it would wait for itself forever.
    asio::post(impl_->io, [impl = impl_, listening, &done] {
        if (listening && !impl->acceptor.is_open()) impl->Listen(impl->port);
        if (!listening && impl->acceptor.is_open()) {
            asio::error_code ignored;
            impl->acceptor.close(ignored);
        }
        done.set_value();
    });
    done.get_future().wait();  // the listener's state is settled when this returns
}

void FakeGameServer::Reset() {
    asio::post(impl_->io, [impl = impl_] { impl->CloseClient(true); });
}

// Looked up when a connection arrives, so a client already connected stays.
void FakeGameServer::SetRefusing(bool refusing) {
    std::lock_guard lock(impl_->mutex);
    impl_->refusing = refusing;
}

// Writes the length as given, without comparing it to any body.
std::vector<uint8_t> FakeGameServer::ResponseHeaderBytes(int32_t length, int32_t code, int32_t count) {
    std::vector<uint8_t> header;
    PutInt32(header, length);
    PutInt32(header, code);
    PutInt32(header, count);
    return header;
}

std::vector<uint8_t> FakeGameServer::ResponseFrame(int32_t code, int32_t count, std::span<const uint8_t> body) {
    // The length leaves out its own 4 bytes: a body of 3 bytes gives length 11 and a frame of 15
    // bytes.
    auto frame = ResponseHeaderBytes(static_cast<int32_t>(8 + body.size()), code, count);
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

std::vector<uint8_t> FakeGameServer::ResponseFrame(int32_t code, int32_t count, const std::string& body) {
    return ResponseFrame(code, count, std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

}  // namespace support
