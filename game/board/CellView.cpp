/*
 * Builds the cell template, fits a cell to its board in Init, and then turns pointer events into
 * the callbacks Init was given. BuildTemplate lays out a clear touch area, a hidden bone and two
 * stacked letters, and stores pointers to them that the other methods work through. Init has to
 * run before the cell is of use: it sets the letter, the scaled sizes, the callbacks and the bone.
 * After that, _blockInput, _drag and _haveBone decide which touches get through, while the select
 * tween and the light letter change only how the cell looks.
 */
#include "game/board/CellView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/GameConstants.h"
#include "game/TemplateValues.h"
#include "game/level/LevelLetters.h"

namespace Quillon {
namespace {

engine::Image* AddImage(engine::RectTransform* rect, const std::string& sprite, engine::Color color, bool raycast) {
    auto* image = rect->GetObject().AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

// Makes both the dark and the light letter, so the two share font, size and alignment and differ
// only in colour.
engine::Text* AddLetter(engine::RectTransform* rect, const Client::TemplateValues& values, engine::Color color) {
    auto* text = rect->GetObject().AddComponent<engine::Text>();
    text->SetFont(values.GetString("font", "Heavy SDF"));
    text->SetFontSize(values.GetFloat("fontSize", 44));
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetWrapping(false);
    text->SetColor(color);
    // The letters let touches pass, which leaves them to the clear image on the cell's root.
    text->SetRaycastTarget(false);
    return text;
}

// A part of the bone icon, placed by anchors in the icon's square.
void BonePart(engine::RectTransform* icon, const char* name, const std::string& sprite, engine::Color color,
              engine::Vec2 min, engine::Vec2 max) {
    engine::RectTransform* part = engine::UIFactory::CreateObject(name, icon);
    part->SetAnchors(min, max);
    part->SetOffsetMin({0, 0});
    part->SetOffsetMax({0, 0});
    AddImage(part, sprite, color, false);
}

}  // namespace

std::string CellView::NameFor(int row, int column) {
    return "Cell_" + std::to_string(row) + "_" + std::to_string(column);
}

// The anchors are fractions of the icon, so the bone keeps its shape at any size. In an icon 100
// units square the shaft covers 14 to 86 across and 38 to 62 up, which makes it 72 by 24. It runs
// over the inner part of the knobs (14 to 30 on one side), so no gap shows between them.
void CellView::BuildBoneShape(engine::RectTransform* icon, const std::string& shaftSprite,
                              const std::string& knobSprite, engine::Color color) {
    BonePart(icon, "Knob_0", knobSprite, color, {0.02f, 0.28f}, {0.30f, 0.50f});
    BonePart(icon, "Knob_1", knobSprite, color, {0.02f, 0.50f}, {0.30f, 0.72f});
    BonePart(icon, "Knob_2", knobSprite, color, {0.70f, 0.28f}, {0.98f, 0.50f});
    BonePart(icon, "Knob_3", knobSprite, color, {0.70f, 0.50f}, {0.98f, 0.72f});
    BonePart(icon, "Shaft", shaftSprite, color, {0.14f, 0.38f}, {0.86f, 0.62f});
}

void CellView::BuildTemplate(engine::Object& root) {
    const Client::TemplateValues values(kTemplateName);
    auto* rect = root.GetOrAddComponent<engine::RectTransform>();
    rect->SetSizeDelta(values.GetVec2("size", {74.6f, 74.6f}));
    // The cell takes the touches over its whole square.
    AddImage(rect, "", engine::Color::Clear(), true);
    auto* cell = root.AddComponent<CellView>();
    cell->_rectTransform = rect;
    cell->_capitalCharColor = values.GetColor("capitalCharColor", engine::Color::Black());

    const Client::TemplateValues bone = values.Child("bone");
    engine::RectTransform* boneRect = engine::UIFactory::CreateObject("Bone", rect);
    // Only the inner icon is turned; the outer Bone rectangle stays upright and is the one SetBone
    // resizes.
    engine::RectTransform* icon = engine::UIFactory::CreateStretched("Icon", boneRect);
    icon->SetRotationZ(bone.GetFloat("angle", 35));
    cell->_boneIconCanvasGroup = icon->GetObject().AddComponent<engine::CanvasGroup>();
    BuildBoneShape(icon, bone.GetString("shaftSprite", "Board/BoneShaft"),
                   bone.GetString("knobSprite", "Board/BoneKnob"), bone.GetColor("color", engine::Color::White()));
    // The bone starts hidden, and SetBone, called from Init, decides whether it shows.
    boneRect->GetObject().SetActive(false);
    cell->_boneObj = &boneRect->GetObject();
    cell->_boneObjectRectTransform = boneRect;
    cell->_boneIconRect = icon;

    const engine::Vec2 offsetMin = values.GetVec2("letterOffsetMin", {-4, -4});
    const engine::Vec2 offsetMax = values.GetVec2("letterOffsetMax", {4, 4});
    engine::RectTransform* letter = engine::UIFactory::CreateObject("Letter", rect);
    letter->SetAnchors({0, 0}, {1, 1});
    letter->SetOffsetMin(offsetMin);
    letter->SetOffsetMax(offsetMax);
    cell->_letter = AddLetter(letter, values, cell->_capitalCharColor);
    // The light letter is a stretched child of the dark one, so the offsets set in Init and the
    // scale set by Select reach it without further code.
    engine::RectTransform* white = engine::UIFactory::CreateStretched("WhiteLetter", letter);
    cell->_whiteLetter = AddLetter(white, values, values.GetColor("whiteLetterColor", engine::Color::White()));
    white->GetObject().SetActive(false);
}

// Null when there is no letter; Init and Deselect check for that before using it.
engine::RectTransform* CellView::LetterRect() const { return _letter ? _letter->rectTransform() : nullptr; }

void CellView::Init(std::int32_t letterIndex, char32_t letter, float cellScaleCoeff, bool haveBone,
                    BeginDragCallback onBeginDrag, DragCallback onDrag, EndDragCallback onEndDrag,
                    ClickBoneCallback onClickBone) {
    if (engine::RectTransform* rect = LetterRect()) {
        // The template's measures are stored on the first Init only, with a font size of 0 meaning
        // not stored yet. Later calls scale from these and not from the last result: with a
        // coefficient of 0.5 an offset of -4 becomes -2 every time, where scaling the current
        // value would give -1 on the second call.
        if (_letterFontSize <= 0) {
            _letterOffsetMin = rect->offsetMin();
            _letterOffsetMax = rect->offsetMax();
            _letterFontSize = _letter->fontSize();
            _whiteLetterFontSize = _whiteLetter ? _whiteLetter->fontSize() : 0;
        }
        rect->SetOffsetMin(_letterOffsetMin * cellScaleCoeff);
        rect->SetOffsetMax(_letterOffsetMax * cellScaleCoeff);
        // The letters are sized to their area, as the template sizes them for the reference area.
        _letter->SetFontSize(_letterFontSize * cellScaleCoeff);
        if (_whiteLetter) _whiteLetter->SetFontSize(_whiteLetterFontSize * cellScaleCoeff);
    }
    LetterIndex = letterIndex;
    Letter = letter;
    // Only the shown text is put in upper case; the Letter field keeps the character as it was
    // passed in.
    const std::string shown = lm::LevelLetters::Encode(lm::LevelLetters::Upper(letter));
    if (_letter) _letter->SetText(shown);
    if (_whiteLetter) _whiteLetter->SetText(shown);
    _onBeginDrag = std::move(onBeginDrag);
    _onDrag = std::move(onDrag);
    _onEndDrag = std::move(onEndDrag);
    _onClickBone = std::move(onClickBone);
    if (_letter) _letter->SetColor(_capitalCharColor.WithAlpha(1.0f));
    SetBone(haveBone);
    SetBlack();
}

void CellView::Select() {
    // The running tween is stopped first, so that two tweens never drive the same scale.
    _selectTween.Kill();
    _selectTween = engine::tween::DOScale(LetterRect(), kSelectScale, kSelectTime);
}

void CellView::Deselect() {
    _selectTween.Kill();
    engine::RectTransform* rect = LetterRect();
    // Shrinks from whatever scale was reached: a letter stopped at 1.1 goes back to 1 from there.
    // One that has not grown yet gets no tween.
    if (rect && rect->localScale().x > 1.0f) _selectTween = engine::tween::DOScale(rect, 1.0f, kSelectTime);
}

void CellView::SetWhite() {
    if (_whiteLetter) _whiteLetter->GetObject().SetActive(true);
}

void CellView::SetBlack() {
    if (_whiteLetter) _whiteLetter->GetObject().SetActive(false);
}

// The size is worked out even when haveBone is false, so a later EnableBone(true) shows a bone
// that already fits. The cell's width is read at the time of the call, so the cell must have its
// final size by then; a width of 70 gives a side of 70 x CoefMarker + 18.
void CellView::SetBone(bool haveBone) {
    _haveBone = haveBone;
    if (_boneObj) _boneObj->SetActive(haveBone);
    if (_boneObjectRectTransform && _rectTransform) {
        const float side = _rectTransform->rect().width * Client::GameConstants::CoefMarker + kBonePadding;
        _boneObjectRectTransform->SetSizeDelta({side, side});
    }
}

// Clears _haveBone as well, so taps stop calling onClickBone.
void CellView::HideBoneIcon() {
    _haveBone = false;
    if (_boneObj) _boneObj->SetActive(false);
}

// Leaves _haveBone alone: a cell whose bone is hidden this way still answers a tap with
// onClickBone.
void CellView::EnableBone(bool on) {
    if (_boneObj) _boneObj->SetActive(on);
}

// Reads the light letter, which Init scales by the same coefficient as the dark one; 0 without a
// light letter.
float CellView::LetterFontSize() const { return _whiteLetter ? _whiteLetter->fontSize() : 0.0f; }

void CellView::OnPointerDown(engine::PointerEventData&) {
    if (_blockInput) return;
    if (_onBeginDrag) _onBeginDrag(this);
    _drag = true;
}

// Moves are passed on without a look at _drag, so SkipDrag silences the release but not onDrag.
void CellView::OnDrag(engine::PointerEventData&) {
    if (_blockInput) return;
    if (_onDrag) _onDrag();
}

void CellView::OnPointerUp(engine::PointerEventData&) { EndDrag(); }

void CellView::OnEndDrag(engine::PointerEventData&) { EndDrag(); }

// Both the release and the end of the drag come here, in either order. The first one clears _drag
// and reports; the second finds it false and returns. The flag is cleared before the callback, so
// a call back into this method from there does not report twice.
void CellView::EndDrag() {
    if (_blockInput || !_drag) return;
    _drag = false;
    if (_onEndDrag) _onEndDrag(true, false);
}

void CellView::OnPointerClick(engine::PointerEventData&) {
    if (_blockInput || !_haveBone) return;
    if (_onClickBone) _onClickBone();
}

// The tween works on the letter's rectangle, so it must not outlive the cell.
void CellView::OnDestroy() { _selectTween.Kill(); }

}  // namespace Quillon
