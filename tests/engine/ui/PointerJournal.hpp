/*
 * Turns an object's pointer callbacks into text entries, so that several components given the same
 * vector leave one list in which the order of events across objects can be compared. The handlers
 * share one helper, which stores the pointer id and appends the entry.
 */
#pragma once
// A component that writes every pointer event it gets into a shared journal ("Name:Down", ...).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine::test {

class PointerJournal : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
public:
    explicit PointerJournal(std::vector<std::string>& journal) : journal(journal) {}

    void OnPointerEnter(PointerEventData& data) override { Note("Enter", data); }
    void OnPointerExit(PointerEventData& data) override { Note("Exit", data); }
    void OnPointerDown(PointerEventData& data) override { Note("Down", data); }
    void OnPointerUp(PointerEventData& data) override { Note("Up", data); }
    void OnPointerClick(PointerEventData& data) override { Note("Click", data); }

    // Held by reference, so the vector must outlive the component.
    std::vector<std::string>& journal;
    // Holds only the latest event's id, and 0 until one arrives.
    int lastPointerId = 0;

private:
    void Note(const char* what, const PointerEventData& data) {
        lastPointerId = data.pointerId;
        journal.push_back(gameObject().name + ":" + what);
    }
};

}  // namespace engine::test
