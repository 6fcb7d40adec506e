/*
 * Adds up the animation time of sent events and asks for it as one wait before the next phase or
 * the results. WaitBefore only reads the debt, so the caller must call Waited before asking again,
 * or the same wait comes back.
 */
#include "server/room/PhasePacer.hpp"

namespace yut::server {

using namespace std::chrono_literals;

PhasePacer::Duration PhasePacer::AnimationTime(const GameEvent& event) {
    if (const auto* phase = std::get_if<PhaseChanged>(&event)) {
        return phase->state == GamePhase::Start ? 4500ms : 0ms;  // The intro and the 3-2-1 countdown.
    }
    if (std::holds_alternative<ThrowResult>(event)) return 2500ms;  // Sticks fly, land, the result shows.
    if (const auto* moved = std::get_if<UnitMoved>(&event)) {
        // Three steps take 3 * 250 ms = 750 ms.
        return STEP_TIME * static_cast<int64_t>(moved->path.size());
    }
    if (std::holds_alternative<Grouped>(event)) return 300ms;
    if (std::holds_alternative<Caught>(event)) return 1000ms;
    if (std::holds_alternative<SkillActivated>(event)) return 1500ms;
    if (std::holds_alternative<UnitUpdated>(event)) return 500ms;
    if (std::holds_alternative<Teleported>(event)) return 1000ms;
    return 0ms;
}

PhasePacer::Duration PhasePacer::WaitBefore(const GameEvent& event) const {
    const bool gate = std::holds_alternative<PhaseChanged>(event) || std::holds_alternative<GameEnded>(event);
    // After a throw (2500 ms) and a two-step move (500 ms), the next phase waits 3000 ms.
    return paced_ && gate ? owed_ : Duration::zero();
}

void PhasePacer::Sent(const GameEvent& event) {
    if (paced_) owed_ += AnimationTime(event);
}

}  // namespace yut::server
