#pragma once
// Delivery of one UI event to the handler components of an object.
//
//   ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
//   Object* took = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, call);   // bubbles up
//
// Only enabled components on active objects are called. The component list is copied before the
// calls, so a handler may add or destroy components; one destroyed by an earlier handler is
// skipped.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

namespace engine::ExecuteEvents {

template <class Handler>
bool CanHandle(const Object& object) {
    for (const auto& component : object.components()) {
        if (component->IsDestroyed() || !component->isActiveAndEnabled()) continue;
        if (dynamic_cast<Handler*>(component.get())) return true;
    }
    return false;
}

// Calls `call` on every handler of `object`; false when it has none.
template <class Handler, class Call>
bool Execute(Object* object, Call&& call) {
    if (!object || object->IsDestroyed() || !CanHandle<Handler>(*object)) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& component : object->components()) {
        if (dynamic_cast<Handler*>(component.get())) targets.emplace_back(component.get());
    }
    for (const Ref<Component>& target : targets) {
        Component* c = target.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<Handler*>(c));
    }
    return true;
}

// The object itself or its nearest ancestor that has a handler, or nullptr.
template <class Handler>
Object* GetEventHandler(Object* object) {
    for (Object* o = object; o; o = o->parent()) {
        if (!o->IsDestroyed() && CanHandle<Handler>(*o)) return o;
    }
    return nullptr;
}

// Executes on GetEventHandler's object and returns it (nullptr when none handles the event).
template <class Handler, class Call>
Object* ExecuteHierarchy(Object* object, Call&& call) {
    Object* handler = GetEventHandler<Handler>(object);
    if (handler) Execute<Handler>(handler, call);
    return handler;
}

}  // namespace engine::ExecuteEvents
