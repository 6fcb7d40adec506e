/*
 * Loads both shared tables and returns the first exception's message, so a board fault hides one
 * in the job table.
 */
#include "server/rules/ShippedRules.hpp"

#include <exception>

#include "server/rules/Board.hpp"
#include "server/rules/JobTable.hpp"

namespace yut::server {

std::optional<std::string> ShippedRulesFault() {
    try {
        Board::Standard();
        JobTable::Standard();
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace yut::server
