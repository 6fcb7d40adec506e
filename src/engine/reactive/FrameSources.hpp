#pragma once
// The link between reactive streams and the frame clock of the runtime current when they are
// subscribed.
#include <functional>

#include "engine/reactive/Subscription.hpp"

namespace engine::detail {

// Calls `tick` in every frame's timers/tweens phase until the subscription is disposed.
Subscription EveryFrame(std::function<void()> tick);
double FrameTime();
long FrameCount();

// Frame times are sums of doubles; a timer due "exactly now" must not slip a frame.
inline constexpr double kFrameTimeSlack = 1e-9;

}  // namespace engine::detail
