// `yut replay FILE`: a recorded match played again, with no game server. A loopback replay
// server sends the module the recorded frames at their recorded pace (times the speed) and drops
// whatever the module sends; the module connects to it as to any game server, so what it shows is
// what it showed live: in a window when there is a display, and always as the transcript on
// standard output, one line per event, as `yut play` and `yut client` print it.
#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "Commands.hpp"
#include "ModuleLoop.hpp"
#include "Presentation.hpp"
#include "ResultScreen.hpp"
#include "SceneFilesCheck.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "game/ModuleHost.hpp"
#include "game/WatchOnly.hpp"
#include "network/SocketManager.hpp"
#include "replay/ReplayServer.hpp"
#include "report/MatchTranscript.hpp"
#include "wire/ReplayReader.hpp"

namespace yut::app {

namespace {

using Clock = std::chrono::steady_clock;

struct ReplayOptions {
    std::string file;
    double speed = 1.0;
    std::string logFile;
    bool verbose = false;
    DisplayOptions display;
};

// After the last frame has gone out the module gets this long to finish the match.
constexpr auto kEndGrace = std::chrono::seconds(2);
// A module that has asked for nothing by then is not going to.
constexpr auto kStartLimit = std::chrono::seconds(10);

int RunReplay(const ReplayOptions& options) {
    // The header is checked, and the first record read, before anything starts; every later record
    // is read when it is due, so a file of any size holds one record in memory.
    auto open = Kestrane::Network::ReplayReader::Open(options.file);
    if (!open.reader) {
        std::cerr << "yut replay: " << open.error << "\n";
        return 2;
    }
    auto& reader = *open.reader;
    Kestrane::Network::ReplayRecord first;
    const bool hasFirst = reader.Next(first);
    if (!reader.error().empty()) {
        std::cerr << "yut replay: " << reader.error() << "\n";
        return 2;
    }
    if (!hasFirst) {
        if (!reader.warning().empty()) std::cerr << "yut replay: warning: " << reader.warning() << "\n";
        std::cerr << "yut replay: " << options.file << " holds no frames: nothing to replay\n";
        return 1;
    }
    // Without its scenes the module would wait for ever for a match it cannot show.
    if (const auto fault = SceneFilesFault()) {
        std::cerr << "yut replay: " << *fault << "\n";
        return 2;
    }
    // Damage found while playing stops the replay; the source runs on the replay server's thread.
    std::atomic<bool> damaged{false};
    Kestrane::Network::ReplayServer::RecordSource source = [&reader, &damaged, first = std::move(first),
                                                            firstGiven =
                                                                false](Kestrane::Network::ReplayRecord& out) mutable {
        if (!firstGiven) {
            firstGiven = true;
            out = std::move(first);
            return true;
        }
        if (reader.Next(out)) return true;
        if (!reader.error().empty()) damaged = true;
        return false;
    };
    if (!options.logFile.empty() && !engine::Log::AddFileSink(options.logFile)) {
        std::cerr << "yut replay: cannot write the log file " << options.logFile << "\n";
        return 2;
    }
    if (!options.verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);

    std::optional<Kestrane::Network::ReplayServer> replay;
    try {
        replay.emplace(std::move(source), Kestrane::Network::ReplayServer::Options{options.speed});
    } catch (const std::exception& e) {
        std::cerr << "yut replay: the replay server did not start: " << e.what() << "\n";
        return 1;
    }
    // The replay server takes any token and sends what was recorded.
    const std::string sessionText =
        "replay\n127.0.0.1\nTrue\nTrue\n" + reader.Meta("language", "en") + "\n" + std::to_string(replay->Port());

    bool personWatches = false;
    engine::Ref<MatchTranscript> transcriptRef;
    ModuleHost module{ModuleHost::Options{[&](engine::Scene& scene) {
        // The recorded seat's turns are shown, not offered to the viewer.
        MakeWatchOnly(scene);
        if (!options.verbose) {
            for (auto* object : scene.objects()) {
                if (auto* socket = object->GetComponent<Kestrane::Network::SocketManager>()) socket->isDebug = false;
            }
        }
        auto* transcript = scene.CreateObject("MatchTranscript").AddComponent<MatchTranscript>();
        transcript->output = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
        // A person at the window closes the replay from the result screen, as in a live match.
        transcript->closeOnGameEnd = !personWatches || !HasResultScreen(scene);
        transcriptRef = transcript;
    }}};
    Presentation screen(module.runtime(), options.display, "yut replay");
    personWatches = screen.windowed() && options.display.screenshot.empty();
    module.Boot();
    module.SendSessionEvent(sessionText);

    const auto started = Clock::now();
    std::optional<Clock::time_point> allSentAt;
    std::string stopReason;
    LoopOptions loop;
    loop.beforeFrame = [&] { screen.BeforeFrame(); };
    loop.afterFrame = [&] { screen.AfterFrame(); };
    loop.closeRequested = [&] { return screen.closeRequested(); };
    loop.keepRunning = [&] {
        if (damaged) {
            stopReason = "damaged";
            return false;
        }
        const auto now = Clock::now();
        // The match is over: the result screen waits for the person's confirm.
        if (transcriptRef && transcriptRef->GameEnded()) return true;
        if (replay->AllSent()) {
            if (!allSentAt) allSentAt = now;
            if (now - *allSentAt < kEndGrace) return true;
            stopReason = "the recording ends before the match does";
            return false;
        }
        if (!replay->HasBegun() && now - started > kStartLimit) {
            stopReason = replay->ConnectionCount() == 0 ? "the module did not connect to the replay server"
                                                        : "the module sent no request, so the replay never started";
            return false;
        }
        return true;
    };
    const auto result = RunModuleLoop(module, loop);
    const bool screenshotMissing = screen.ScreenshotMissing();
    const auto sent = replay->SentCount();
    const auto total = replay->FrameCount();
    const auto dropped = replay->DroppedRequestCount();
    replay->Stop();
    // The server's thread has ended: the reader is this thread's again.
    if (!reader.warning().empty()) std::cerr << "yut replay: warning: " << reader.warning() << "\n";

    std::cerr << fmt::format(
        "yut replay: {} of {} frames{} replayed in {:.1f} s at speed {}; {} requests of the module dropped\n", sent,
        total, replay->SourceEnded() ? "" : " read so far", result.seconds, options.speed, dropped);
    switch (result.end) {
        case LoopEnd::Finished: return screenshotMissing ? 1 : 0;
        case LoopEnd::Signalled: std::cerr << "yut replay: interrupted\n"; return result.ExitStatus();
        case LoopEnd::Closed: std::cerr << "yut replay: the window was closed\n"; return result.ExitStatus();
        case LoopEnd::Stopped:
            if (damaged) {
                std::cerr << "yut replay: " << reader.error() << "\n";
                return 2;
            }
            std::cerr << "yut replay: " << stopReason << "\n";
            return 1;
    }
    return 1;
}

}  // namespace

void AddReplayCommand(CLI::App& root, int& exitCode) {
    auto options = std::make_shared<ReplayOptions>();
    auto* cmd = root.add_subcommand("replay",
                                    "Watch a recorded match again (a file written with --record), with no game server");
    cmd->footer(
        "The module connects to a replay server on 127.0.0.1 that sends it the recorded frames at their recorded\n"
        "pace (divided by --speed) and drops the requests the module sends, so the match plays again exactly as\n"
        "it was seen: in a window when there is a display (else headless, with a notice), and always printed one\n"
        "line per event on standard output, as `yut play` prints it.\n"
        "Exit status: 0 when the module finished the activity (the match was played to its end) or the window\n"
        "was closed, 1 when the recording ends before the match does or holds no frames, 2 on an unreadable or\n"
        "damaged file (found before the start or while playing), a directory or a bad option, 130/143 after "
        "SIGINT/SIGTERM. A cut-short last record is reported and\n"
        "left out.\n"
        "The file format is described in docs/replay-format.md.");
    cmd->add_option("FILE", options->file, "The replay file")->required()->type_name("FILE");
    cmd->add_option("--speed", options->speed, "Play this many times faster than recorded (0.5: half speed)")
        ->check(CLI::Range(0.001, 1000000.0))
        ->capture_default_str();
    AddDisplayOptions(*cmd, options->display);
    cmd->add_option("--log-file", options->logFile, "Also write the full log to this file")->type_name("PATH");
    cmd->add_flag("--verbose", options->verbose, "Show the module's traffic log on the console");
    cmd->callback([options, &exitCode] { exitCode = RunReplay(*options); });
}

}  // namespace yut::app
