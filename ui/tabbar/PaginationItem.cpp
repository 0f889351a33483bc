/*
 * Builds the template of a page dot and switches a dot between its two looks. BuildTemplate
 * stretches both images over a square of 36 by 36 units and hands them to the item for UpdateView
 * to toggle.
 */
#include "ui/tabbar/PaginationItem.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"

namespace UI {

void PaginationItem::BuildTemplate(engine::Object& root) {
    auto* rect = root.GetOrAddComponent<engine::RectTransform>();
    rect->SetSizeDelta({kSize, kSize});
    auto* item = root.AddComponent<PaginationItem>();
    auto dot = [rect](const char* name, const char* sprite, engine::Color color) {
        engine::RectTransform* part = engine::UIFactory::CreateStretched(name, rect);
        auto* image = part->GetObject().AddComponent<engine::Image>();
        image->SetSprite(sprite);
        image->SetColor(color);
        // The images take no part in raycasts, so they do not catch taps.
        image->SetRaycastTarget(false);
        return image;
    };
    engine::Image* off = dot("Off", "Shapes/Ring", {0.78f, 0.75f, 0.69f, 1.0f});
    engine::Image* on = dot("On", "Shapes/Circle", engine::Color::White());
    item->SetParts(&on->GetObject(), &off->GetObject(), on);
}

void PaginationItem::UpdateView(bool isOn, engine::Color activeDotColor) {
    if (_objOn) _objOn->SetActive(isOn);
    if (_objOff) _objOff->SetActive(!isOn);
    // A dot that is off keeps its old colour, which is replaced when it turns on.
    if (isOn && dotActive) dotActive->SetColor(activeDotColor);
}

}  // namespace UI
