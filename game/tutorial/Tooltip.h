#pragma once
// A short message bubble that hides by itself: Show fades it in (0.15 s),
// keeps it for the delay, fades it out (0.15 s) and deactivates it. A tap
// anywhere (the white overlay's screen click) hides it at once (0.1 s).
// Main thread only.

#include <string>

#include "engine/core/Object.h"
#include "game/tutorial/ScreenClickListener.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace Client {

class Tooltip : public engine::Component {
public:
    static constexpr float kFadeTime = 0.15f;
    static constexpr float kHideTime = 0.1f;

    // The template's parts: the bubble's fade and its text.
    void SetParts(engine::CanvasGroup* canvasGroup, engine::Text* message, float maxAlpha = 1.0f);

    void Show(const std::string& text, float delay);
    void Hide();

    const engine::Text* Message() const { return _messageTMP; }
    void OnDestroy() override;

private:

    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::Text* _messageTMP = nullptr;
    float _maxAlpha = 1.0f;
    engine::Sequence _sequence;
    ScreenClickListener _screenClick;
};

}  // namespace Client
