/*
 * Builds the tween sequence that carries a coin icon from its resting place to a counter and then
 * refreshes the wallet. FromRest strings the other three methods together, and its steps add up to
 * 0.9 s before the landing. Its callbacks run after the call has returned, so they check that the
 * icon, the target and the wallet still exist.
 */
#include "ui/windows/CoinFlight.h"

#include <memory>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/economy/ShopContainer.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"

namespace lm {

void CoinFlight::Reset(engine::RectTransform* icon, engine::CanvasGroup* iconGroup, engine::RectTransform* parent) {
    if (icon) {
        // Running tweens are killed first, or they would overwrite the values set below.
        engine::Tweens::Kill(icon);
        if (parent) icon->SetParent(parent, false);
        icon->SetLocalPosition({0, 0});
        icon->SetLocalScale({1, 1});
    }
    if (iconGroup) {
        engine::Tweens::Kill(iconGroup);
        iconGroup->SetAlpha(1.0f);
    }
}

engine::Sequence CoinFlight::Fly(engine::RectTransform* icon, engine::CanvasGroup* iconGroup) {
    engine::Sequence s = engine::Tweens::NewSequence();
    if (!icon) return s;
    engine::Weak<engine::RectTransform> rect(icon);
    const std::vector<engine::Vec2> points{{-200.0f, -600.0f}, {0.0f, 0.0f}};
    s.Append(engine::Tweens::Path<engine::Vec2>(
                 [rect] {
                     engine::RectTransform* r = rect.Get();
                     return r ? r->localPosition() : engine::Vec2{};
                 },
                 [rect](engine::Vec2 p) {
                     if (engine::RectTransform* r = rect.Get()) r->SetLocalPosition(p);
                 },
                 points, kPathTime, kPathResolution)
                 .SetTarget(icon));
    // Insert places these by time from the start, so they overlap the path: the shrink runs from
    // 0.1 to 0.5 s and ends with it, the fade from 0.3 to 0.4 s, so the coin is invisible for its
    // last 0.1 s.
    s.Insert(kScaleDelay, engine::tween::DOScale(icon, kEndScale, kScaleTime));
    s.Insert(kFadeDelay, engine::tween::DOFade(iconGroup, 0.0f, kFadeTime));
    return s;
}

void CoinFlight::Land(Client::ShopContainer* wallet) {
    AudioManager<AudioKeys::SoundClip>::Play(AudioKeys::SoundClip::CoinsAdd, 1.0f, 1.0f, false);
    if (wallet) wallet->UpdateVisible(Client::CurrencyType::Coin);
}

engine::Sequence CoinFlight::FromRest(engine::RectTransform* icon, engine::CanvasGroup* iconGroup,
                                      engine::RectTransform* rest, engine::RectTransform* target,
                                      Client::ShopContainer* wallet) {
    Reset(icon, iconGroup, rest);
    engine::Sequence s = engine::Tweens::NewSequence();
    engine::Weak<engine::RectTransform> iconRef(icon), targetRef(target);
    // The wallet is a raw pointer, so its lifetime token is kept beside it; a null wallet gives an
    // empty token, which counts as expired, and Land then just plays the sound.
    std::weak_ptr<bool> walletLife = wallet ? wallet->Lifetime() : std::weak_ptr<bool>{};
    s.AppendInterval(kRestWait);
    s.AppendCallback([iconRef, targetRef] {
        engine::RectTransform* i = iconRef.Get();
        engine::RectTransform* t = targetRef.Get();
        // The path ends at the parent's origin, so the icon must change parent before Fly starts;
        // if either object is gone, it keeps its old parent.
        if (i && t) i->SetParent(t, true);
    });
    s.AppendInterval(kRestWait);
    s.Append(Fly(icon, iconGroup));
    s.AppendCallback([wallet, walletLife] { Land(walletLife.expired() ? nullptr : wallet); });
    return s;
}

}  // namespace lm
