/*
 * Starts a program as a child with its standard error on a pipe, and times from just before the
 * fork until a given text appears there, or until the child has exited when no text is given. The
 * child is ended with SIGTERM only in the first case.
 */
#include "ProcessLaunch.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace bench {

double Launch(std::vector<const char*> argv, const std::string& line, std::string* seen) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(pipeFds[0]);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held this end open, read would never return 0 after the child exits.
    close(pipeFds[1]);
    double seconds = -1;
    std::string buffer;
    char chunk[4096];
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(n));
        if (!line.empty()) {
            // The search covers everything read so far, so text split across two reads is still
            // found.
            if (const auto at = buffer.find(line); at != std::string::npos) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                if (seen) *seen = buffer.substr(at, buffer.find('\n', at) - at);
                break;
            }
        }
    }
    if (line.empty()) {
        waitpid(child, nullptr, 0);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    } else {
        kill(child, SIGTERM);
        // Drain so the child can write its last words, then reap it.
        while (read(pipeFds[0], chunk, sizeof chunk) > 0) {
        }
        waitpid(child, nullptr, 0);
    }
    close(pipeFds[0]);
    return seconds;
}

}  // namespace bench
