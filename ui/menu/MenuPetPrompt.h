#pragma once
// The main menu's speech text above the pet: prepared hidden, then faded in
// after a delay.

#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace UI {

class MenuPetPrompt : public engine::Component {
public:
    static constexpr float kFadeTime = 0.4f;

    void SetParts(engine::Text* title, engine::CanvasGroup* canvasGroup) {
        _title = title;
        _canvasGroup = canvasGroup;
    }
    // The text; alpha 0.
    void PreInitialize(const std::string& text);
    // Waits delay seconds, then fades the alpha to 1 over 0.4 s.
    engine::Sequence Show(float delay);

    void OnDestroy() override;

private:
    engine::Text* _title = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::Sequence _show;
};

}  // namespace UI
