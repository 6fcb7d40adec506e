#pragma once
// A protocol client for tests: one real TCP connection to a game server on loopback. Requests
// go out as whole frames from the test's thread; a reader thread cuts the server's frames and
// queues them. Every wait is bounded: a test never sleeps, it waits for a frame, a code or the
// close, and fails when the budget runs out.
//
//   support::ScriptedClient client(server.Port());
//   client.SendText(338, token);
//   auto login = client.WaitFor(10003);                       // skips nothing else silently:
//   ASSERT_TRUE(login);                                       // client.Received() keeps all
//   auto record = login->As<Kestrane::Network::QuillmoorLoginData>();
#include "wire/ByteConverter.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace support {

class ScriptedClient {
public:
    using Milliseconds = std::chrono::milliseconds;
    static constexpr Milliseconds DEFAULT_WAIT{10000};

    struct Response {
        int32_t code = 0;
        int32_t count = 0;
        std::vector<uint8_t> body;

        template <class T>
        T As() const {
            return Kestrane::Network::ByteConverter::Decode<T>(body);
        }
        template <class T>
        std::vector<T> AsList() const {
            return Kestrane::Network::ByteConverter::DecodeList<T>(body, count);
        }
    };

    // Connects at once; throws std::runtime_error when it cannot.
    explicit ScriptedClient(uint16_t port, const std::string& host = "127.0.0.1");
    ~ScriptedClient();
    ScriptedClient(const ScriptedClient&) = delete;
    ScriptedClient& operator=(const ScriptedClient&) = delete;

    void Send(int32_t code, std::span<const uint8_t> body = {});
    void SendText(int32_t code, std::string_view text);
    void SendLines(int32_t code, const std::vector<std::string>& lines);
    // Bytes exactly as given (broken or oversized frames).
    void SendRaw(std::span<const uint8_t> bytes);

    // The next response not yet taken, or none when none came within the wait (or the server
    // closed the connection and everything sent before has been taken).
    std::optional<Response> Next(Milliseconds wait = DEFAULT_WAIT);
    // Takes responses until one with this code and returns it.
    std::optional<Response> WaitFor(int32_t code, Milliseconds wait = DEFAULT_WAIT);
    // Takes responses until one satisfies the predicate and returns it.
    std::optional<Response> WaitUntil(const std::function<bool(const Response&)>& match,
                                      Milliseconds wait = DEFAULT_WAIT);
    // True once the server has closed the connection (responses may still be queued).
    bool WaitClosed(Milliseconds wait = DEFAULT_WAIT);
    // True when nothing is queued and the connection is still open (not a wait).
    bool Idle();

    // Drops the connection from this side, as a client losing its link would.
    void Close();

    // Every response received so far, in order (taken or not).
    std::vector<Response> Received() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace support
