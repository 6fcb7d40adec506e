#pragma once
// An owned registration with an observer hub (an engine::OwnedHandle). While the handle lives the
// observer receives the messages of its code; when the handle is dropped or disposed, the
// registration ends. AddTo hands the handle to a component, so the registration ends when that
// component is destroyed:
//
//   void PieceView::Start() {
//       Observe(DataNotificationManager<EventStateData>::GetInstance(),
//               QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE, this).AddTo(*this);
//   }
//
// A handle outlives what it registered without harm: after a scene unload dropped every
// registration, disposing it changes nothing, also when the observer has registered again since.
#include "engine/core/OwnedHandle.hpp"

namespace Kestrane::Network {

using ObserverHandle = engine::OwnedHandle;

}  // namespace Kestrane::Network
