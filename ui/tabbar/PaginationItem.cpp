#include "ui/tabbar/PaginationItem.h"

#include "engine/canvas/graphics/Image.h"

namespace UI {

void PaginationItem::UpdateView(bool isOn, engine::Color activeDotColor) {
    if (_objOn) _objOn->SetActive(isOn);
    if (_objOff) _objOff->SetActive(!isOn);
    if (isOn && dotActive) dotActive->SetColor(activeDotColor);
}

}  // namespace UI
