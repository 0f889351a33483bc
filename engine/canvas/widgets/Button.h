#pragma once
// A clickable control: a click on it (see PointerInput for when a release
// clicks) raises onClick while it is active and interactable.

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Add(handler) returns an id for Remove(id); Clear() removes all.
    Event<>& onClick() { return _onClick; }

    void OnPointerClick(PointerEventData& d) override;
    // Clicks from code, with the same checks as a pointer click.
    void Press();

private:
    Event<> _onClick;
};

}  // namespace engine
