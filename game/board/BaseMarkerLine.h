#pragma once
// A highlighter stroke: the bar the player drags over the letters and that
// stays on a found word. It starts at the centre of the start cell, follows
// the pointer (or a draw position given in its place), snaps its end to one
// of the eight directions, keeps the end inside the board's borders, and
// reports the end's world position after every redraw. It can replay its
// drawing, be pointed exactly at a cell, and erase itself.
//
// The bar is w thick (the stroke width) and |d| + w long, d being the vector
// from the start cell's centre to the end point: it reaches half a width
// beyond both centres. Parts of a stroke object:
//
//   <stroke>                the stroke (w x w) and its look
//     Rotated               the stroke's alpha (CanvasGroup); turns to the stroke's
//                           direction about the start centre
//       Holder              half a width behind the start centre
//         Line              the bar (pivot at its near end)
//           LineEnd         half a width inside the far end: the stroke's end point
//           ...             the look's own parts
//
// The looks (ColorMarkerLine, TextureMarkerLine, GradientMarkerLine,
// MagicTextureMarkerLine, HintBoosterMerkarLine, HintMarkerLine,
// HintMarkerLineTutor) apply a colour index (0 to 11) in DoInit; their
// templates are registered by MarkerLineTemplates. A found word's stroke is
// named NameFor(word) ("Stroke_<WORD>") so scripts find it.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/canvas/Geometry.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Weak.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine
namespace Client {
class TemplateValues;
}

namespace Quillon {


class BaseMarkerLine : public engine::RoutineHost {
public:
    static constexpr float TimeForAnimateOneLetter = 0.15f;
    static constexpr float kEraseStepTime = 0.3f;
    static constexpr float kEraseAlpha = 0.1f;
    static constexpr float kReplayFadeTime = 0.1f;
    // Textures and outlines are drawn for a stroke of this width.
    static constexpr float kTextureWidth = 128.0f;

    // (end point in world coordinates, force)
    using ChangeLineCallback = std::function<void(engine::Vec2, bool)>;

    // "Stroke_<word>".
    static std::string NameFor(const std::string& word);
    void SetWordName(const std::string& word);

    // Stores the callback, the borders (in the parent's local coordinates)
    // and the width; the bar and the stroke become w x w; then the look
    // applies colorIndex. isNeedSetZeroSize has no effect.
    void Init(engine::Rect borders, float width, ChangeLineCallback onChangeLine, int colorIndex,
              bool isNeedSetZeroSize = false);
    // Moves the stroke to the cell and draws once.
    void BeginDraw(engine::RectTransform* cellTransform);
    // A screen point used in place of the pointer from now on.
    void DrawPosition(engine::Vec2 screenPoint);
    // One redraw: towards the pointer (or the draw position), snapped and
    // kept inside the borders; then the report, with force.
    void Draw(bool forceAddEndCell);
    // Points the bar exactly at a world position: no snapping, no clamping, no report.
    void SetEndPoint(engine::Vec2 worldPosition);
    // Alpha 0, for a replay to fade in.
    void PrepareAnimation();
    // Shrinks and fades; the stroke destroys itself 0.6 s later.
    void Erase();
    // Replays the drawing over lettersCount letters (0.15 s each, half at double speed).
    void DrawEmulatedFinger(bool isDoubleSpeed, int lettersCount);
    // The draw position when set, else the pointer's.
    engine::Vec2 GetDrawPosition() const;

    // The colour index the stroke shows, for the looks that keep one.
    virtual int GetColorIndex() const { return 0; }

    // The end point for a pointer at startPoint + d inside borders: clamped,
    // then snapped to a straight line (horizontal, vertical) or, when
    // 0.66 < |d.x / d.y| < 1.33, to an exact diagonal that still lies inside
    // the borders. Returns the new d.
    static engine::Vec2 SnapLine(engine::Vec2 startPoint, engine::Vec2 d, const engine::Rect& borders);
    // The entry of a list for a colour index; the first entry for an index out of range.
    static std::size_t PickIndex(int index, std::size_t count) {
        return index >= 0 && static_cast<std::size_t>(index) < count ? static_cast<std::size_t>(index) : 0;
    }
    // The z angle of the bar for d, in degrees: positive for d.y >= 0, 0 for d = 0.
    static float LineAngle(engine::Vec2 d);

    float Width() const { return _width; }
    engine::Vec2 StartPoint() const { return _startPoint; }
    const engine::Rect& Borders() const { return _borders; }
    engine::Image* Line() const { return _line; }
    engine::RectTransform* LineRect() const;
    engine::RectTransform* LineEnd() const { return _lineEnd; }
    engine::RectTransform* RotatedTransform() const { return _rotatedTransform; }
    engine::CanvasGroup* Group() const { return _canvasGroup; }
    engine::RectTransform* RectTransform() const;
    bool IsErasing() const;
    bool IsReplaying() const;

    void OnDestroy() override;

protected:
    // The colour index applied by the look.
    virtual void DoInit(int colorIndex) = 0;

    // The parts every look shares, on a template's root; the look is the
    // component already on it. Values: "sprite" and "color" of the bar.
    static void BuildParts(engine::Object& root, BaseMarkerLine& line, const Client::TemplateValues& values);
    // A look's own image stretched over the bar (insets on every side).
    static engine::Image* AddBarPart(BaseMarkerLine& line, const char* name, const std::string& sprite,
                                     engine::Color color, float inset = 0.0f);
    // 128 / width, or 1 for a width that is not positive.
    static float TextureMultiplier(float width);

    // A tween of a rectangle's size delta, targeted at it.
    static engine::Tweener<engine::Vec2> SizeTo(engine::RectTransform* rect, engine::Vec2 to, float seconds);

    void SetLineEndPosition(engine::Vec2 d);
    // The replay and erase animations.
    void AnimationLineDraw(bool isDoubleSpeed, int lettersCount);
    void AnimationLineErase();

    engine::Image* _line = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::RectTransform* _lineEnd = nullptr;
    engine::RectTransform* _rotatedTransform = nullptr;
    engine::RectTransform* _lineHolder = nullptr;
    ChangeLineCallback _onChangeLine;
    engine::Vec2 _startPoint{};
    engine::Rect _borders{};
    engine::Weak<engine::RectTransform> _parent;
    float _width = 0.0f;
    engine::Vec2 _drawPosition{};
    bool _useDrawPosition = false;
    engine::Sequence _sequenceLineErase;
    engine::Sequence _sequenceLineDraw;
};

}  // namespace Quillon
