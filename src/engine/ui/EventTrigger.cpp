#include "engine/ui/EventTrigger.hpp"

namespace engine {

void EventTrigger::Execute(EventTriggerType type, BaseEventData& eventData) {
    // Entries added by a handler run from the next event; the list may grow while this runs.
    const std::size_t count = triggers.size();
    for (std::size_t i = 0; i < count && i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        const Event<BaseEventData&> callback = triggers[i].callback;
        callback.Invoke(eventData);
    }
}

}  // namespace engine
