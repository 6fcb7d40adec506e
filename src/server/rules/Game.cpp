#include "server/rules/Game.hpp"

namespace yut::server {

Game::Game(GameConfig config, uint64_t seed, const Board& board, const JobTable& jobs)
    : config_(std::move(config)), board_(&board), jobs_(&jobs), random_(seed) {}

ActionResult Game::Start() { return ActionResult::Reject("not implemented yet"); }
ActionResult Game::Throw(int, int) { return ActionResult::Reject("not implemented yet"); }
ActionResult Game::Move(int, int, int) { return ActionResult::Reject("not implemented yet"); }
ActionResult Game::Timeout() { return ActionResult::Reject("not implemented yet"); }
int64_t Game::PhaseDurationMs() const { return 0; }
std::vector<MoveInfo> Game::LegalMoves() const { return {}; }
std::optional<MovePreview> Game::Preview(int, int, int) const { return std::nullopt; }
UnitView Game::Unit(int seat, int index) const { UnitView v;
    v.key = {seat, index};
    return v; }
std::vector<PieceView> Game::Pieces() const { return {}; }
std::vector<LineUp> Game::LineUps() const { return {}; }
UnitInfo Game::Info(UnitKey key) const { UnitInfo info;
    info.playerIndex = key.seat;
    info.index = key.index;
    return info; }
void Game::ScriptThrows(std::vector<StickResult> results) { scripted_.assign(results.begin(), results.end()); }
ActionResult Game::Setup(const Position&) { return ActionResult::Reject("not implemented yet"); }

}  // namespace yut::server
