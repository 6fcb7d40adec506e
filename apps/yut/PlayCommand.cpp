// `yut play`: a whole match on this machine. An embedded game server on 127.0.0.1 (a fresh secret
// kept in memory, bots in the other three seats) and the client module started with the session
// text a host would give it, shown in a window when there is a display. The match is also printed
// as the local client receives it, one line per event. In the window a person plays the local seat
// through the game scene; unattended (headless or saving a screenshot) the server's time-outs play
// it. Exit status 0 when the match has ended and the module closed, or the window was closed
// (after leaving the room).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include <fmt/format.h>

#include "Commands.hpp"
#include "ExitCodes.hpp"
#include "LinkWatch.hpp"
#include "LogFileOption.hpp"
#include "ModuleLoop.hpp"
#include "PlayersDbOption.hpp"
#include "Presentation.hpp"
#include "Recording.hpp"
#include "ResultScreen.hpp"
#include "SceneFilesCheck.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "game/ModuleHost.hpp"
#include "network/SocketManager.hpp"
#include "report/LinkReport.hpp"
#include "report/MatchTranscript.hpp"
#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"
#include "server/rules/ShippedRules.hpp"
#include "server/store/SqlitePlayerStore.hpp"

namespace yut::app {

namespace {

struct PlayOptions {
    std::string name = "player";
    uint64_t seed = 0;
    std::string pace;        // empty: normal for a person in the window, else fast
    std::string language;    // empty: from the system locale
    double turnSeconds = 0;  // 0: the server's limits for a person, else 0.5 s
    double maxSeconds = 900;
    std::string logFile;
    std::string record;
    double logFileMegabytes = LogFileMegabytes;
    bool verbose = false;
    DisplayOptions display;
    std::string botLevel = "normal";  // how well the three bots play
    std::string playersDb;
};

// 32 random bytes as hex: signs this run's tokens and is never written anywhere.
std::string FreshSecret() {
    std::random_device source;
    std::string secret;
    for (int i = 0; i < 8; ++i) secret += fmt::format("{:08x}", source());
    return secret;
}

// The language of the system locale (LC_ALL, LC_MESSAGES, LANG: "ko_KR.UTF-8" -> "ko") when it is
// one the game speaks, else English.
std::string SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::string code = std::string(value).substr(0, 2);
        for (const char* known : {"ko", "en", "ar", "ja"}) {
            if (code == known) return code;
        }
        return "en";
    }
    return "en";
}

