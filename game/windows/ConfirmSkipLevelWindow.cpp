/*
 * Shows the price of skipping a level and routes the three buttons to their handlers. Initialize
 * supplies the cost text and the action for one showing; each handler first reports the choice and
 * then closes, and only the Skip handler runs the action in between.
 */
#include "game/windows/ConfirmSkipLevelWindow.h"

#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "game/GameConstants.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/templates/UiTemplate.h"

namespace Client {

using Params = GameConstants::Analytics::Params;

void ConfirmSkipLevelWindow::BuildTemplate(engine::Object& root) {
    lm::UiTemplate t(root, "Windows/ConfirmSkipLevelWindow");
    ConfirmSkipLevelWindow* w = t.Window<ConfirmSkipLevelWindow>();
    t.Panel("Panel", "PopupPanel")
        .Label("Title", "Title", "wnd_confirm_skip_level_title")
        .Panel("Badge", "CostBadge")
            .Image("Coin", "CoinIcon")
            .Label("Cost", "BadgeText", "").Bind(w->_textCoinsCostBadge)
        .End()
        .Button("Skip", "GreenButton", "wnd_confirm_skip_level_btn_title_yes").Bind(w->_buttonSkip)
        .Button("No", "BlueButton", "wnd_confirm_skip_level_btn_title_no").Bind(w->_buttonNo)
        .Button("Back", "CloseButton").Bind(w->_backBtn)
        .End();
}

// The handlers are added once here and read the action only when pressed, so a later Initialize
// can replace it without subscribing again.
void ConfirmSkipLevelWindow::Awake() {
    BaseWindowAnimatedPosAlpha::Awake();
    if (_buttonSkip) _buttonSkip->onClick().Add([this] { OnClickSkip(); });
    if (_buttonNo) _buttonNo->onClick().Add([this] { OnClickNo(); });
    if (_backBtn) _backBtn->onClick().Add([this] { OnClickBack(); });
}

// Call it for each showing: the badge has no text of its own, and the action stored from an
// earlier call would otherwise stay in force.
void ConfirmSkipLevelWindow::Initialize(std::int32_t coinsCost, std::function<void()> onConfirm) {
    lm::AnalyticsManager::SkipLevelPopupShow();
    if (_textCoinsCostBadge) _textCoinsCostBadge->SetText(std::to_string(coinsCost));
    _actionConfirm = std::move(onConfirm);
}

void ConfirmSkipLevelWindow::OnClickSkip() {
    lm::AnalyticsManager::SkipLevelPopupAction(Params::YesKey);
    // Runs while this window is still open; with an empty action Skip only reports and closes.
    if (_actionConfirm) _actionConfirm();
    Close();
}

void ConfirmSkipLevelWindow::OnClickNo() {
    lm::AnalyticsManager::SkipLevelPopupAction(Params::NoThanksKey);
    Close();
}

void ConfirmSkipLevelWindow::OnClickBack() {
    lm::AnalyticsManager::SkipLevelPopupAction(Params::CloseKey);
    Close();
}

}  // namespace Client
