/*
 * Applies the screen's strips once at start and again whenever the canvas listener asks, until
 * destruction takes it off the list.
 */
#include "ui/screen/ASafeArea.h"

#include "ui/screen/CanvasListener.h"
#include "ui/screen/Screen.h"

namespace lm {

void ASafeArea::Start() {
    FindReferenceAndListener();
    if (_canvasListener) _canvasListener->Add(this);
    UpdateSafeArea();
}

void ASafeArea::OnDestroy() {
    if (_canvasListener) _canvasListener->Remove(this);
}

void ASafeArea::UpdateSafeArea() {
    float reference = 0.0f;
    if (!ReferenceHeight(reference)) return;
    const float screenHeight = Screen::ScreenHeight();
    if (!(screenHeight > 0.0f)) return;
    // A 2400 px screen over a 1200-unit reference gives k = 2, so a 100 px strip becomes 50 units.
    const float k = screenHeight / reference;
    ApplySafeArea(Screen::BottomOffset() / k, Screen::TopOffset() / k);
    OnUpdated.Invoke();
}

}  // namespace lm
