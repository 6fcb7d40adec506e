#pragma once
// A bot's move: the unit of the seat on turn and the listed destination it moves to.
namespace yut::server {

struct MoveChoice {
    int unitIndex = 0;
    int place = 0;
    bool operator==(const MoveChoice&) const = default;
};

}  // namespace yut::server
