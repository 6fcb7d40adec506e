#pragma once
// Records a match as the module receives it: every response frame its socket client gets, with
// the time it had it, into a replay file (docs/replay-format.md) that `yut replay` feeds to the
// module again. The recorder outlives the game scenes: attach it to each game scene as it is
// built, and the frames of every link of the match land in one file, in arrival order.
//
//   std::string error;
//   auto recorder = yut::MatchRecorder::Open("match.yutreplay", {{"recorder", "yut play"}}, error);
//   ModuleHost module{{[&](engine::Scene& scene) { recorder->Attach(scene); }}};
//
// Times are microseconds of monotonic real time since Open, taken on the network thread when a
// frame is complete. A new session token the server hands out (100416) is a secret: it is
// recorded with its text emptied, so a replay file holds no secret. A failed write is logged once
// and ends the recording (Error() says why); the match itself goes on.
#include <cstddef>
#include <memory>
#include <string>

#include "wire/ReplayFormat.hpp"

namespace engine {
class Scene;
}
namespace Kestrane::Network {
class SocketManager;
}

namespace yut {

class MatchRecorder {
public:
    // Creates (or replaces) the file and writes its header; nullptr with `error` set on failure.
    static std::unique_ptr<MatchRecorder> Open(const std::string& path,
                                               const Kestrane::Network::ReplayMetadata& metadata, std::string& error);
    ~MatchRecorder();
    MatchRecorder(const MatchRecorder&) = delete;
    MatchRecorder& operator=(const MatchRecorder&) = delete;

    // Records what the socket client of this scene (or this one) receives from now on.
    void Attach(engine::Scene& scene);
    void Attach(Kestrane::Network::SocketManager& socket);

    // Ends the recording (also done on destruction): frames that come later are not written.
    void Close();

    std::size_t FrameCount() const;
    // Why the recording stopped early or could not be closed; empty while every frame was written.
    std::string Error() const;
    const std::string& Path() const { return path_; }

private:
    struct State;
    explicit MatchRecorder(std::shared_ptr<State> state, std::string path);

    std::shared_ptr<State> state_;
    std::string path_;
};

}  // namespace yut
