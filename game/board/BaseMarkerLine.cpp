/*
 * Draws a stroke by changing just two things: the bar's length and the angle of the object that
 * carries it. Init sets the sizes and offsets, BeginDraw fixes the start point and the parent, and
 * each Draw turns the pointer into a snapped vector from that start. The start point, borders and
 * vector share the parent's local coordinates; without a living parent, Draw and SetEndPoint do
 * nothing. Replay and erase are tween sequences on the same bar, killed before a restart and on
 * destruction.
 */
#include "game/board/BaseMarkerLine.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/TemplateValues.h"

namespace Quillon {
namespace {

// Zero counts as positive, so the result is never 0 and can carry a length to the other axis.
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

engine::Vec2 Clamp(engine::Vec2 start, engine::Vec2 d, const engine::Rect& b) {
    const engine::Vec2 end{std::clamp(start.x + d.x, b.xMin(), b.xMax()), std::clamp(start.y + d.y, b.yMin(), b.yMax())};
    return end - start;
}

}  // namespace

// The tween reads and writes through the raw rect pointer, so it must not outlive the rectangle.
engine::Tweener<engine::Vec2> BaseMarkerLine::SizeTo(engine::RectTransform* rect, engine::Vec2 to, float seconds) {
    return engine::Tweens::To<engine::Vec2>([rect] { return rect->sizeDelta(); },
                                            [rect](engine::Vec2 v) { rect->SetSizeDelta(v); }, to, seconds)
        .SetTarget(rect);
}

std::string BaseMarkerLine::NameFor(const std::string& word) { return "Stroke_" + word; }

void BaseMarkerLine::SetWordName(const std::string& word) { GetObject().SetName(NameFor(word)); }

// The narrower the stroke, the larger the factor: a width of 64 gives 2.
float BaseMarkerLine::TextureMultiplier(float width) { return width > 0.0f ? kTextureWidth / width : 1.0f; }

engine::RectTransform* BaseMarkerLine::LineRect() const { return _line ? _line->rectTransform() : nullptr; }

engine::RectTransform* BaseMarkerLine::RectTransform() const { return GetComponent<engine::RectTransform>(); }

bool BaseMarkerLine::IsErasing() const { return _sequenceLineErase.IsActive(); }

bool BaseMarkerLine::IsReplaying() const { return _sequenceLineDraw.IsActive(); }

void BaseMarkerLine::BuildParts(engine::Object& root, BaseMarkerLine& line, const Client::TemplateValues& values) {
    auto* rect = root.GetOrAddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 100});
    line._rotatedTransform = engine::UIFactory::CreateObject("Rotated", rect);
    line._rotatedTransform->SetSizeDelta({0, 0});
    // The stroke's alpha is the bar's: hands under the stroke keep their own.
    line._canvasGroup = line._rotatedTransform->GetObject().AddComponent<engine::CanvasGroup>();
    line._canvasGroup->SetInteractable(false);
    line._canvasGroup->SetBlocksRaycasts(false);
    line._lineHolder = engine::UIFactory::CreateObject("Holder", line._rotatedTransform);
    line._lineHolder->SetSizeDelta({0, 0});
    engine::RectTransform* bar = engine::UIFactory::CreateObject("Line", line._lineHolder);
    // With the pivot at the near end, a longer bar grows only away from the start cell.
    bar->SetPivot({0.0f, 0.5f});
    bar->SetSizeDelta({100, 100});
    line._line = bar->GetObject().AddComponent<engine::Image>();
    line._line->SetSprite(values.GetString("sprite", "Shapes/Stroke"));
    line._line->SetColor(values.GetColor("color", engine::Color::White()));
    line._line->SetRaycastTarget(false);
    line._lineEnd = engine::UIFactory::CreateObject("LineEnd", bar);
    // Anchored to the middle of the bar's far edge, the end point follows each change of length by
    // itself.
    line._lineEnd->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    line._lineEnd->SetSizeDelta({0, 0});
}

