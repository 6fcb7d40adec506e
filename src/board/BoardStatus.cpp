/*
 * Looks up the board status among the current runtime's services, and attaches it there until its
 * owner component is disposed of.
 */
#include "board/BoardStatus.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"

namespace yut {

IBoardStatus* GameStatus() { return engine::CurrentServices().Find<IBoardStatus>(); }

void AnnounceGameStatus(IBoardStatus& status, engine::Component& owner) {
    engine::Services& services = owner.runtime().services();
    services.Attach<IBoardStatus>(status);
    owner.AddDisposer([&services, &status] {
        // A status announced later may hold the slot by now, and it must stay.
        if (services.Find<IBoardStatus>() == &status) services.Remove<IBoardStatus>();
    });
}

}  // namespace yut
