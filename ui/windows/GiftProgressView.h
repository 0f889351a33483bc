#pragma once
// The level-gift bar of the main menu and the level-end window: levels done
// in the current gift stretch out of its length, as a filling bar and the
// text "3/5 to the next gift".
//
// Build puts the bar on an object that has a RectTransform (layout in the
// asset "UI/GiftProgress"):
//   <bar>                  the slider (takes no taps) and this view
//   <bar>/Track            the empty bar
//   <bar>/Fill             the filled part, with its canvas group
//   <bar>/Title            the text

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine

namespace lm {

class GiftProgressView : public engine::Component {
public:
    static constexpr const char* kValuesName = "UI/GiftProgress";
    static constexpr const char* kTextKey = "gift_progress";
    static constexpr float kFillTime = 0.3f;
    static constexpr float kFillPartFadeTime = 0.1f;

    static GiftProgressView* Build(engine::Object& object);

    void Initialize(int levelCurrent, int levelToGift);
    void SetView(int currentValue, int minValue, int maxValue);
    // "current/max" and the text of "gift_progress".
    void SetText(int currentValue, int maxValue);
    // The bar filling to value; empty (and nothing changed) while the view's object is inactive.
    engine::Sequence PlayFillAnimation(int value);

    engine::Slider* Slider() const { return _slider; }
    engine::Text* Title() const { return _title; }
    engine::CanvasGroup* FillPart() const { return _fillPartCanvasGroup; }

private:
    engine::Text* _title = nullptr;
    engine::Slider* _slider = nullptr;
    engine::CanvasGroup* _fillPartCanvasGroup = nullptr;
};

}  // namespace lm
