/*
 * Keeps callbacks in the order added and runs those whose type matches an incoming event.
 */
#include "engine/canvas/events/EventTrigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type, std::function<void(PointerEventData&)> callback) {
    auto e = std::make_shared<Entry>(type);
    if (callback) e->callback.Add(std::move(callback));
    _entries.push_back(e);
    return *e;
}

void EventTrigger::RemoveAllEntries() {
    _entries.clear();
    ++_generation;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& d) {
    // The copy keeps entries alive if a callback clears the list; entries added meanwhile wait for
    // the next event.
    auto snapshot = _entries;
    const auto gen = _generation;
    for (auto& e : snapshot) {
        if (_generation != gen) return;  // cleared by a callback
        if (e->eventId == type) e->callback.Invoke(d);
    }
}

}  // namespace engine
