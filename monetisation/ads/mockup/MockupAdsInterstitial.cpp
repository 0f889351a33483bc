/*
 * Shows the placement name on the panel and turns the first close click into one callback followed
 * by a delayed destroy. The children are found by the names "Placement" and "Close", which have to
 * match those the template builder gives them.
 */
#include "monetisation/ads/mockup/MockupAdsInterstitial.h"

#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"

namespace lm {

void MockupAdsInterstitial::Initialize(std::string placement, std::function<void()> closeCallback) {
    _placement = std::move(placement);
    _closeCallback = std::move(closeCallback);
    if (engine::Object* label = GetObject().Find("Placement"))
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText(_placement);
}

void MockupAdsInterstitial::Awake() {
    if (engine::Object* close = GetObject().Find("Close")) _closeButton = close->GetComponent<engine::Button>();
    if (auto* button = _closeButton.Get()) _closeClick = button->onClick().Connect([this] { Close(); });
}

void MockupAdsInterstitial::Close() {
    if (_closed) return;
    // Set before the callback runs, so another click during the callback, or in the delay before
    // the panel is destroyed, does nothing.
    _closed = true;
    if (auto call = std::exchange(_closeCallback, nullptr)) call();
    engine::Object::Destroy(&GetObject(), kDestroyDelay);
}

}  // namespace lm
