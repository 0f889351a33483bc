#pragma once
// The overlay of the game screen that introduces the boosters on a given
// player level: the hints overlay (hint and skip with their prices) or the
// brushes overlay. Show dims the screen, lifts the pet above the dimming
// and pulses the introduced buttons; a tap anywhere (the white overlay's
// screen click) hides it and puts the pet back. The banner is hidden while
// it shows. Main thread only.

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/tutorial/ScreenClickListener.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Client {

class BoosterTutorial : public engine::Component {
public:
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kDimAlpha = 0.88f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseTime = 0.2f;
    static constexpr float kPulsePeriod = 4.0f;

    struct Parts {
        engine::CanvasGroup* staticCanvasGroup = nullptr;
        engine::CanvasGroup* tutor1CanvasGroup = nullptr;
        engine::CanvasGroup* tutor2CanvasGroup = nullptr;
        engine::Image* bg = nullptr;
        engine::Text* hintCost = nullptr;
        engine::Text* skipCost = nullptr;
        engine::Text* prompt = nullptr;
        engine::RectTransform* petParent = nullptr;
        std::vector<engine::RectTransform*> bouncingElements;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    // isHints: the hints overlay, else the brushes overlay. onHided runs when
    // a tap starts the hide.
    void Show(bool isHints, engine::RectTransform* pet, engine::RectTransform* petParent,
              std::function<void()> onHided);
    void Hide();

    bool IsHints() const { return _isHints; }
    bool IsPulsing() const { return _bouncingBtns.IsActive(); }
    void OnDestroy() override;

private:
    engine::CanvasGroup* Chosen() const { return _isHints ? _parts.tutor1CanvasGroup : _parts.tutor2CanvasGroup; }

    Parts _parts;
    engine::Sequence _bouncingBtns;
    engine::Sequence _fade;
    engine::RectTransform* _originalPetParent = nullptr;
    engine::RectTransform* _pet = nullptr;
    bool _isHints = false;
    std::function<void()> _actionOnHided;
    ScreenClickListener _screenClick;
};

}  // namespace Client
