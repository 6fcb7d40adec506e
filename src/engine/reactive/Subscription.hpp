#pragma once
// A handle to a live subscription, an OwnedHandle: disposing it (or dropping it) stops the
// notifications.
//
//   sub = status.IsMyTurn.Subscribe([this](bool mine) { gauge.SetActive(mine); });   // keep it
//   status.Round.Subscribe([this](int r) { Show(r); }).AddTo(*this);                // or tie it
//
// It is [[nodiscard]]: a subscription dropped on the floor would end at once.
#include "engine/core/OwnedHandle.hpp"

namespace engine {

using Subscription = OwnedHandle;

}  // namespace engine
