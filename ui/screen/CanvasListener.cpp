/*
 * Keeps weak lists of the adapters and, on each size change of its own rectangle, walks them
 * through ApplyAll.
 */
#include "ui/screen/CanvasListener.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "ui/screen/ABannerArea.h"
#include "ui/screen/ASafeArea.h"

namespace lm {

void CanvasListener::Awake() {
    if (auto* rect = GetComponent<engine::RectTransform>())
        _sizeChanged = rect->OnSizeChanged().Connect([this] { ApplyAll(); });
}

void CanvasListener::Add(ABannerArea* item) {
    // Duplicates are kept, so an adapter must register once or it is updated twice per pass.
    if (item) _aBannerAreas.emplace_back(item);
}
void CanvasListener::Add(ASafeArea* item) {
    if (item) _aSafeAreas.emplace_back(item);
}
void CanvasListener::Remove(ABannerArea* item) {
    // Entries whose object has gone are swept out along with the item.
    std::erase_if(_aBannerAreas, [item](const engine::Weak<ABannerArea>& w) { return w.Get() == item || !w.Alive(); });
}
void CanvasListener::Remove(ASafeArea* item) {
    std::erase_if(_aSafeAreas, [item](const engine::Weak<ASafeArea>& w) { return w.Get() == item || !w.Alive(); });
}

void CanvasListener::ApplyAll() {
    // Copies: an adapter may register or leave while the others apply.
    const auto banners = _aBannerAreas;
    for (const auto& b : banners)
        if (ABannerArea* area = b.Get()) area->UpdateBannerArea();
    // Copied only after the banners have run, so a safe area registered by one of them is still
    // included.
    const auto safeAreas = _aSafeAreas;
    for (const auto& s : safeAreas)
        if (ASafeArea* area = s.Get()) area->UpdateSafeArea();
    OnDimensionsChanged.Invoke();
}

}  // namespace lm
