#pragma once
// Paces a match for its clients: the next phase (or the results) is sent only once the clients
// have played out what came before it — the sticks, each 0.25 s step of a move, a catch, a skill
// banner, a teleport. At fast pace nothing waits.
//
//   PhasePacer pacer(Pace::Normal);
//   for (auto& event : events) {
//       if (auto wait = pacer.WaitBefore(event); wait > 0ms) { pacer.Waited(); /* later */ }
//       Send(event);
//       pacer.Sent(event);
//   }
#include "server/ServerConfig.hpp"
#include "server/rules/GameEvent.hpp"

namespace yut::server {

class PhasePacer {
public:
    using Duration = ServerConfig::Duration;
    static constexpr Duration STEP_TIME{250};

    explicit PhasePacer(Pace pace) : paced_(pace == Pace::Normal) {}

    // How long to wait before sending the event; zero for anything but a phase or the results.
    Duration WaitBefore(const GameEvent& event) const;
    // The wait has been served.
    void Waited() { owed_ = Duration::zero(); }
    // The event went out; its animation is owed before the next phase.
    void Sent(const GameEvent& event);

    // How long the clients take to play the event out.
    static Duration AnimationTime(const GameEvent& event);

private:
    bool paced_;
    Duration owed_{0};
};

}  // namespace yut::server
