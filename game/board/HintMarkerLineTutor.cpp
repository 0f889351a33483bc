/*
 * Plays a drawing demonstration as one tween sequence: the bar grows and shrinks by size and pivot
 * while a plain hand image travels with it. BuildTemplate makes two hands, the frame-animated one
 * for ShowHandLoop and the plain one for ShowLine. DoInit only sets the mask's scale and fades the
 * stroke in. ShowLine reads the bar's current size and place as the full ones, so the bar must be
 * laid out before it is called.
 */
#include "game/board/HintMarkerLineTutor.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/TemplateValues.h"
#include "game/board/GradientMarkerLine.h"
#include "game/board/HandAnim.h"
#include "game/board/HintMarkerLine.h"

namespace Quillon {
void HintMarkerLineTutor::BuildTemplate(engine::Object& root, const Client::TemplateValues& values) {
    auto* line = root.AddComponent<HintMarkerLineTutor>();
    BuildParts(root, *line, values);
    // BuildParts must have run by now, since it supplies the bar that carries the gradient.
    line->_gradient = line->_line->GetObject().AddComponent<engine::GradientEffect>();
    line->_gradient->SetDirection(GradientDirectionFrom(values.GetString("direction", "Horizontal")));
    line->_gradientColors = values.GetColorPairs("gradients");
    line->_maskImage = AddBarPart(*line, "Mask", values.GetString("mask", "Markers/TutorMask"),
                                  values.GetColor("maskColor", engine::Color::White()));

    engine::RectTransform* hand = engine::UIFactory::CreateObject("Hand", &root);
    HandAnim::BuildTemplate(hand->GetObject());
    line->_handAnim = engine::Weak<HandAnim>(hand->GetObject().GetComponent<HandAnim>());
    line->_handAnim->SetHideTime(kHandHideTime);

    const Client::TemplateValues handValues(HandAnim::kTemplateName);
    engine::RectTransform* newHand = engine::UIFactory::CreateObject("NewHand", &root);
    // Size and pivot come from the animated hand's template, so both hands point from the same
    // spot unless that template lacks them.
    newHand->SetSizeDelta(handValues.GetVec2("size", {140, 140}));
    newHand->SetPivot(handValues.GetVec2("pivot", {0.35f, 0.9f}));
    auto* image = newHand->GetObject().AddComponent<engine::Image>();
    image->SetSprite(values.GetString("handSprite", "Hand/Frame_0"));
    image->SetRaycastTarget(false);
    line->_rectTransformNewHand = newHand;
    line->_canvasGroupNewHand = newHand->GetObject().AddComponent<engine::CanvasGroup>();
    line->_canvasGroupNewHand->SetAlpha(0.0f);
}

void HintMarkerLineTutor::DoInit(int /*colorIndex*/) {
    if (_maskImage) _maskImage->SetPixelsPerUnitMultiplier(TextureMultiplier(_width));
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0.0f);
        _showTween.Kill();
        _showTween = engine::tween::DOFade(_canvasGroup, 1.0f, kShowTime);
    }
}

void HintMarkerLineTutor::SetPivotKeepingPlace(float pivotX) {
    engine::RectTransform* bar = LineRect();
    // Moving the pivot alone would shift the bar. For a bar 300 long, going from pivot 0 to 1
    // moves the position by 300, and both ends stay put.
    const float shift = (pivotX - bar->pivot().x) * bar->sizeDelta().x;
    bar->SetPivot({pivotX, 0.5f});
    bar->SetAnchoredPosition(bar->anchoredPosition() + engine::Vec2{shift, 0});
}