server::ServerConfig::Duration Milliseconds(double seconds) {
    return server::ServerConfig::Duration(static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

int RunPlay(const PlayOptions& options, const Recording& recording) {
    if (const auto fault = server::ShippedRulesFault()) {
        std::cerr << "yut play: the asset folder is damaged: " << *fault << "\n";
        return ExitUsage;
    }
    if (const auto fault = SceneFilesFault()) {
        std::cerr << "yut play: " << *fault << "\n";
        return ExitUsage;
    }
    if (!options.logFile.empty() &&
        !engine::Log::AddFileSink(options.logFile, LogFileBytes(options.logFileMegabytes))) {
        std::cerr << "yut play: cannot write the log file " << options.logFile << "\n";
        return ExitUsage;
    }
    // Standard output carries the match; the console log keeps to warnings and errors.
    if (!options.verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    server::ServerLog::SetConsoleEnabled(options.verbose);

    bool personPlays = false;
    const bool shooting = !options.display.screenshot.empty();
    engine::Ref<MatchTranscript> transcriptRef;
    engine::Ref<LinkReport> report;
    const auto print = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
    ModuleHost module{ModuleHost::Options{[&](engine::Scene& scene) {
        recording.Attach(scene);
        if (!options.verbose) {
            for (auto* object : scene.objects()) {
                if (auto* socket = object->GetComponent<Kestrane::Network::SocketManager>()) socket->isDebug = false;
            }
        }
        auto* transcript = scene.CreateObject("MatchTranscript").AddComponent<MatchTranscript>();
        transcript->output = print;
        // A person in the window closes the game from the result screen; unattended runs
        // (headless, or saving a screenshot), and a scene laid out without a result screen, end
        // with the match. A screenshot still to come after the match is of the result screen:
        // the run goes on until it is saved.
        transcript->closeOnGameEnd = (!personPlays && !shooting) || !HasResultScreen(scene);
        transcriptRef = transcript;
        report = AddLinkReport(scene, print);
    }}};
    Presentation screen(module.runtime(), options.display, "yut play");
    personPlays = screen.windowed() && options.display.screenshot.empty();

    server::ServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;
    config.secret = FreshSecret();
    config.fillWait = server::ServerConfig::Duration(0);
    config.botsEnabled = true;
    // A person in the window gets the server's own turn limits and phases that wait for the
    // animations; unattended runs play fast, the local seat by time-outs.
    if (!options.pace.empty()) {
        config.pace = options.pace == "normal" ? server::Pace::Normal : server::Pace::Fast;
    } else {
        config.pace = personPlays ? server::Pace::Normal : server::Pace::Fast;
    }
    if (options.turnSeconds > 0) {
        config.throwTime = Milliseconds(options.turnSeconds);
        config.moveTime = Milliseconds(options.turnSeconds);
    } else if (!personPlays) {
        config.throwTime = Milliseconds(0.5);
        config.moveTime = Milliseconds(0.5);
    }
    config.seed = options.seed;
    config.threads = 1;
    config.botLevel = server::ParseBotLevel(options.botLevel).value_or(server::BotLevel::Normal);

    // The person's rating and looks carry over from one run to the next through the store.
    auto players = OpenPlayersStore(options.playersDb, "yut play");
    if (!players) return ExitUsage;
    config.players = players;

    server::GameServer gameServer(config);
    try {
        gameServer.Start();
    } catch (const std::exception& e) {
        std::cerr << "yut play: the embedded server did not start: " << e.what() << "\n";
        return ExitFailed;
    }
    const std::string token = gameServer.IssueToken(1, options.name, std::chrono::hours(24));
    const std::string sessionText =
        token + "\n127.0.0.1\nTrue\nTrue\n" + options.language + "\n" + std::to_string(gameServer.Port());

    module.Boot();
    module.SendSessionEvent(sessionText);

    const auto started = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(options.maxSeconds);
    LoopOptions loop;
    bool refused = false;
    bool shotOfTheEnd = false;
    // Frame time of the match's end. The result screen shows within seconds of it; a frame later
    // than the wait never comes. The wait runs on the frame clock that --at counts in, which falls
    // behind the wall clock whenever frames run long: a frame within it is always drawn.
    std::optional<double> endedAt;
    constexpr double kResultShotWait = 8;
    loop.keepRunning = [&] {
        if (report && report->RefusedSeconds() >= RefusalLimitSeconds) {
            refused = true;
            return false;
        }
        if (shooting && transcriptRef && transcriptRef->GameEnded()) {
            const double now = module.runtime().time();
            if (!endedAt) endedAt = now;
            if (screen.ScreenshotSaved() || now - *endedAt > kResultShotWait) {
                shotOfTheEnd = true;
                return false;
            }
        }
        return std::chrono::steady_clock::now() - started < limit;
    };
    loop.beforeFrame = [&] { screen.BeforeFrame(); };
    loop.afterFrame = [&] { screen.AfterFrame(); };
    loop.closeRequested = [&] { return screen.closeRequested(); };
    const auto result = RunModuleLoop(module, loop);
    const bool screenshotMissing = screen.ScreenshotMissing();
    const bool ended = transcriptRef && transcriptRef->GameEnded();
    gameServer.Stop();
    if (refused) {
        std::cerr << "yut play: " << RefusalMessage("127.0.0.1", std::to_string(gameServer.Port())) << "\n";
        return ExitRefused;
    }

    switch (result.end) {
        case LoopEnd::Finished:
            if (!ended) {
                std::cerr << "yut play: the module closed before the match ended (see the log above)\n";
                return ExitFailed;
            }
            std::cout << fmt::format("Match over in {:.1f} s ({} frames)\n", result.seconds, result.frames);
            return screenshotMissing ? ExitFailed : ExitOk;
        case LoopEnd::Signalled: std::cerr << "yut play: interrupted\n"; return result.ExitStatus();
        case LoopEnd::Closed:
            std::cerr << "yut play: the window was closed; left the match\n";
            return result.ExitStatus();
        case LoopEnd::Stopped:
            if (shotOfTheEnd) {
                std::cout << fmt::format("Match over in {:.1f} s ({} frames)\n", result.seconds, result.frames);
                return screenshotMissing ? ExitFailed : ExitOk;
            }
            std::cerr << fmt::format("yut play: the match did not end within {:.0f} s\n", options.maxSeconds);
            return ExitFailed;
    }
    return ExitFailed;
}

}  // namespace

void AddPlayCommand(CLI::App& root, int& exitCode) {
    auto options = std::make_shared<PlayOptions>();
    auto* cmd =
        root.add_subcommand("play", "Play a match against three bots on this machine (embedded server, client window)");
    cmd->footer(
        "Starts a game server on 127.0.0.1 with a fresh secret kept in memory, seats you with three bots and runs\n"
        "the client module as a host would, in a window when there is a display (else headless, with a notice).\n"
        "The match is printed one line per event. In the window you play your seat: hold and release to throw,\n"
        "tap a unit or a piece, tap a lit place to move, type a chat line and press Enter, and confirm the result\n"
        "screen to close the game. Headless (or saving a screenshot) your seat is played by the server's time-outs.\n"
        "Your rating (RP) and looks carry over from one run to the next in the players store (--players-db).\n"
        "Exit status 0 when the match has ended, or when the window was closed (the room is left first).");
    cmd->add_option("--name", options->name, "Your player name")->capture_default_str();
    cmd->add_option("--lang", options->language,
                    "Language of the game: ko, en, ar or ja (default: the system locale's, else en)")
        ->check(CLI::IsMember({"ko", "en", "ar", "ja"}));
    cmd->add_option("--seed", options->seed, "Seed of the sticks and the seating (0: random)")->capture_default_str();
    cmd->add_option("--pace", options->pace,
                    "fast: phases follow at once; normal: phases wait for the animations (default: normal in the "
                    "window, else fast)")
        ->check(CLI::IsMember({"fast", "normal"}));
    cmd->add_option("--turn-seconds", options->turnSeconds,
                    "Time limit of your throw and move phases, after which the server acts for you (default: 10 s and "
                    "15 s in the window, else 0.5 s)")
        ->check(CLI::Range(0.05, 60.0));
    cmd->add_option("--max-seconds", options->maxSeconds, "Give up when the match has not ended after this long")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->add_option("--bot-level", options->botLevel,
                    "How well the bots play: easy picks moves by a fixed preference, normal and strong look ahead")
        ->check(CLI::IsMember({"easy", "normal", "strong"}))
        ->capture_default_str();
    AddLogFileOptions(*cmd, options->logFile, options->logFileMegabytes);
    AddPlayersDbOption(*cmd, options->playersDb);
    cmd->add_flag("--verbose", options->verbose, "Show the module's traffic log and the server's log on the console");
    AddDisplayOptions(*cmd, options->display);
    AddRecordOption(*cmd, options->record);
    cmd->callback([options, &exitCode] {
        if (options->language.empty()) options->language = SystemLanguage();
        auto recording = OpenRecording("yut play", options->record, options->language);
        exitCode = recording.ok ? recording.Finish(RunPlay(*options, recording)) : 2;
    });
}

}  // namespace yut::app
