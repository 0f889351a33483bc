/*
 * A notice whose Close override reports the action and then hands the stored callback to the base
 * class's closing overload. Initialize has to run for each opening, because closing uses the
 * callback up.
 */
#include "ui/windows/NoRewardsTodayWindow.h"

#include <utility>

#include "engine/canvas/widgets/Button.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/templates/UiTemplate.h"

namespace lm {

void NoRewardsTodayWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/NoRewardsTodayWindow");
    NoRewardsTodayWindow* w = t.Window<NoRewardsTodayWindow>();
    t.Panel("Panel", "PopupPanel")
        .Label("Title", "Title", "bonus_gift_no_rewards_title")
        .Label("Description", "Body", "bonus_gift_no_rewards_subtitle")
        .Button("Ok", "GreenButton", "bonus_gift_no_rewards_btn").Bind(w->_okBtn)
        .Button("Close", "CloseButton").Bind(w->_closeButton)
        .End();
}

void NoRewardsTodayWindow::Awake() {
    BaseWindowAnimatedPosAlpha::Awake();
    if (_okBtn) _okBtn->onClick().Add([this] { Close(); });
}

void NoRewardsTodayWindow::Initialize(std::function<void()> onClose) {
    AnalyticsManager::BonusGiftShow();
    _onClose = std::move(onClose);
}

// The exchange empties _onClose before the base gets the action, so a second tap during the hide
// passes on an empty one.
engine::Sequence NoRewardsTodayWindow::Close() {
    AnalyticsManager::BonusGiftAction(kCloseAction);
    return Close(std::exchange(_onClose, nullptr));
}

}  // namespace lm
