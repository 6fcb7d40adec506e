#pragma once
// The shipped data the rules stand on (assets/board.json, assets/tables/jobs.json), read and
// checked once before a server opens its port: a damaged asset folder then stops the program at its
// start with the file and its fault, instead of aborting it at the first room.
//
//   if (const auto fault = server::ShippedRulesFault()) { Report(*fault); return 2; }
#include <optional>
#include <string>

namespace yut::server {

// Loads Board::Standard() and JobTable::Standard(); what is wrong with the first that fails, naming
// its file, or nothing when both are sound.
std::optional<std::string> ShippedRulesFault();

}  // namespace yut::server
