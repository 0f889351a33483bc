#pragma once
// The row of step dots: one dot per page from the dot template under its
// holder, the current one on in its own colour (one colour per dot, from
// the screen's template). Main thread only.

#include <string>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}
namespace UI {
class PaginationItem;
}

namespace Client::Scripts::UI::UI::Components {

class PaginationView : public engine::Component {
public:
    // Template parts.
    void SetParts(std::string itemPrefab, engine::RectTransform* parentForItems, std::vector<engine::Color> colors) {
        _paginationItemPrefab = std::move(itemPrefab);
        _parentForItems = parentForItems;
        _colorsActiveDot = std::move(colors);
    }

    // Cleanup, then count dots named "Dot_<i>", then page 0.
    void Initialise(int count);
    // Dot i on when i is the page, in colour i (white past the list's end).
    void UpdateView(int pageNum);
    // Forgets the dots and destroys every child of the holder.
    void Cleanup();

    const std::vector<::UI::PaginationItem*>& Items() const { return _paginationItems; }
    engine::Color ColorOf(int index) const;

private:
    std::string _paginationItemPrefab;
    engine::RectTransform* _parentForItems = nullptr;
    std::vector<engine::Color> _colorsActiveDot;
    std::vector<::UI::PaginationItem*> _paginationItems;
};

}  // namespace Client::Scripts::UI::UI::Components
