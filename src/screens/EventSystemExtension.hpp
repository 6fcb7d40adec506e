#pragma once
// Adding a listener for one kind of pointer or selection event to an event trigger from code.
//
//   EventSystemExtension::AddEventTriggerListener(*trigger, engine::EventTriggerType::PointerDown,
//       [this](engine::BaseEventData&) { Hold(); });
//
// Each call appends a new entry with exactly that one handler; existing entries stay, so adding
// the same kind twice gives two entries and two calls per event.
#include <functional>

#include "engine/ui/EventTrigger.hpp"

namespace Kestrane::Common::Extensions {

class EventSystemExtension {
public:
    static void AddEventTriggerListener(engine::EventTrigger& trigger, engine::EventTriggerType eventType,
                                        std::function<void(engine::BaseEventData&)> callback);
};

}  // namespace Kestrane::Common::Extensions
