// `yut client`: runs the client module as a host application would. The boot scene comes up (in a
// window when there is a display), the session text is handed to the host bridge, and frames run
// at 60 Hz until the module asks the host to finish (exit status 0), or SIGINT/SIGTERM or closing
// the window makes it leave the game and disconnect. The match is printed on standard output, one
// line per event; the log goes to standard error.
#include <iostream>
#include <optional>
#include <string>

#include "Commands.hpp"
#include "ExitCodes.hpp"
#include "LinkWatch.hpp"
#include "LogFileOption.hpp"
#include "ModuleLoop.hpp"
#include "Presentation.hpp"
#include "Recording.hpp"
#include "ResultScreen.hpp"
#include "SceneFilesCheck.hpp"
#include "SessionInput.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "game/ModuleHost.hpp"
#include "game/SessionText.hpp"
#include "network/SocketManager.hpp"
#include "report/LinkReport.hpp"
#include "report/MatchTranscript.hpp"

namespace yut::app {

namespace {

struct ClientOptions {
    std::string sessionFile;
    std::string session;
    std::string logFile;
    std::string record;
    DisplayOptions display;
    double logFileMegabytes = LogFileMegabytes;
    bool verbose = false;
};

int RunClient(const ClientOptions& options, Recording& recording) {
    std::string text;
    if (!options.sessionFile.empty()) {
        std::string error;
        auto read = ReadSessionFile(options.sessionFile, error);
        if (!read) {
            std::cerr << "yut client: " << error << "\n";
            return ExitUsage;
        }
        text = std::move(*read);
    } else {
        text = options.session;
    }
    const auto check = CheckSessionText(text);
    if (!check.error.empty()) {
        std::cerr << "yut client: bad session text: " << check.error << "\n";
        return ExitUsage;
    }
    for (const auto& warning : check.warnings) std::cerr << "yut client: warning: " << warning << "\n";
    if (const auto fault = SceneFilesFault()) {
        std::cerr << "yut client: " << *fault << "\n";
        return ExitUsage;
    }
    recording = OpenRecording("yut client", options.record, SessionText::Parse(text).value->language);
    if (!recording.ok) return ExitUsage;

    if (!options.logFile.empty() &&
        !engine::Log::AddFileSink(options.logFile, LogFileBytes(options.logFileMegabytes))) {
        std::cerr << "yut client: cannot write the log file " << options.logFile << "\n";
        return ExitUsage;
    }
    // Standard output tells the match; the console log keeps to warnings and errors. The traffic
    // log (every frame, as JSON) is for --verbose and the log file, and is not even made without them.
    if (!options.verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    const bool logTraffic = options.verbose || !options.logFile.empty();

    // The transcript prints the match on standard output. Headless (or saving a screenshot) it
    // also stands in for the result screen: after the results it leaves the game and closes the
    // module. A person in the window confirms the result screen instead.
    engine::Ref<LinkReport> report;
    bool personPlays = false;
    ModuleHost module{ModuleHost::Options{[&recording, &report, &personPlays, logTraffic](engine::Scene& scene) {
        recording.Attach(scene);
        if (!logTraffic) {
            for (auto* object : scene.objects()) {
                if (auto* socket = object->GetComponent<Kestrane::Network::SocketManager>()) socket->isDebug = false;
            }
        }
        const auto print = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
        auto* transcript = scene.CreateObject("MatchTranscript").AddComponent<MatchTranscript>();
        transcript->output = print;
        transcript->closeOnGameEnd = !personPlays || !HasResultScreen(scene);
        report = AddLinkReport(scene, print);
    }}};
    Presentation screen(module.runtime(), options.display, "yut client");
    personPlays = screen.windowed() && options.display.screenshot.empty();
    module.Boot();
    module.SendSessionEvent(text);
    LoopOptions loop;
    loop.beforeFrame = [&] { screen.BeforeFrame(); };
    loop.afterFrame = [&] { screen.AfterFrame(); };
    loop.closeRequested = [&] { return screen.closeRequested(); };
    bool refused = false;
    // The module retries a link that was up and got lost, never a first connection that failed:
    // with nothing left to wait for, say so and stop. It also re-links for ever to a server that
    // closes every link before the login; that is given RefusalLimitSeconds.
    FirstConnectionWatch firstConnection;
    loop.keepRunning = [&] {
        if (report && report->RefusedSeconds() >= RefusalLimitSeconds) {
            refused = true;
            return false;
        }
        return !firstConnection.Failed(engine::FindObjectOfType<Kestrane::Network::SocketManager>());
    };
    const auto result = RunModuleLoop(module, loop);
    const bool screenshotMissing = screen.ScreenshotMissing();
    // The module closes itself when the server sends it away; that is no finished activity.
    if (const auto refusal = report ? report->ServerRefusal() : LinkReport::Refusal::None;
        refusal != LinkReport::Refusal::None) {
        const auto session = SessionText::Parse(text);
        const bool banned = refusal == LinkReport::Refusal::Banned;
        std::cerr << "yut client: the server at " << session.value->host << " port " << session.value->port
                  << (banned ? " refused this user: banned" : " refused the game: no game can start there now") << "\n";
        return banned ? ExitRefused : ExitFailed;
    }
    if (result.end == LoopEnd::Stopped) {
        const auto session = SessionText::Parse(text);
        if (refused) {
            std::cerr << "yut client: " << RefusalMessage(session.value->host, session.value->port) << "\n";
            return ExitRefused;
        }
        std::cerr << "yut client: could not connect to " << session.value->host << " port " << session.value->port
                  << " (see the log above); the module does not retry a first connection\n";
        return ExitFailed;
    }
    engine::Log::Info("yut client: {} after {:.1f} s ({} frames)",
                      result.end == LoopEnd::Finished ? "the module finished the activity"
                      : result.end == LoopEnd::Closed ? "the window was closed"
                                                      : "stopped",
                      result.seconds, result.frames);
    const int status = result.ExitStatus();
    return screenshotMissing && status == ExitOk ? ExitFailed : status;
}

}  // namespace

void AddClientCommand(CLI::App& root, int& exitCode) {
    auto options = std::make_shared<ClientOptions>();
    auto* cmd = root.add_subcommand("client", "Run the client module as a host application would, from a session text");
    cmd->footer(
        "The session text has six lines separated by line feeds (LF only; a carriage return is refused): session\n"
        "token, game server host, music switch (True/False), sound-effects switch (True/False), language (ko, en,\n"
        "ar or ja), game server port.\n"
        "Standard output tells the match, and when the link is lost, when it is back and when the server starts a\n"
        "new match instead of the one in progress.\n" +
        ExitCodesHelp() +
        "\nExample: yut client --session \"$(printf 'TOKEN\\n127.0.0.1\\nTrue\\nTrue\\nen\\n7000')\"");
    auto* file = cmd->add_option("--session-file", options->sessionFile,
                                 "Read the session text from this file ('-' reads standard input)")
                     ->type_name("PATH");
    auto* text =
        cmd->add_option(
               "--session", options->session,
               "The session text itself (note: command lines are visible to other local users; prefer --session-file)")
            ->type_name("TEXT");
    file->excludes(text);
    text->excludes(file);
    AddDisplayOptions(*cmd, options->display);
    AddLogFileOptions(*cmd, options->logFile, options->logFileMegabytes);
    AddRecordOption(*cmd, options->record);
    cmd->add_flag("--verbose", options->verbose, "Show the module's log and its traffic log on the console");
    cmd->callback([options, file, text, &exitCode] {
        if (file->count() == 0 && text->count() == 0) {
            std::cerr << "yut client: give the session text with --session-file PATH or --session TEXT\n";
            exitCode = ExitUsage;
            return;
        }
        Recording recording;
        exitCode = recording.Finish(RunClient(*options, recording));
    });
}

}  // namespace yut::app
