/*
 * Shows gift progress as a slider and a text that are kept in step. SetView sets both at once,
 * while PlayFillAnimation slides the bar first and changes the text when the slide is over. The
 * view stores no numbers itself: the slider holds the maximum, so SetView has to come before the
 * animation.
 */
#include "ui/windows/GiftProgressView.h"

#include <cmath>
#include <string>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "runtime/extensions/StringExtensions.h"
#include "runtime/extensions/TextFormat.h"
#include "ui/templates/UiTemplate.h"

namespace lm {

GiftProgressView* GiftProgressView::Build(engine::Object& object) {
    UiTemplate t(object, kValuesName);
    auto* view = object.AddComponent<GiftProgressView>();
    view->_slider = object.AddComponent<engine::Slider>();
    view->_slider->SetInteractable(false);
    engine::RectTransform* fill = nullptr;
    t.Image("Track", "BarTrack")
        .Image("Fill", "BarFill").Bind(fill).With<engine::CanvasGroup>(&view->_fillPartCanvasGroup)
        .Label("Title", "BarText", "").Bind(view->_title);
    fill->SetStretch();
    view->_slider->SetFillRect(fill);
    return view;
}

void GiftProgressView::Initialize(int levelCurrent, int levelToGift) { SetView(levelCurrent, 0, levelToGift); }

// At zero or below the fill is made transparent, so an empty bar shows no trace of it.
void GiftProgressView::SetView(int currentValue, int minValue, int maxValue) {
    SetText(currentValue, maxValue);
    if (_slider) {
        _slider->SetMinValue(static_cast<float>(minValue));
        _slider->SetMaxValue(static_cast<float>(maxValue));
        _slider->SetValue(static_cast<float>(currentValue));
    }
    if (_fillPartCanvasGroup) _fillPartCanvasGroup->SetAlpha(currentValue <= 0 ? 0.0f : 1.0f);
}

void GiftProgressView::SetText(int currentValue, int maxValue) {
    if (_title)
        _title->SetText(FormatText("{0}/{1} {2}", currentValue, maxValue, StringExtensions::Translate(kTextKey)));
}

engine::Sequence GiftProgressView::PlayFillAnimation(int value) {
    engine::Sequence s = engine::Tweens::NewSequence();
    if (!GetObject().ActiveInHierarchy()) return s;
    s.SetTarget(this);
    s.Append(engine::tween::DOValue(_slider, static_cast<float>(value), kFillTime));
    // After SetView(0, 0, 5) the fill is transparent, so the step to 1 must also fade it in; after
    // SetView(1, 0, 5) it is already opaque.
    if (value == 1) s.Join(engine::tween::DOFade(_fillPartCanvasGroup, 1.0f, kFillPartFadeTime));
    engine::Weak<GiftProgressView> self(this);
    // The maximum is read back from the slider, which holds floats, hence the rounding. Without a
    // slider the value stands in for it, so 3 would read "3/3".
    s.AppendCallback([self, value] {
        if (GiftProgressView* v = self.Get())
            v->SetText(value, v->_slider ? static_cast<int>(std::lround(v->_slider->maxValue())) : value);
    });
    return s;
}

}  // namespace lm
