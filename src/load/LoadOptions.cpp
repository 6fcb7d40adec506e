#include "load/LoadOptions.hpp"

#include <fmt/format.h>

namespace yut::load {

std::string LoadOptions::Problem() const {
    if (routerPort == 0 && secret.empty()) return "no token secret";
    if (routerPort == 0 && port == 0) return "no server port";
    if (rooms < 1 || rooms > MAX_ROOMS) return fmt::format("--rooms {} is not within 1..{}", rooms, MAX_ROOMS);
    if (matches < 1 || matches > MAX_MATCHES)
        return fmt::format("--matches {} is not within 1..{}", matches, MAX_MATCHES);
    if (procs < 1 || procs > MAX_PROCS) return fmt::format("--procs {} is not within 1..{}", procs, MAX_PROCS);
    if (procs > rooms) return fmt::format("--procs {} is more than the {} rooms to share", procs, rooms);
    if (threads < 1 || threads > 64) return fmt::format("--threads {} is not within 1..64", threads);
    if (admit < 0 || admit > MAX_ADMIT) return fmt::format("--admit {} is not within 0..{}", admit, MAX_ADMIT);
    if (thinkMs < 0 || thinkMs > 60'000) return fmt::format("--think-ms {} is not within 0..60000", thinkMs);
    if (spinMicros < 0 || spinMicros > MAX_SPIN_MICROS)
        return fmt::format("--spin-us {} is not within 0..{}", spinMicros, MAX_SPIN_MICROS);
    if (rampSeconds < 0 || rampSeconds > MAX_SECONDS)
        return fmt::format("--ramp {} is not within 0..{}", rampSeconds, MAX_SECONDS);
    if (!(maxSeconds > 0) || maxSeconds > MAX_SECONDS)
        return fmt::format("--max-seconds {} is not within 0..{}", maxSeconds, MAX_SECONDS);
    return {};
}

}  // namespace yut::load
