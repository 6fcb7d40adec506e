#include "support/ScriptedClient.hpp"

#include "wire/RequestFrame.hpp"

#include <asio.hpp>

#include <stdexcept>

namespace support {

struct ScriptedClient::Impl {
    asio::io_context io;
    asio::ip::tcp::socket socket{io};
    std::thread reader;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Response> queue;
    std::vector<Response> received;
    bool closed = false;

    void Read() {
        for (;;) {
            uint8_t header[12];
            asio::error_code error;
            asio::read(socket, asio::buffer(header), error);
            if (error) break;
            auto word = [&](int at) {
                // Each byte is widened before its shift so that a high first byte cannot overflow
                // a signed int; bytes 00 00 01 02 give 258.
                return static_cast<int32_t>((uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
                                            (uint32_t{header[at + 2]} << 8) | header[at + 3]);
            };
            const int32_t length = word(0);
            // The length counts the code and the count but not itself, so 8 means an empty body
            // and 20 means 12 body bytes. A smaller value would turn negative below and become a
            // huge size.
            if (length < 8) break;
            Response response;
            response.code = word(4);
            response.count = word(8);
            response.body.resize(static_cast<std::size_t>(length - 8));
            if (!response.body.empty()) {
                asio::read(socket, asio::buffer(response.body), error);
                if (error) break;
            }
            // Locked only after the blocking reads, so a slow peer never holds up a waiting test.
            std::lock_guard lock(mutex);
            // The copy must come before the move, or the history would keep an emptied body.
            received.push_back(response);
            queue.push_back(std::move(response));
            changed.notify_all();
        }
        // Each way out of the loop ends here, so the flag also rises after a local Close or a bad
        // length.
        std::lock_guard lock(mutex);
        closed = true;
        changed.notify_all();
    }
};

ScriptedClient::ScriptedClient(uint16_t port, const std::string& host) : impl_(std::make_unique<Impl>()) {
    asio::error_code error;
    impl_->socket.connect({asio::ip::make_address(host), port}, error);
    if (error)
        throw std::runtime_error("cannot connect to " + host + ":" + std::to_string(port) + ": " + error.message());
    impl_->socket.set_option(asio::ip::tcp::no_delay(true), error);
    impl_->reader = std::thread([impl = impl_.get()] { impl->Read(); });
}

ScriptedClient::~ScriptedClient() {
    Close();
    if (impl_->reader.joinable()) impl_->reader.join();
}

void ScriptedClient::Send(int32_t code, std::span<const uint8_t> body) {
    SendRaw(Kestrane::Network::BuildRequestFrame(code, body));
}

void ScriptedClient::SendText(int32_t code, std::string_view text) { Send(code, Kestrane::Network::TextBody(text)); }

void ScriptedClient::SendLines(int32_t code, const std::vector<std::string>& lines) {
    Send(code, Kestrane::Network::JoinLines(lines));
}

void ScriptedClient::SendRaw(std::span<const uint8_t> bytes) {
    asio::error_code error;
    asio::write(impl_->socket, asio::buffer(bytes.data(), bytes.size()), error);  // A closed link just loses it.
}

std::optional<ScriptedClient::Response> ScriptedClient::Next(Milliseconds wait) {
    std::unique_lock lock(impl_->mutex);
    // The close also ends the wait, yet the queue is tested first afterwards, so responses that
    // came before the close are still handed out.
    impl_->changed.wait_for(lock, wait, [&] { return !impl_->queue.empty() || impl_->closed; });
    if (impl_->queue.empty()) return std::nullopt;
    Response response = std::move(impl_->queue.front());
    impl_->queue.pop_front();
    return response;
}

std::optional<ScriptedClient::Response> ScriptedClient::WaitFor(int32_t code, Milliseconds wait) {
    return WaitUntil([code](const Response& r) { return r.code == code; }, wait);
}

std::optional<ScriptedClient::Response> ScriptedClient::WaitUntil(const std::function<bool(const Response&)>& match,
                                                                  Milliseconds wait) {
    // One deadline covers all the skipped responses: with a wait of 100 ms, a mismatch after 30 ms
    // leaves 70 ms for the next. A wait of zero returns none without looking at the queue.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= Milliseconds::zero()) return std::nullopt;
        auto response = Next(left);
        if (!response) return std::nullopt;
        if (match(*response)) return response;
    }
}

bool ScriptedClient::WaitClosed(Milliseconds wait) {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, wait, [&] { return impl_->closed; });
}

bool ScriptedClient::Idle() {
    std::lock_guard lock(impl_->mutex);
    return impl_->queue.empty() && !impl_->closed;
}

void ScriptedClient::Close() {
    asio::error_code ignored;
    // Shutting down makes the reader's blocked read return, so the join can finish; the socket is
    // closed only once no other thread uses it.
    impl_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    if (impl_->reader.joinable()) impl_->reader.join();
    impl_->socket.close(ignored);
}

std::vector<ScriptedClient::Response> ScriptedClient::Received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

}  // namespace support
