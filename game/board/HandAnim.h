#pragma once
// The animated pointing hand that the hint strokes move across the board.
//
// Show fades the hand in at a point half a second after it is asked for
// (from alpha 0 every time) and plays its frames: each of the n frames
// stays 0.5 / n s, and with cicle the pass repeats after 1.5 s. Hide stops
// the frames and fades the hand out over the hide time (0.1 s unless set),
// or at once when fast; an invisible hand is left as it is.
//
// The template "Board/Hand" (BuildTemplate, frames in "Board/Hand") needs at
// least one frame sprite.

#include <string>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Quillon {

class HandAnim : public engine::RoutineHost {
public:
    static constexpr const char* kTemplateName = "Board/Hand";
    static constexpr float kShowDelay = 0.5f;
    static constexpr float kFadeInTime = 0.1f;
    static constexpr float kPassTime = 0.5f;
    static constexpr float kCycleWait = 1.5f;

    static void BuildTemplate(engine::Object& root);

    // At the target's world position (nothing without a target).
    void Show(engine::RectTransform* target, bool cicle);
    void Show(bool cicle, engine::Vec2 worldPosition);
    // At the hand's own position, cycling.
    void Show();
    void Hide(bool fast);

    void SetPos(float x, float y);
    void SetLocalPos(float x, float y);
    void SetHideTime(float seconds) { _hideTime = seconds; }
    float HideTime() const { return _hideTime; }

    float Alpha() const;
    // The frame shown now.
    int FrameIndex() const { return _frame; }
    engine::Image* GetImage() const { return _image; }
    engine::RectTransform* RectTransform() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void StopFrames();
    void ShowFrame(int index);
    static engine::Routine Animate(HandAnim* self, bool cicle);

    std::vector<std::string> _sprites;
    engine::Image* _image = nullptr;
    engine::Sequence _tween;
    engine::RoutineHandle _coAnimate;
    float _hideTime = 0.1f;
    int _frame = 0;
};

}  // namespace Quillon