// Needs the bar from BuildParts, as the part becomes its child. Being stretched, it follows the
// bar's size without further calls.
engine::Image* BaseMarkerLine::AddBarPart(BaseMarkerLine& line, const char* name, const std::string& sprite,
                                          engine::Color color, float inset) {
    engine::RectTransform* part = engine::UIFactory::CreateObject(name, line.LineRect());
    part->SetStretch(inset, inset, inset, inset);
    auto* image = part->GetObject().AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

void BaseMarkerLine::Init(engine::Rect borders, float width, ChangeLineCallback onChangeLine, int colorIndex,
                          bool /*isNeedSetZeroSize*/) {
    _onChangeLine = std::move(onChangeLine);
    _borders = borders;
    _width = width;
    if (engine::RectTransform* bar = LineRect()) {
        bar->SetSizeDelta({width, width});
        bar->SetAnchoredPosition({0, 0});
    }
    if (_line) _line->SetPixelsPerUnitMultiplier(TextureMultiplier(width));
    // The holder moves the bar's near end half a width behind the start centre, and the next line
    // puts the end point half a width inside the far end.
    if (_lineHolder) _lineHolder->SetAnchoredPosition({-width * 0.5f, 0});
    if (_lineEnd) _lineEnd->SetAnchoredPosition({-width * 0.5f, 0});
    if (engine::RectTransform* rect = RectTransform()) rect->SetSizeDelta({width, width});
    // The look comes last, so that DoInit finds the width, borders and bar size already set.
    DoInit(colorIndex);
}

void BaseMarkerLine::BeginDraw(engine::RectTransform* cellTransform) {
    engine::RectTransform* rect = RectTransform();
    if (!rect || !cellTransform) return;
    // Held weakly, so that a later redraw finds null once the parent is gone.
    _parent = engine::Weak<engine::RectTransform>(rect->ParentRect());
    rect->SetPosition(cellTransform->position());
    // The cell's centre goes through screen space into the parent's local space, the same route
    // Draw uses for the pointer. If the conversion fails, the former start point stays.
    if (engine::RectTransform* parent = _parent.Get())
        if (auto local = parent->ScreenToLocalPoint(engine::Display::WorldToScreen(cellTransform->position())))
            _startPoint = *local;
    Draw(false);
}

void BaseMarkerLine::DrawPosition(engine::Vec2 screenPoint) {
    _drawPosition = screenPoint;
    _useDrawPosition = true;
}

engine::Vec2 BaseMarkerLine::GetDrawPosition() const {
    return _useDrawPosition ? _drawPosition : engine::PointerInput::Position();
}

// Clamping comes first, so the direction is chosen from the reachable point. With room on all
// sides, d = (100, 60) gives (100, 0), since 100 is not below 1.33 * 60, while (100, 80) counts as
// diagonal and gives (100, 100).
engine::Vec2 BaseMarkerLine::SnapLine(engine::Vec2 start, engine::Vec2 d, const engine::Rect& b) {
    d = Clamp(start, d, b);
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    // 0.66 < |d.x / d.y| < 1.33, without dividing by d.y: false for d.y = 0.
    const bool diagonal = ax > 0.66f * ay && ax < 1.33f * ay;
    if (!diagonal) {
        if (ax > ay) {
            d.y = 0;
        } else {
            d.x = 0;
        }
        return d;
    }
    // The shorter side is lengthened to match the longer one if the end stays strictly inside the
    // borders; otherwise the longer is cut. So (100, 80) becomes (80, 80) when start.y + 100
    // reaches the top border.
    if (ax < ay) {
        const float x = start.x + Sign(d.x) * ay;
        if (x > b.xMin() && x < b.xMax()) {
            d.x = Sign(d.x) * ay;
        } else {
            d.y = Sign(d.y) * ax;
        }
    } else {
        const float y = start.y + Sign(d.y) * ax;
        if (y > b.yMin() && y < b.yMax()) {
            d.y = Sign(d.y) * ax;
        } else {
            d.x = Sign(d.x) * ay;
        }
    }
    d = Clamp(start, d, b);
    // The clamp above may shorten one side only; cutting the other to the same length keeps the
    // diagonal exact.
    if (std::fabs(d.x) < std::fabs(d.y)) d.y = Sign(d.y) * std::fabs(d.x);
    if (std::fabs(d.x) > std::fabs(d.y)) d.x = Sign(d.x) * std::fabs(d.y);
    return d;
}

// The arc cosine gives 0 to 180 degrees and the sign of d.y picks the half: (0, 5) gives 90, (0,
// -5) gives -90 and (-5, 0) gives 180.
float BaseMarkerLine::LineAngle(engine::Vec2 d) {
    const double length = std::sqrt(double{d.x} * d.x + double{d.y} * d.y);
    // A zero vector has no direction, and dividing by its length would give NaN.
    if (length < 1e-15) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos gives NaN; hence the clamp.
    const double angle = std::acos(std::clamp(double{d.x} / length, -1.0, 1.0)) * 57.29578;
    return static_cast<float>(d.y < 0.0f ? -angle : angle);
}

void BaseMarkerLine::Draw(bool forceAddEndCell) {
    engine::RectTransform* parent = _parent.Get();
    if (!parent) return;
    auto q = parent->ScreenToLocalPoint(GetDrawPosition());
    if (!q) return;
    const engine::Vec2 d = SnapLine(_startPoint, *q - _startPoint, _borders);
    if (engine::RectTransform* bar = LineRect()) bar->SetAnchoredPosition({0, 0});
    SetLineEndPosition(d);
    // Reported only after the bar is sized and turned, because the end point's world position
    // results from both.
    if (_onChangeLine && _lineEnd) _onChangeLine(_lineEnd->position(), forceAddEndCell);
}

// The vector is measured from the stored start point, so BeginDraw must have run for this cell.
void BaseMarkerLine::SetEndPoint(engine::Vec2 worldPosition) {
    engine::RectTransform* parent = _parent.Get();
    if (!parent) return;
    if (auto local = parent->InverseTransformPoint(worldPosition)) SetLineEndPosition(*local - _startPoint);
}

void BaseMarkerLine::SetLineEndPosition(engine::Vec2 d) {
    // With a width of 40 and a d of length 200 the bar is 240 long: it runs from -20 to 220 along
    // the stroke, and the end point lies at 200.
    if (engine::RectTransform* bar = LineRect()) bar->SetSizeDelta({d.Length() + _width, _width});
    if (_rotatedTransform) _rotatedTransform->SetRotationZ(LineAngle(d));
}

void BaseMarkerLine::PrepareAnimation() {
    if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

void BaseMarkerLine::Erase() {
    // Without this, a second call would leave two sequences resizing the same bar and each
    // destroying the stroke.
    _sequenceLineErase.Kill();
    AnimationLineErase();
}

// Two steps of 0.3 s: the bar shrinks to a w x w square at the start cell while it fades to 0.1,
// then the square shrinks to nothing.
void BaseMarkerLine::AnimationLineErase() {
    engine::RectTransform* bar = LineRect();
    _sequenceLineErase = engine::Tweens::NewSequence();
    _sequenceLineErase.SetTarget(this);
    if (bar) {
        _sequenceLineErase.Append(engine::Tweens::To<float>([bar] { return bar->sizeDelta().x; },
                                                            [bar](float x) {
                                                                bar->SetSizeDelta({x, bar->sizeDelta().y});
                                                            },
                                                            _width, kEraseStepTime)
                                      .SetTarget(bar));
        if (_canvasGroup) _sequenceLineErase.Join(engine::tween::DOFade(_canvasGroup, kEraseAlpha, kEraseStepTime));
        _sequenceLineErase.Append(SizeTo(bar, {0, 0}, kEraseStepTime));
    } else {
        // With no bar to animate, the wait is as long as both steps, so the stroke is destroyed at
        // the same time either way.
        _sequenceLineErase.AppendInterval(2 * kEraseStepTime);
    }
    _sequenceLineErase.AppendCallback([this] { engine::Object::Destroy(&GetObject()); });
}

void BaseMarkerLine::DrawEmulatedFinger(bool isDoubleSpeed, int lettersCount) {
    _sequenceLineDraw.Kill();
    AnimationLineDraw(isDoubleSpeed, lettersCount);
}

void BaseMarkerLine::AnimationLineDraw(bool isDoubleSpeed, int lettersCount) {
    engine::RectTransform* bar = LineRect();
    if (!bar) return;
    // The current size is the replay's target, so the end point must be set before the replay
    // starts.
    const engine::Vec2 full = bar->sizeDelta();
    bar->SetSizeDelta({0, 0});
    // Four letters take 0.6 s, or 0.3 s at double speed; the 0.1 s fade comes on top.
    float duration = static_cast<float>(lettersCount) * TimeForAnimateOneLetter;
    if (isDoubleSpeed) duration *= 0.5f;
    const float w = _width;
    _sequenceLineDraw = engine::Tweens::NewSequence();
    _sequenceLineDraw.SetTarget(this);
    // The bar has no size until the sequence runs; it then appears as a square on the start cell,
    // fades in and grows to full length.
    _sequenceLineDraw.AppendCallback([bar, w] { bar->SetSizeDelta({w, w}); });
    if (_canvasGroup) _sequenceLineDraw.Append(engine::tween::DOFade(_canvasGroup, 1.0f, kReplayFadeTime));
    _sequenceLineDraw.Append(SizeTo(bar, full, duration));
}

// Both sequences hold raw pointers to the stroke and its bar, so they are stopped before the base
// class cleans up.
void BaseMarkerLine::OnDestroy() {
    _sequenceLineErase.Kill();
    _sequenceLineDraw.Kill();
    RoutineHost::OnDestroy();
}

}  // namespace Quillon
