#pragma once
// How many throws a lone piece still needs, on average, to finish from each place on the board,
// with the sticks' odds: a place just before a shortcut corner is worth more than its steps
// say, a place just past one less. Worked out once per board and odds, for plain pieces and frogs.
//
//   const ThrowsToFinish& t = ThrowsToFinish::For(board, odds);
//   double throws = t.From(trail.Station(), trail.Previous(), frog);
#include "server/rules/Board.hpp"
#include "server/rules/StickThrow.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace yut::server {

class ThrowsToFinish {
public:
    ThrowsToFinish(const Board& board, const ResultOdds& odds);
    // Shared tables, built on first use (thread-safe).
    static const ThrowsToFinish& For(const Board& board, const ResultOdds& odds);

    // From a station reached from `previous` (0: unknown), or from HOME.
    double From(int station, int previous, bool frog) const;
    // Where a result takes such a piece: a station, EXIT_POSITION when it finishes, -1 when the
    // result has no use there. `result` is one of BACK_DO..MO.
    int StopAfter(int station, int previous, YutResult result, bool frog) const;

private:
    int Index(int previous, int station) const { return previous * size_ + station; }

    const Board* board_;
    ResultOdds odds_;
    int size_ = 0;
    std::vector<double> plain_;
    std::vector<double> frog_;
    std::vector<std::array<int16_t, 7>> plainStops_;  // by Index(), then ResultSlot()
    std::vector<std::array<int16_t, 7>> frogStops_;
};

}  // namespace yut::server
