/*
 * Runs the booster overlay from one tap to its removal. Show takes the pet and its old parent,
 * prepares the hints or the brushes group, and starts two independent sequences: a fade and an
 * endless button pulse. A tap calls Hide, which notifies the caller at once and undoes the rest in
 * the callback at the end of the fade-out. The choice made in Show is remembered, so Hide fades
 * the same group.
 */
#include "game/tutorial/BoosterTutorial.h"

#include <string>
#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"
#include "game/RemoteKey.h"
#include "monetisation/ads/AdsManager.h"
#include "runtime/extensions/StringExtensions.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Client {
namespace {
namespace tw = engine::tween;
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;

void SetAlpha(engine::CanvasGroup* group, float alpha) {
    if (group) group->SetAlpha(alpha);
}
}  // namespace

void BoosterTutorial::Show(bool isHints, engine::RectTransform* pet, engine::RectTransform* petParent,
                           std::function<void()> onHided) {
    _actionOnHided = std::move(onHided);
    _screenClick.Listen([this] { Hide(); });
    lm::AdsManager::SetBannerActive(false);

    _isHints = isHints;
    _pet = pet;
    _originalPetParent = petParent;
    if (_pet && _parts.petParent) _pet->SetParent(_parts.petParent, true);
    GetObject().SetActive(true);
    // Everything starts transparent, because the fade below animates from the current alpha and an
    // earlier showing may have left other values.
    SetAlpha(_parts.staticCanvasGroup, 0.0f);
    SetAlpha(_parts.tutor1CanvasGroup, 0.0f);
    SetAlpha(_parts.tutor2CanvasGroup, 0.0f);
    if (_parts.bg) {
        engine::Color c = _parts.bg->color();
        c.a = 0.0f;
        _parts.bg->SetColor(c);
    }
    // The two groups share the overlay, so one is switched on and the other off.
    if (_parts.tutor1CanvasGroup) _parts.tutor1CanvasGroup->GetObject().SetActive(isHints);
    if (_parts.tutor2CanvasGroup) _parts.tutor2CanvasGroup->GetObject().SetActive(!isHints);

    if (isHints) {
        lm::AnalyticsManager::TutorialHintShow();
        AppData::SetBoostersTutorialShowed(true);
        if (_parts.prompt) _parts.prompt->SetText(lm::StringExtensions::Translate("booster_tutor_prompt_1"));
        if (_parts.hintCost) _parts.hintCost->SetText(std::to_string(Remote::GetInt(lm::RemoteKey::hint_cost)));
        if (_parts.skipCost) _parts.skipCost->SetText(std::to_string(Remote::GetInt(lm::RemoteKey::skip_cost)));
    } else {
        lm::AnalyticsManager::TutorialBrushShow();
        if (_parts.prompt) _parts.prompt->SetText(lm::StringExtensions::Translate("booster_tutor_prompt_2"));
        AppData::SetFeaturesTutorialShowed(true);
    }

    // A hide still fading would otherwise reach its closing callback and deactivate the overlay
    // that was just shown.
    _fade.Kill();
    _fade = engine::Tweens::NewSequence();
    // Joined tweens start together, so backdrop, shared parts and chosen group are fully in after
    // 0.5 s.
    if (_parts.bg) _fade.Join(tw::DOFade(_parts.bg, kDimAlpha, kFadeTime));
    if (_parts.staticCanvasGroup) _fade.Join(tw::DOFade(_parts.staticCanvasGroup, 1.0f, kFadeTime));
    if (Chosen()) _fade.Join(tw::DOFade(Chosen(), 1.0f, kFadeTime));

    _bouncingBtns.Kill();
    _bouncingBtns = engine::Tweens::NewSequence();
    for (engine::RectTransform* element : _parts.bouncingElements) {
        if (!element) continue;
        engine::Sequence pulse = engine::Tweens::NewSequence();
        pulse.Append(tw::DOScale(element, kPulseScale, kPulseTime)).Append(tw::DOScale(element, 1.0f, kPulseTime));
        // Inserting at time zero makes all the buttons pulse in step instead of one after another.
        _bouncingBtns.Insert(0.0f, pulse);
    }
    // The empty callback only stretches the loop: the pulse takes 0.2 + 0.2 = 0.4 s, and the
    // buttons then rest for 3.6 s until the 4 s mark.
    _bouncingBtns.InsertCallback(kPulsePeriod, [] {});
    _bouncingBtns.SetLoops(-1);
}

void BoosterTutorial::Hide() {
    _screenClick.Stop();
    // The action is taken out before it runs, so a second Hide finds nothing to call. It runs as
    // the fade-out begins, while the overlay is still visible.
    if (auto action = std::exchange(_actionOnHided, nullptr)) action();
    _fade.Kill();
    _fade = engine::Tweens::NewSequence();
    if (_parts.bg) _fade.Join(tw::DOFade(_parts.bg, 0.0f, kFadeTime));
    if (_parts.staticCanvasGroup) _fade.Join(tw::DOFade(_parts.staticCanvasGroup, 0.0f, kFadeTime));
    if (Chosen()) _fade.Join(tw::DOFade(Chosen(), 0.0f, kFadeTime));
    engine::Object* self = &GetObject();
    _fade.AppendCallback([this, self] {
        self->SetActive(false);
        // The pet goes back only now, so it stays above the dimming for as long as there is any.
        if (_pet && _originalPetParent) _pet->SetParent(_originalPetParent, true);
        lm::AdsManager::SetBannerActive(true);
        _bouncingBtns.Kill();
        // Killing the pulse can leave a button anywhere between 1.0 and 1.1, so the scale is put
        // back by hand.
        for (engine::RectTransform* element : _parts.bouncingElements)
            if (element) element->SetLocalScale({1.0f, 1.0f});
    });
}

void BoosterTutorial::OnDestroy() {
    // The fade's closing callback uses this component, so it must not outlive it.
    _fade.Kill();
    _bouncingBtns.Kill();
    _screenClick.Drop();
}

}  // namespace Client
