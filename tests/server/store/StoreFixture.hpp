#pragma once
// What the store's tests share: a temporary folder removed afterwards, finished matches made to
// order, and a plain SQLite connection for looking at (or breaking) a file from outside.
#include "server/store/PlayerStore.hpp"
#include "server/store/SqliteConnection.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace yut::server::storetest {

class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("yut-store-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// A match in room `roomId` won by team Cow (seats 0 and 2): winners +20, losers -10. Seats whose
// user id is <= 0 are bots.
inline MatchRecord CowWins(int64_t roomId, std::array<int64_t, 4> userIds, int catchesOfSeat0 = 0) {
    MatchRecord match;
    match.roomId = roomId;
    match.startedAtMs = 1'700'000'000'000;
    match.endedAtMs = 1'700'000'060'000;
    match.lengthMs = 60'000;
    match.turns = 20;
    match.winnerTeam = 0;
    for (int i = 0; i < 4; ++i) {
        auto& seat = match.seats[static_cast<std::size_t>(i)];
        seat.seat = i;
        seat.userId = userIds[static_cast<std::size_t>(i)];
        seat.name = seat.IsBot() ? "Bot " + std::to_string(i + 1) : "user " + std::to_string(seat.userId);
        seat.team = i % 2;
        seat.winner = i % 2 == 0;
        seat.ranking = seat.winner ? 1 : 3;
        seat.rankPoint = seat.winner ? 20 : -10;
    }
    match.seats[0].catches = catchesOfSeat0;
    return match;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string FixturePath(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}

}  // namespace yut::server::storetest
