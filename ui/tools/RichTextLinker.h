#pragma once
// Reports which link of a rich text was tapped: on a click on its text, the
// link under the pointer (<link="id">...</link>) raises OnLink with its id; a
// tap outside every link raises nothing. The text must take taps (its
// raycast target on).

#include <string>

#include "engine/canvas/events/EventHandlers.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace lm {

class RichTextLinker : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Event<std::string> OnLink;

    void OnPointerClick(engine::PointerEventData& data) override;
};

}  // namespace lm