void HintMarkerLineTutor::ShowLine(engine::RectTransform* endCell, engine::RectTransform* handParent,
                                   int lettersCount, int colorIndex, bool isLooped) {
    engine::RectTransform* bar = LineRect();
    if (!bar || !endCell) return;
    _currentIndex = colorIndex;
    ApplyGradient(_gradient, _gradientColors, colorIndex);
    HandAnim* hand = _handAnim.Get();
    TurnForUpsideDownBoard(RectTransform(), _rectTransformNewHand, handParent);
    // The stroke was handled by the call above, so only the other hand is passed here.
    if (hand) TurnForUpsideDownBoard(nullptr, hand->RectTransform(), handParent);
    _startAnchoredPosition = bar->anchoredPosition();

    const float w = _width, h = _width * 0.5f;
    // Five letters give 1 second for each growth.
    const float d = static_cast<float>(lettersCount) * kTimePerLetter;
    const engine::Vec2 end = endCell->position();
    const engine::Vec2 startAnchored = _startAnchoredPosition;
    _sizeFull = bar->sizeDelta();
    const engine::Vec2 full = _sizeFull;
    // The full size is saved first, because from here on the bar is only a small dot.
    bar->SetSizeDelta({h, h});
    engine::RectTransform* newHand = _rectTransformNewHand;
    engine::CanvasGroup* handGroup = _canvasGroupNewHand;
    if (handGroup) handGroup->SetAlpha(0.0f);
    if (newHand) newHand->GetObject().SetAsLastSibling();

    _sequenceLineDraw.Kill();
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this);
    // A looped sequence ends with the bar at (w, w), so each lap has to set the starting size
    // itself.
    seq.AppendCallback([bar, h] { bar->SetSizeDelta({h, h}); });
    seq.Append(SizeTo(bar, {w, w}, 0.1f));
    seq.Append(SizeTo(bar, full, d));
    if (handGroup) seq.Join(engine::tween::DOFade(handGroup, 1.0f, 0.2f));
    // The target is a world position taken when ShowLine was called; a cell that moves later is
    // not followed.
    if (newHand) seq.Join(engine::tween::DOMove(newHand, end, d));
    // With the pivot at the right end, the bar shrinks towards the last letter and later grows
    // back from it.
    seq.AppendCallback([this] { SetPivotKeepingPlace(1.0f); });
    seq.Append(SizeTo(bar, {w, w}, 0.2f));
    // This fade outlasts the 0.2 second shrink, so the fade in appended next starts after 0.3
    // seconds.
    if (_canvasGroup) seq.Join(engine::tween::DOFade(_canvasGroup, 0.0f, 0.3f));
    if (_canvasGroup) seq.Append(engine::tween::DOFade(_canvasGroup, 1.0f, 0.1f));
    seq.AppendCallback([bar, h] { bar->SetSizeDelta({h, h}); });
    seq.Append(SizeTo(bar, {w, w}, 0.1f));
    seq.Append(SizeTo(bar, full, d));
    // The hand is a child of the stroke, so local zero brings it back to the stroke's own origin.
    if (newHand) seq.Join(engine::tween::DOLocalMove(newHand, {0, 0}, d));
    // The pivot and the saved place go back together, so the bar shrinks towards the first letter
    // and the next lap starts from the same spot.
    seq.AppendCallback([bar, startAnchored] {
        bar->SetPivot({0.0f, 0.5f});
        bar->SetAnchoredPosition(startAnchored);
    });
    seq.Append(SizeTo(bar, {w, w}, 0.2f));
    if (_canvasGroup) seq.Join(engine::tween::DOFade(_canvasGroup, 0.0f, 0.2f));
    if (handGroup) seq.Join(engine::tween::DOFade(handGroup, 0.0f, 0.2f));
    if (isLooped) seq.SetLoops(engine::kEndless);
    _sequenceLineDraw = seq;
}

void HintMarkerLineTutor::ShowHandLoop(engine::RectTransform* endCell, engine::RectTransform* handParent) {
    // Two loops at once would both move the same hand.
    StopAllRoutines();
    // PauseAnim acts on this loop only; the ShowLine sequence does not read _pause.
    StartRoutine(HintMarkerLine::HandLoop(this, _handAnim, engine::Weak<engine::RectTransform>(endCell),
                                          engine::Weak<engine::RectTransform>(handParent), kHandHideTime, &_pause));
}

void HintMarkerLineTutor::OnDestroy() {
    _showTween.Kill();
    // The hand loop may have moved this hand under another parent, so it is destroyed explicitly.
    if (HandAnim* hand = _handAnim.Get()) engine::Object::Destroy(&hand->GetObject());
    if (_rectTransformNewHand) engine::Object::Destroy(&_rectTransformNewHand->GetObject());
    BaseMarkerLine::OnDestroy();
}

}  // namespace Quillon
