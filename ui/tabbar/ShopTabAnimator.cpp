/*
 * Fades the shop content as a tab page and calls the shop window's own show and hide hooks along
 * the way. Hide reports its start before the fade and its end after it, while Show readies the
 * window first and then fades in. The fast variants change only alpha and raycast blocking and
 * tell the shop nothing.
 */
#include "ui/tabbar/ShopTabAnimator.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Weak.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/bonus/GiftMenuButton.h"
#include "ui/windows/ShopWindow.h"

namespace UI {

void ShopTabAnimator::HideFast() {
    if (!_canvasGroup) return;
    _canvasGroup->SetBlocksRaycasts(false);
    _canvasGroup->SetAlpha(0);
}

void ShopTabAnimator::ShowFast() {
    if (!_canvasGroup) return;
    _canvasGroup->SetBlocksRaycasts(true);
    _canvasGroup->SetAlpha(1);
}

engine::Sequence ShopTabAnimator::Hide() {
    if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(false);
    if (_shopWindow) _shopWindow->OnStartHide();
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetTarget(this);
    if (_canvasGroup) s.Append(engine::tween::DOFade(_canvasGroup, 0.0f, kFadeTime));
    // The window could be destroyed during the fade, so the callback looks it up through a weak
    // reference.
    engine::Weak<lm::ShopWindow> shop(_shopWindow);
    s.AppendCallback([shop] {
        if (lm::ShopWindow* w = shop.Get()) w->OnHided();
    });
    return s;
}

engine::Sequence ShopTabAnimator::Show() {
    // Recorded on each Show, even when no shop window is set.
    Client::GiftMenuButton::UpdateLastOpenedShopWindowTime();
    if (_shopWindow) {
        _shopWindow->OnStartShow();
        _shopWindow->TurnOnContentCanvasGroup();
        _shopWindow->HideFrameLagCover();
    }
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetTarget(this);
    if (_canvasGroup) s.Append(engine::tween::DOFade(_canvasGroup, 1.0f, kFadeTime));
    engine::CanvasGroup* group = _canvasGroup;
    // After a hide has blocked input, the page takes taps again only once the fade has run.
    s.AppendCallback([group] {
        if (group) group->SetBlocksRaycasts(true);
    });
    return s;
}

void ShopTabAnimator::Prepare() { GetObject().SetActive(true); }

}  // namespace UI
