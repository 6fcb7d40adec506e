#pragma once
// A scripted game server on 127.0.0.1 for the message client's tests. It accepts one client at a
// time (a new connection replaces the previous one), records every request frame it receives,
// sends whatever bytes a test scripts, and can drop the connection or refuse new ones. Its own
// thread runs the sockets; every method is safe to call from the test's main thread.
//
//   FakeGameServer server;
//   socket->Connect("127.0.0.1", server.PortText());
//   pump.Until([&] { return server.FrameCount(16) == 1; });
//   server.SendFrame(10012, 0, {});
//
// The frame layout is written out here independently of the client's codec, so a fault in the
// client's framing cannot hide behind the same fault in the fake.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace support {

struct ReceivedFrame {
    int32_t code = 0;
    std::vector<uint8_t> body;
    int connection = 0;  // 1 for the first accepted connection, 2 for the next, ...

    std::string BodyText() const { return {body.begin(), body.end()}; }
};

class FakeGameServer {
public:
    FakeGameServer();
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    uint16_t Port() const;
    std::string PortText() const { return std::to_string(Port()); }

    // Connections accepted so far, and whether one is open now (as the server sees it).
    int ConnectionCount() const;
    bool HasClient() const;

    std::vector<ReceivedFrame> Frames() const;
    std::vector<ReceivedFrame> FramesWithCode(int32_t code) const;
    std::size_t FrameCount(int32_t code) const;
    // Bytes received that did not (yet) form a whole request frame.
    std::size_t PendingBytes() const;

    // Sends raw bytes to the current client in one write (nothing happens without a client).
    void Send(std::vector<uint8_t> bytes);
    // Bytes handed to Send and SendFrame so far (counted when called).
    std::size_t SentByteCount() const;
    void SendFrame(int32_t code, int32_t count, std::span<const uint8_t> body);

    // Closes the current client connection; the listener stays open.
    void Drop();
    // Aborts the current client connection (the client sees a reset, not an orderly close).
    void Reset();
    // While refusing, new connections are accepted and closed at once.
    void SetRefusing(bool refusing);
    // Closes the listener (connects are refused) or opens it again on the same port.
    void SetListening(bool listening);

    // A response frame as the protocol lays it out: length (8 + body), code, count, body.
    static std::vector<uint8_t> ResponseFrame(int32_t code, int32_t count, std::span<const uint8_t> body);
    static std::vector<uint8_t> ResponseFrame(int32_t code, int32_t count, const std::string& body);
    // A response header alone (for hostile lengths).
    static std::vector<uint8_t> ResponseHeaderBytes(int32_t length, int32_t code, int32_t count);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace support
