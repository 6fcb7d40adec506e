/*
 * Wraps a caller's handler in a new trigger entry and appends it to the trigger's list.
 */
#include "screens/EventSystemExtension.hpp"

#include <utility>

namespace Kestrane::Common::Extensions {

void EventSystemExtension::AddEventTriggerListener(engine::EventTrigger& trigger, engine::EventTriggerType eventType,
                                                   std::function<void(engine::BaseEventData&)> callback) {
    engine::EventTrigger::Entry entry;
    entry.eventID = eventType;
    entry.callback.Add([callback = std::move(callback)](engine::BaseEventData& data) {
        // An empty function is accepted: its entry is added but does nothing when the event fires.
        if (callback) callback(data);
    });
    trigger.triggers.push_back(std::move(entry));
}

}  // namespace Kestrane::Common::Extensions
