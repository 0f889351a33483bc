/*
 * Builds a row of dots from a template and repaints it whenever the page changes. Initialise
 * clears the holder, creates the dots and selects the first; later calls to UpdateView only
 * recolour and toggle what exists.
 */
#include "game/tutorial/PaginationView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/templates/TemplateRegistry.h"
#include "ui/tabbar/PaginationItem.h"

namespace Client::Scripts::UI::UI::Components {

void PaginationView::Initialise(int count) {
    Cleanup();
    // Without a holder there are no dots, and UpdateView then loops over nothing.
    if (!_parentForItems) return;
    for (int i = 0; i < count; ++i) {
        auto* item = engine::templates::TemplateRegistry::Instantiate<::UI::PaginationItem>(
            _paginationItemPrefab, &_parentForItems->GetObject(), false);
        if (!item) {
            engine::Log::Error("[PaginationView] no dot template \"{}\"", _paginationItemPrefab);
            // Dots made before the failure stay listed, but the first page is not selected.
            return;
        }
        item->GetObject().SetName("Dot_" + std::to_string(i));
        _paginationItems.push_back(item);
    }
    UpdateView(0);
}

engine::Color PaginationView::ColorOf(int index) const {
    if (index < 0 || index >= static_cast<int>(_colorsActiveDot.size())) return engine::Color::White();
    return _colorsActiveDot[static_cast<std::size_t>(index)];
}

// A page outside the row matches no dot and turns them all off.
void PaginationView::UpdateView(int pageNum) {
    for (std::size_t i = 0; i < _paginationItems.size(); ++i)
        _paginationItems[i]->UpdateView(static_cast<int>(i) == pageNum, ColorOf(static_cast<int>(i)));
}

void PaginationView::Cleanup() {
    // The pointers are dropped first, so the list does not keep dots that are destroyed below.
    _paginationItems.clear();
    if (!_parentForItems) return;
    // Works on a copy, because destroying a child changes the holder's own list during the loop.
    const std::vector<engine::Object*> children = _parentForItems->GetObject().Children();
    for (engine::Object* child : children) engine::Object::DestroyImmediate(child);
}

}  // namespace Client::Scripts::UI::UI::Components
