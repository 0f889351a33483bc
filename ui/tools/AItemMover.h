#pragma once
// A flying item (a coin of the currency panels) moved from one world point
// to another by a tween sequence. Its object carries a rectangle; the canvas
// group fades it in. Value is the amount the item stands for.
//
//   Move:      shown at `from` at alpha 0 and scale 1, moved to `to` over
//              `duration` while its alpha rises to 1 over 0.5 s, then hidden.
//   MoveScale: the same start; alpha to 1 over 0.1 s; moved over `duration`
//              while it grows to scale 3 over the first half and back to 1
//              over the second; scale 1.5 over 0.1 s; then hidden.

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace lm {

class AItemMover : public engine::Component {
public:
    static constexpr float kFadeInTime = 0.5f;
    static constexpr float kQuickFadeTime = 0.1f;
    static constexpr float kGrowScale = 3.0f;
    static constexpr float kEndScale = 1.5f;
    static constexpr float kEndScaleTime = 0.1f;

    int Value = 0;

    engine::Sequence Move(engine::Vec2 from, engine::Vec2 to, float duration);
    engine::Sequence MoveScale(engine::Vec2 from, engine::Vec2 to, float duration);

    void Awake() override;

protected:
    AItemMover() = default;

    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::RectTransform* _rectTransform = nullptr;

private:
    // The shared start: shown, alpha 0, at `from`, scale 1.
    engine::Sequence Begin(engine::Vec2 from);
    void Finish(engine::Sequence& seq);
};

}  // namespace lm
