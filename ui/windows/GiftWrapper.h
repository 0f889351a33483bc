#pragma once
// One box of the special gift: its button, opening, transparency group and
// rectangle, and where the selection frame goes for it (position and scale).

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace lm {

class GiftOpeningAnimator;

struct GiftWrapper {
    engine::Button* Button = nullptr;
    GiftOpeningAnimator* Animator = nullptr;
    engine::CanvasGroup* CanvasGroup = nullptr;
    engine::RectTransform* RectTransform = nullptr;
    struct Place {
        engine::RectTransform* Rect = nullptr;
        float Scale = 1.0f;
    };
    Place SelectorPlace;
};

}  // namespace lm
