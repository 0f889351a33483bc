/*
 * Runs a panel that pays out at most once and closes once. Awake finds the buttons by child name
 * and wires their clicks, Initialize hands over the callbacks, and each tap uses up its callback.
 */
#include "monetisation/ads/mockup/MockupAdsReward.h"

#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"

namespace lm {

void MockupAdsReward::Initialize(std::string placement, std::function<void()> closeCallback,
                                 std::function<void()> rewardCallback) {
    _placement = std::move(placement);
    _closeCallback = std::move(closeCallback);
    _rewardCallback = std::move(rewardCallback);
    if (engine::Object* label = GetObject().Find("Placement"))
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText(_placement);
}

void MockupAdsReward::Awake() {
    auto find = [this](const char* name) -> engine::Object* { return GetObject().Find(name); };
    if (engine::Object* o = find("Close")) _closeButton = o->GetComponent<engine::Button>();
    if (engine::Object* o = find("Reward")) _rewardButton = o->GetComponent<engine::Button>();
    if (engine::Object* o = find("Status")) _statusText = o->GetComponent<engine::Text>();
    if (auto* button = _closeButton.Get()) _closeClick = button->onClick().Connect([this] { Close(); });
    if (auto* button = _rewardButton.Get()) _rewardClick = button->onClick().Connect([this] { Reward(); });
}

void MockupAdsReward::Reward() {
    if (_closed) return;
    if (auto* text = _statusText.Get()) text->SetText(kGrantedText);
    if (auto* button = _rewardButton.Get()) button->SetInteractable(false);
    // The exchange empties the member before the call, so a tap or re-entry during the callback
    // finds nothing left to run.
    if (auto call = std::exchange(_rewardCallback, nullptr)) call();
}

void MockupAdsReward::Close() {
    if (_closed) return;
    // Set before the callback runs: the object outlives the close by kDestroyDelay, and both
    // handlers must ignore taps until then.
    _closed = true;
    // A reward not claimed before closing is forfeited.
    _rewardCallback = nullptr;
    if (auto call = std::exchange(_closeCallback, nullptr)) call();
    engine::Object::Destroy(&GetObject(), kDestroyDelay);
}

}  // namespace lm
