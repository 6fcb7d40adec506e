#pragma once
// A recorded match served again: a loopback server on 127.0.0.1 that the module's socket client
// connects to like a game server. It sends the recorded response frames, byte for byte, at their
// recorded distances (divided by the speed), and reads and drops every request the module sends.
// The client's framing, dispatch and observers thus run exactly as they did live; no game server
// takes part.
//
//   ReplayServer replay(std::move(file.records), {.speed = 2.0});
//   ReplayServer streamed([&reader](ReplayRecord& r) { return reader.Next(r); }, {});  // read as played
//   session text: "<any token>\n127.0.0.1\n...\n" + std::to_string(replay.Port())
//   while (!replay.AllSent()) ...
//
// The first frame goes out once the client has sent its first whole request (its session link,
// which registers the wait for the login the recording answers with), so that answers never
// overtake what they answer. A client that connects again (after a lost link) gets the frames not
// yet sent, again from its first request on. Its own thread runs the sockets and timers, and asks
// the record source for each record only when the one before has gone out; every method is safe to
// call from any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "wire/ReplayFormat.hpp"

namespace Kestrane::Network {

class ReplayServer {
public:
    struct Options {
        double speed = 1.0;  // recorded time is divided by this; > 0
    };

    // Fills in the next record and says true, or says false at the end of the recording; called
    // on the server's thread only.
    using RecordSource = std::function<bool(ReplayRecord&)>;

    // Listens on a free loopback port at once; throws std::system_error when it cannot, and
    // std::invalid_argument for a speed that is not a positive number.
    ReplayServer(RecordSource source, Options options);
    ReplayServer(std::vector<ReplayRecord> records, Options options);
    ~ReplayServer();
    ReplayServer(const ReplayServer&) = delete;
    ReplayServer& operator=(const ReplayServer&) = delete;

    uint16_t Port() const;
    // Closes the listener and any client; no frame is sent afterwards.
    void Stop();

    // Frames taken from the source so far (all of them once it has ended).
    std::size_t FrameCount() const;
    // Frames the client has been sent in whole.
    std::size_t SentCount() const;
    // Whether the source has ended and every frame it gave has gone out.
    bool AllSent() const;
    bool SourceEnded() const;
    int ConnectionCount() const;
    // Whether a client has sent its first whole request, so the frames have begun to go out.
    bool HasBegun() const;
    // Whole requests read from clients and dropped, and every byte read from them.
    std::size_t DroppedRequestCount() const;
    std::size_t ReceivedByteCount() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace Kestrane::Network
