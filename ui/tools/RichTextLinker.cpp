/*
 * Looks up the Text on its own object at each click; without one, the click is ignored.
 */
#include "ui/tools/RichTextLinker.h"

#include "engine/canvas/events/PointerEventData.h"
#include "engine/canvas/graphics/Text.h"

namespace lm {

void RichTextLinker::OnPointerClick(engine::PointerEventData& data) {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    if (auto link = text->FindLinkAt(data.position)) OnLink.Invoke(*link);
}

}  // namespace lm
