/*
 * Copies the response frames a socket receives into a replay file, each with its time since the
 * recording was opened. Open creates the file and the shared State, Attach puts a tap on a socket,
 * and the tap hands each frame to State::Record until Close or a failed write ends the recording.
 * The mutex in State guards the writer and the error text, so frames, queries and Close may come
 * from different threads.
 */
#include "report/MatchRecorder.hpp"

#include <chrono>
#include <mutex>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "network/SocketManager.hpp"
#include "network/TrafficLog.hpp"
#include "wire/BigEndian.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/ReplayWriter.hpp"

namespace yut {

using Kestrane::Network::ResponseHeader;

// Shared with the taps of the sockets it is attached to, which may outlive the recorder.
struct MatchRecorder::State {
    std::mutex mutex;
    Kestrane::Network::ReplayWriter writer;
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    std::string error;

    void Record(const ResponseHeader& header, std::span<const uint8_t> body) {
        // Taken first, so that building the frame and waiting for the lock do not shift the
        // recorded time.
        const auto elapsed = std::chrono::steady_clock::now() - origin;
        // Declared outside the if because body may view it until the frame is built.
        std::vector<uint8_t> redacted;
        if (Kestrane::Network::IsSecretResponse(header.dataCode)) {
            // An empty record of the same kind takes the token's place, so the frame stays in the
            // sequence without the secret.
            redacted = Kestrane::Network::ByteConverter::ToByteArray(Kestrane::Network::StringResponseData{});
            body = redacted;
        }
        std::vector<uint8_t> frame(ResponseHeader::Size + body.size());
        // Computed from body, not header.dataSize, since redaction may change the size. A 20-byte
        // body gives a 32-byte frame with length 28, as the length covers code and count but not
        // itself.
        Kestrane::Network::BigEndian::WriteInt32(frame.data(), static_cast<int32_t>(body.size() + 8));
        Kestrane::Network::BigEndian::WriteInt32(frame.data() + 4, header.dataCode);
        Kestrane::Network::BigEndian::WriteInt32(frame.data() + 8, header.dataCount);
        std::copy(body.begin(), body.end(), frame.begin() + ResponseHeader::Size);

        std::lock_guard lock(mutex);
        // Frames arriving after Close or a failed write are dropped here, so a failure is logged
        // only once.
        if (!writer.IsOpen()) return;
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
        if (!writer.Write(static_cast<uint64_t>(micros), frame)) {
            error = writer.Error();
            writer.Close();
            engine::Log::Error("The match recording stopped: {}", error);
        }
    }
};

std::unique_ptr<MatchRecorder> MatchRecorder::Open(const std::string& path,
                                                   const Kestrane::Network::ReplayMetadata& metadata,
                                                   std::string& error) {
    auto state = std::make_shared<State>();
    if (!state->writer.Open(path, metadata, error)) return nullptr;
    return std::unique_ptr<MatchRecorder>(new MatchRecorder(std::move(state), path));
}

MatchRecorder::MatchRecorder(std::shared_ptr<State> state, std::string path)
    : state_(std::move(state)), path_(std::move(path)) {}

// A socket that outlives the recorder records nothing more: the file is complete when this returns.
MatchRecorder::~MatchRecorder() { Close(); }

void MatchRecorder::Close() {
    // Waits for a frame that is just being written, so it is not cut off.
    std::lock_guard lock(state_->mutex);
    state_->writer.Close();
}

void MatchRecorder::Attach(engine::Scene& scene) {
    // Covers only the objects in the scene now; a socket added later needs its own Attach.
    for (auto* object : scene.objects()) {
        if (auto* socket = object->GetComponent<Kestrane::Network::SocketManager>()) Attach(*socket);
    }
}

void MatchRecorder::Attach(Kestrane::Network::SocketManager& socket) {
    socket.SetFrameTap([state = state_](const ResponseHeader& header, std::span<const uint8_t> body) {
        // Keeps an exception, such as failed memory allocation, out of the socket's own code; the
        // recording stays open for later frames.
        try {
            state->Record(header, body);
        } catch (const std::exception& e) {
            engine::Log::Error("A frame could not be recorded: {}", e.what());
        }
    });
}

std::size_t MatchRecorder::FrameCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->writer.RecordCount();
}

std::string MatchRecorder::Error() const {
    std::lock_guard lock(state_->mutex);
    // An error kept by Record comes first; the writer's own is used only once it is closed, for a
    // failure Record did not see.
    if (state_->error.empty() && !state_->writer.IsOpen() && !state_->writer.Error().empty())
        return state_->writer.Error();
    return state_->error;
}

}  // namespace yut
