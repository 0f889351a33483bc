#pragma once
// One cell of the letter board: its letter (dark, with a light copy laid
// over it while the cell lies under the stroke being drawn), the bone it may
// carry, and the player's touches turned into the play engine's callbacks.
//
// Touches (each ignored while input is blocked):
//   press           -> onBeginDrag(this); a drag that began here is under way
//   drag            -> onDrag()
//   release, or the end of the drag, while that drag is under way
//                   -> onEndDrag(true, false), once
//   tap, while the cell carries the bone -> onClickBone()
// The engine's press capture sends the drag and the release to the cell
// where the press began, so the start cell reports the whole drag.
//
// The template "Board/Cell" (BuildTemplate, values in "Board/Cell") is
// laid out for a cell of the reference board of 13.4 cells across; Init
// scales the letters' area and size by cellScaleCoeff (13.4 / cells across).
// The play engine names each cell NameFor(row, column) so scripts find it.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/canvas/Geometry.h"
#include "engine/canvas/events/EventHandlers.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace Quillon {

class CellView : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IPointerClickHandler {
public:
    static constexpr const char* kTemplateName = "Board/Cell";
    static constexpr float kSelectScale = 1.2f;
    static constexpr float kSelectTime = 0.2f;
    // The bone's square: cell width x CoefMarker + this.
    static constexpr float kBonePadding = 18.0f;

    using BeginDragCallback = std::function<void(CellView*)>;
    using DragCallback = std::function<void()>;
    // (skip the line animation, skip the found-word animation)
    using EndDragCallback = std::function<void(bool, bool)>;
    using ClickBoneCallback = std::function<void()>;

    static void BuildTemplate(engine::Object& root);
    // The drawn bone (four knobs and a shaft) filling the rectangle; the
    // bones counter draws its own bone with it.
    static void BuildBoneShape(engine::RectTransform* icon, const std::string& shaftSprite,
                               const std::string& knobSprite, engine::Color color);
    // "Cell_<row>_<column>", row from the top and column from the left, from 0.
    static std::string NameFor(int row, int column);

    void Init(std::int32_t letterIndex, char32_t letter, float cellScaleCoeff, bool haveBone,
              BeginDragCallback onBeginDrag, DragCallback onDrag, EndDragCallback onEndDrag,
              ClickBoneCallback onClickBone);

    // The letter grows to 1.2 over 0.2 s; Deselect brings it back.
    void Select();
    void Deselect();
    // Show or hide the light letter.
    void SetWhite();
    void SetBlack();

    // Carries the bone or not; the bone is sized to the cell.
    void SetBone(bool haveBone);
    // No bone any more, and none shown.
    void HideBoneIcon();
    // Shows or hides the bone only.
    void EnableBone(bool on);

    void BlockInput(bool block) { _blockInput = block; }
    void SetHintSize(float size) { _size = size; }
    // Ends the drag under way without a callback.
    void SkipDrag() { _drag = false; }
    engine::RectTransform* GetBoneIconRect() const { return _boneIconRect; }
    engine::CanvasGroup* GetBoneIconCanvasGroup() const { return _boneIconCanvasGroup; }

    float LetterFontSize() const;
    bool HaveBone() const { return _haveBone; }
    bool IsInputBlocked() const { return _blockInput; }
    bool IsDragging() const { return _drag; }
    float Size() const { return _size; }
    engine::RectTransform* RectTransform() const { return _rectTransform; }
    engine::Text* LetterText() const { return _letter; }
    engine::Text* WhiteLetterText() const { return _whiteLetter; }

    std::int32_t LetterIndex = 0;
    char32_t Letter = 0;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnDestroy() override;

private:
    void EndDrag();
    engine::RectTransform* LetterRect() const;

    engine::Object* _boneObj = nullptr;
    engine::RectTransform* _boneIconRect = nullptr;
    engine::CanvasGroup* _boneIconCanvasGroup = nullptr;
    engine::RectTransform* _boneObjectRectTransform = nullptr;
    engine::RectTransform* _rectTransform = nullptr;
    engine::Text* _letter = nullptr;
    engine::Text* _whiteLetter = nullptr;
    engine::Color _capitalCharColor = engine::Color::Black();
    engine::Tween _selectTween;
    BeginDragCallback _onBeginDrag;
    DragCallback _onDrag;
    EndDragCallback _onEndDrag;
    ClickBoneCallback _onClickBone;
    float _size = 0;
    bool _blockInput = false;
    bool _drag = false;
    bool _haveBone = false;

    // The letters' area and sizes as the template lays them out.
    engine::Vec2 _letterOffsetMin{};
    engine::Vec2 _letterOffsetMax{};
    float _letterFontSize = 0;
    float _whiteLetterFontSize = 0;
};

}  // namespace Quillon
