#pragma once
// The exit statuses of the module-running subcommands (`yut client`, `yut play`), in one place so
// that the code and their --help say the same.
#include <string>

namespace yut::app {

constexpr int ExitOk = 0;       // the module finished the activity (the game is over)
constexpr int ExitFailed = 1;   // the first connection failed, or the run ended without its match
constexpr int ExitUsage = 2;    // a bad option or session text; nothing was started
constexpr int ExitRefused = 3;  // the server closed every link before the login for 30 s, or banned the user
// 128 + the signal's number after SIGINT (130) or SIGTERM (143).

inline std::string ExitCodesHelp() {
    return "Exit status: 0 the module finished the activity (the game is over); 1 the first connection failed,\n"
           "the match did not end, or the --screenshot frame was never reached; 2 a bad option or session text\n"
           "(nothing started); 3 the server closed every link before the login for 30 s (an expired or foreign\n"
           "token, or a server with another secret), or refused the user as banned; 130/143 after SIGINT/SIGTERM\n"
           "(the module leaves the game and disconnects first).";
}

}  // namespace yut::app
