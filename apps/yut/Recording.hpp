#pragma once
// `--record FILE` of the commands that run the module against a game server (`yut play`,
// `yut client`): every frame the module receives goes to a replay file that `yut replay` plays.
//
//   std::string record;
//   AddRecordOption(*cmd, record);
//   ...
//   auto recording = OpenRecording("yut play", record, "en");  // before the module boots
//   if (!recording.ok) return 2;
//   ModuleHost module{{[&](engine::Scene& scene) { recording.Attach(scene); ... }}};
//   ...
//   status = recording.Finish(status);   // reports, and 1 when the file is incomplete
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "report/MatchRecorder.hpp"

namespace engine {
class Scene;
}

namespace yut::app {

void AddRecordOption(CLI::App& command, std::string& path);

struct Recording {
    std::string command;
    std::unique_ptr<MatchRecorder> recorder;  // none when no recording was asked for
    bool ok = true;                           // false when the file could not be created

    void Attach(engine::Scene& scene) const;
    // Closes the file and says on standard error what was recorded. A recording that stopped early
    // turns a successful exit status into 1.
    int Finish(int exitStatus);
};

// Creates the file when `path` is not empty; on failure prints why and returns ok == false.
Recording OpenRecording(const std::string& command, const std::string& path, const std::string& language);

}  // namespace yut::app
