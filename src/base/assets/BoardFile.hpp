#pragma once
// assets/board.json as authored: numbered stations with their layout positions, the exit marker,
// the routes (station sequences) and the shortcut stations. Only the file's shape is checked here;
// what makes a playable board is the rules engine's business (server/rules/Board), and the client's
// board lays the same stations out, so the two can never disagree.
//
//   base::BoardFile file;
//   std::string error;
//   if (!base::LoadParsed(base::AssetPath("board.json"), file, error)) Fail(error);
//   for (const auto& station : file.stations) Place(station.id, station.x, station.y);
#include <optional>
#include <string>
#include <vector>

namespace base {

struct BoardFile {
    struct Station {
        int id = 0;
        double x = 0;  // layout position, normalized 0..1, y up
        double y = 0;
    };
    struct Route {
        std::string name;
        std::vector<int> stations;
    };
    struct Shortcut {
        int station = 0;
        std::string route;  // the route a move that starts on the station follows
    };

    std::optional<int> start;  // absent: the rules' own start station
    std::vector<Station> stations;
    Station exit;
    std::vector<Route> routes;
    std::vector<Shortcut> shortcuts;

    // Reads board JSON text; on failure returns false and sets `error` ("board: ...").
    static bool Parse(const std::string& text, BoardFile& out, std::string& error);
};

}  // namespace base
