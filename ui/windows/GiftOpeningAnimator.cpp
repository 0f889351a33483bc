/*
 * Builds the gift box's images from the asset and plays the opening over them. Build ends by
 * calling Dispose, so the closed pose is written in one place and serves both a new box and one
 * that has been played. Play returns one sequence for the lid's moves and the shadows, but the
 * lid's turn is a separate tween started from a callback, so Dispose has to kill tweens on each
 * animated part as well as on the component.
 */
#include "ui/windows/GiftOpeningAnimator.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/TemplateValues.h"
#include "ui/templates/UiTemplate.h"

namespace lm {
namespace {

// Takes the value whole or not at all: a missing key, an array like [0, 0] or a non-number element
// gives the fallback, not a partly filled vector.
engine::Vec3 GetVec3(const Client::TemplateValues& values, std::string_view key, engine::Vec3 fallback) {
    const engine::Json& j = values.Values();
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const auto& v : *it)
        if (!v.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

engine::RectTransform* RectOf(engine::Component* c) {
    return c ? c->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

GiftOpeningAnimator* GiftOpeningAnimator::Build(engine::Object& object) {
    UiTemplate t(object, kValuesName);
    const Client::TemplateValues values(kValuesName);
    auto* w = object.AddComponent<GiftOpeningAnimator>();
    t.Group("ShadowPlace")
            .Image("ShadowClosed", "GiftShadow").With<engine::CanvasGroup>(&w->_shadowStart)
            .Image("ShadowOpen", "GiftShadow").With<engine::CanvasGroup>(&w->_shadowEnd)
        .End()
        .Image("Body", "GiftBody")
        .Group("LidPlace")
            .Image("Lid", "GiftLid").Bind(w->_boxCover)
        .End();
    // Each field's header default is passed as its own fallback.
    w->_pos1 = values.GetVec2("pos1", w->_pos1);
    w->_shadowPos = values.GetVec2("shadowPos", w->_shadowPos);
    w->_pos2 = values.GetVec2("pos2", w->_pos2);
    w->_pos3 = values.GetVec2("pos3", w->_pos3);
    w->_rotate1 = GetVec3(values, "rotate1", w->_rotate1);
    w->Dispose();
    return w;
}

engine::Sequence GiftOpeningAnimator::Play() {
    using namespace engine::tween;
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetTarget(this);
    s.Append(DOAnchorPos(_boxCover, _pos1, kMoveTime));
    s.Join(DOAnchorPos(RectOf(_shadowStart), _shadowPos, kMoveTime));
    s.Join(DOFade(_shadowStart, 0.0f, kShadowFadeTime));
    engine::Weak<GiftOpeningAnimator> self(this);
    // Starts 0.3 s in, when the first move ends, and lasts 0.6 s, so the turn spans the two 0.3 s
    // moves that follow. Only the z angle is used.
    s.AppendCallback([self] {
        if (GiftOpeningAnimator* a = self.Get())
            DOLocalRotate(a->_boxCover, a->_rotate1.z, kRotateTime);
    });
    s.Append(DOAnchorPos(_boxCover, _pos2, kMoveTime));
    s.Append(DOAnchorPos(_boxCover, _pos3, kMoveTime));
    // Joined to the last move: 0.2 s of delay plus 0.1 s of fade fill its 0.3 s, so the open
    // shadow is complete as the lid lands.
    s.Join(DOFade(_shadowEnd, 1.0f, kOpenShadowFadeTime).SetDelay(kOpenShadowDelay));
    return s;
}

void GiftOpeningAnimator::Dispose() {
    // Tweens are killed before the values are reset, since one still running would write over the
    // closed pose.
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(_boxCover);
    if (_boxCover) {
        _boxCover->SetAnchoredPosition({0, 0});
        _boxCover->SetLocalEulerAngles({0, 0, 0});
    }
    if (engine::RectTransform* shadow = RectOf(_shadowStart)) {
        engine::Tweens::Kill(shadow);
        shadow->SetAnchoredPosition({0, 0});
    }
    if (_shadowStart) {
        engine::Tweens::Kill(_shadowStart);
        _shadowStart->SetAlpha(1.0f);
    }
    if (_shadowEnd) {
        engine::Tweens::Kill(_shadowEnd);
        _shadowEnd->SetAlpha(0.0f);
    }
}

}  // namespace lm
