/*
 * Listens to two triggers, a canvas resize and a banner change, and funnels both into
 * UpdateBannerArea, which subclasses finish in ApplyBannerArea.
 */
#include "ui/screen/ABannerArea.h"

#include "engine/canvas/RectTransform.h"
#include "monetisation/ads/AdsManager.h"
#include "ui/screen/CanvasListener.h"
#include "ui/screen/Screen.h"

namespace lm {

void ABannerArea::Start() {
    FindReferenceAndListener();
    if (_canvasListener) _canvasListener->Add(this);
    _bannerChange = AdsManager::OnBannerEnableChange.Connect([this](bool banner) { AdsManagerOnBannerEnableChange(banner); });
    UpdateBannerArea();
}

void ABannerArea::OnDestroy() {
    if (_canvasListener) _canvasListener->Remove(this);
    // The handler captures this, so it must not outlive the object.
    _bannerChange.Disconnect();
}

float ABannerArea::BannerHeight() {
    float reference = 0.0f;
    return ReferenceHeight(reference) ? AdsManager::GetBannerHeight(reference) : 0.0f;
}

void ABannerArea::UpdateBannerArea() {
    float reference = 0.0f;
    // Without this test BannerHeight would turn a missing reference into 0 and the element would
    // be laid out as if there were no banner. The negated comparison also rejects NaN.
    if (!ReferenceHeight(reference) || !(Screen::ScreenHeight() > 0.0f)) return;
    ApplyBannerArea(BannerHeight());
    OnUpdated.Invoke();
}

void ABannerArea::AdsManagerOnBannerEnableChange(bool /*banner*/) { UpdateBannerArea(); }

}  // namespace lm
