#pragma once
// The tutorial's hint stroke: a gradient bar that draws the expected word
// with a hand, over and over when looped.
//
// ShowLine plays, with h = w / 2, S the bar's full size and D = 0.2 s per
// letter: the bar grows from (h, h) to (w, w) in 0.1 s and to S over D while
// the second hand fades in and travels to the end cell; the bar retracts to
// the last letter in 0.2 s while the stroke fades out in 0.3 s; the stroke
// comes back in 0.1 s and the bar grows again from the last letter to S over
// D while the hand travels back; finally it retracts to the first letter in
// 0.2 s while the stroke and the hand fade out.

#include <utility>
#include <vector>

#include "engine/canvas/graphics/GradientEffect.h"
#include "engine/core/Weak.h"
#include "engine/tween/Tween.h"
#include "game/board/BaseMarkerLine.h"

namespace Quillon {

class HandAnim;

class HintMarkerLineTutor : public BaseMarkerLine {
public:
    static constexpr float kShowTime = 0.5f;
    static constexpr float kTimePerLetter = 0.2f;
    static constexpr float kHandHideTime = 0.1f;

    // Values: the bar's "sprite" and "color", "gradients" ([from, to] each)
    // and "direction", the "mask" sprite and "maskColor", the second hand's "handSprite".
    static void BuildTemplate(engine::Object& root, const Client::TemplateValues& values);

    void ShowLine(engine::RectTransform* endCell, engine::RectTransform* handParent, int lettersCount,
                  int colorIndex, bool isLooped);
    // The idle hint's hand loop with this stroke's first hand.
    void ShowHandLoop(engine::RectTransform* endCell, engine::RectTransform* handParent);
    void PauseAnim(bool pause) { _pause = pause; }

    int GetColorIndex() const override { return _currentIndex; }
    engine::RectTransform* NewHand() const { return _rectTransformNewHand; }
    engine::CanvasGroup* NewHandGroup() const { return _canvasGroupNewHand; }
    HandAnim* Hand() const { return _handAnim.Get(); }
    engine::GradientEffect* Gradient() const { return _gradient; }
    engine::Vec2 SizeFull() const { return _sizeFull; }

    void OnDestroy() override;

protected:
    void DoInit(int colorIndex) override;

private:
    void SetPivotKeepingPlace(float pivotX);

    std::vector<std::pair<engine::Color, engine::Color>> _gradientColors;
    engine::GradientEffect* _gradient = nullptr;
    engine::Image* _maskImage = nullptr;
    engine::Weak<HandAnim> _handAnim;
    engine::Tween _showTween;
    engine::RectTransform* _rectTransformNewHand = nullptr;
    engine::CanvasGroup* _canvasGroupNewHand = nullptr;
    int _currentIndex = 0;
    bool _pause = false;
    engine::Vec2 _sizeFull{};
    engine::Vec2 _startAnchoredPosition{};
};

}  // namespace Quillon
