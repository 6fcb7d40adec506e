#include "server/rules/GameEvent.hpp"

namespace yut::server {

std::string Describe(const GameEvent&) { return "event"; }

}  // namespace yut::server
