/*
 * Ties the --record option to a MatchRecorder: open before the module boots, attach to its scene,
 * then finish with the run's exit status.
 */
#include "Recording.hpp"

#include <iostream>

namespace yut::app {

void AddRecordOption(CLI::App& command, std::string& path) {
    command
        .add_option("--record", path,
                    "Record every frame the module receives to this replay file (replaced if it exists; watch it with "
                    "`yut replay FILE`). Exit status 1 when the file could not be written to the end")
        ->type_name("FILE");
}

Recording OpenRecording(const std::string& command, const std::string& path, const std::string& language) {
    Recording recording;
    recording.command = command;
    // Not asking for a recording leaves ok true with no recorder, while a failed open leaves ok
    // false; callers must test ok, not the recorder.
    if (path.empty()) return recording;
    std::string error;
    recording.recorder = MatchRecorder::Open(path, {{"recorder", command}, {"language", language}}, error);
    if (!recording.recorder) {
        std::cerr << command << ": " << error << "\n";
        recording.ok = false;
    }
    return recording;
}

void Recording::Attach(engine::Scene& scene) const {
    if (recorder) recorder->Attach(scene);
}

int Recording::Finish(int exitStatus) {
    if (!recorder) return exitStatus;
    // Closed before the error is read, so a failure while closing counts too.
    recorder->Close();
    const auto error = recorder->Error();
    if (!error.empty()) {
        std::cerr << command << ": the recording " << recorder->Path() << " is incomplete (" << recorder->FrameCount()
                  << " frames written): " << error << "\n";
        // An earlier failure keeps its own status: 0 becomes 1, but 130 stays 130.
        return exitStatus == 0 ? 1 : exitStatus;
    }
    std::cerr << command << ": recorded " << recorder->FrameCount() << " frames to " << recorder->Path() << "\n";
    return exitStatus;
}

}  // namespace yut::app
