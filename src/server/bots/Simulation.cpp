#include "server/bots/Simulation.hpp"

namespace yut::server {

SimulationStats RunSimulation(const SimulationOptions&) { return {}; }
std::string FormatSimulation(const SimulationStats&) { return "simulation not implemented yet\n"; }

}  // namespace yut::server
