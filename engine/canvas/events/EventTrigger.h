#pragma once
// Pointer events turned into callbacks per event type. The trigger handles
// every pointer event, so its object also takes the drag when the press
// begins on it or under it.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/canvas/events/EventHandlers.h"
#include "engine/canvas/events/PointerEventData.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    struct Entry {
        EventTriggerType eventId;
        Event<PointerEventData&> callback;
        explicit Entry(EventTriggerType id) : eventId(id) {}
    };

    // Appends an entry of the type with one callback; entries run in the order added.
    Entry& AddEntry(EventTriggerType type, std::function<void(PointerEventData&)> callback);
    // Entries removed during an event are not called afterwards.
    void RemoveAllEntries();
    std::size_t EntryCount() const { return _entries.size(); }
    const std::vector<std::shared_ptr<Entry>>& Entries() const { return _entries; }

    void OnPointerEnter(PointerEventData& d) override { Run(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { Run(EventTriggerType::PointerExit, d); }
    void OnPointerDown(PointerEventData& d) override { Run(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Run(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Run(EventTriggerType::PointerClick, d); }
    void OnBeginDrag(PointerEventData& d) override { Run(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Run(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Run(EventTriggerType::EndDrag, d); }

private:
    void Run(EventTriggerType type, PointerEventData& d);
    std::vector<std::shared_ptr<Entry>> _entries;
    std::uint64_t _generation = 0;
};

}  // namespace engine
