#pragma once
// The board's topology and layout, loaded from assets/board.json (the same file the client's
// layout reads). Stations are numbered places; routes are station sequences; a move that starts
// on a shortcut station (5, 10, 22) follows that station's route, otherwise a piece keeps the
// route it is on (the station it came from decides the way through the centre).
//
//   const Board& board = Board::Standard();
//   std::vector<int> path = board.ForwardPath(HOME, 0, 3);   // {1, 2, 3}
#include "server/rules/YutTypes.hpp"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace yut::server {

struct StationInfo {
    int id = 0;
    double x = 0;  // layout position, normalized 0..1, y up
    double y = 0;
};

class Board {
public:
    struct Route {
        std::string name;
        std::vector<int> stations;
    };

    // Parses board JSON text; on failure returns false and sets `error`.
    static bool Parse(const std::string& text, Board& out, std::string& error);
    // Loads a board file; on failure returns false and sets `error` (naming the file).
    static bool Load(const std::string& path, Board& out, std::string& error);
    // The shipped board (YUT_ASSETS_DIR/board.json), loaded once. Throws std::runtime_error if
    // the installation lacks a valid board file.
    static const Board& Standard();

    bool IsStation(int id) const;
    std::vector<int> StationIds() const;
    const std::vector<StationInfo>& Stations() const { return stations_; }
    const std::vector<Route>& Routes() const { return routes_; }
    const std::map<int, std::string>& Shortcuts() const { return shortcuts_; }
    StationInfo ExitMarker() const { return exit_; }

    // The station after `station` for a piece that arrived from `previous` (0 = unknown).
    // `startsHere` is true for the first step of a move, where shortcuts apply.
    // Inline: every step of every move and preview takes it.
    int Next(int station, int previous, bool startsHere) const {
        if (station == HOME) return entry_;
        if (!Known(station)) return EXIT_POSITION;
        if (startsHere && shortcutNext_[station] != 0) return shortcutNext_[station];
        if (Known(previous) && through_[Index(previous, station)] != 0) return through_[Index(previous, station)];
        return fallback_[station] != 0 ? fallback_[station] : EXIT_POSITION;
    }

    // Stations stepped by `steps` forward steps from `station` (HOME = not yet on the board)
    // having come from `previous`. A piece standing on START_POSITION (on the board) or passing
    // it leaves: the path then ends with EXIT_POSITION.
    std::vector<int> ForwardPath(int station, int previous, int steps) const;

    // Where those steps stop (EXIT_POSITION when they leave the board), without the path.
    int ForwardStop(int station, int previous, int steps) const;

    // The stop of those steps and the station their last step left (HOME when one step enters
    // the board): what the trail ending there holds as its previous station, without the path.
    struct Landing {
        int station = HOME;
        int from = HOME;
    };
    Landing ForwardLanding(int station, int previous, int steps) const;

    // Forward steps still needed to leave the board from here (HOME counts the whole lap).
    int StepsToFinish(int station, int previous) const;

private:
    int Index(int previous, int station) const { return previous * size_ + station; }
    bool Known(int id) const { return id >= 0 && id < size_; }

    std::vector<StationInfo> stations_;
    std::vector<Route> routes_;
    std::map<int, std::string> shortcuts_;  // station -> route name
    // Flat tables by station number (0 = none): the step after (previous, station), the step
    // after a station when the way in is unknown, the first step of a shortcut, and the steps
    // left to finish.
    int size_ = 0;
    std::vector<int> through_;
    std::vector<int> fallback_;
    std::vector<int> shortcutNext_;
    std::vector<int> remaining_;
    int remainingFromHome_ = 0;
    int entry_ = 1;  // first station after START_POSITION
    StationInfo exit_;
};

}  // namespace yut::server
