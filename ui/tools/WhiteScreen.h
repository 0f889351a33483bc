#pragma once
// The white overlay that covers a switch between screens: Show fades it in
// (0.3 s) and then calls back; Hide waits, fades it out (0.3 s), lets input
// through again and calls back. While it is shown it swallows every tap. It
// sits above every window. It also offers a process-wide screen-pressed event
// for tutorial widgets, raised while detection is on.
//
// The latest Show or Hide owns the overlay: an earlier one's fade and end
// steps no longer apply once a later call is made, and its callback still
// runs once, at its own time.
//
// One per process: the first overlay made becomes Instance and survives scene
// loads (its object must be a root); a later one lives on without being it.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace lm {

class WhiteScreen : public engine::Component {
public:
    static constexpr std::string_view kTemplateName = "WhiteScreen";
    static constexpr int kSortingOrder = 30000;
    static constexpr float kFadeTime = 0.3f;

    // The template: a root canvas over the screen, hidden.
    static void BuildTemplate(engine::Object& root);

    static WhiteScreen* Instance();
    static inline engine::Event<> OnScreenClick;

    engine::Sequence Show(std::function<void()> onEnd = {});
    engine::Sequence Hide(std::function<void()> onEnd = {}, float delay = 0.0f);
    void SetStateClickDetected(bool state) { _isOnClickScreenDetected = state; }
    bool IsClickDetected() const { return _isOnClickScreenDetected; }

    engine::Canvas* OverlayCanvas() const { return _canvas; }
    engine::CanvasGroup* OverlayGroup() const { return _canvasGroup; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Tween Fade(float to, std::uint64_t call);
    void SetInput(bool on);

    engine::Canvas* _canvas = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    bool _isOnClickScreenDetected = false;
    // The latest Show or Hide.
    std::uint64_t _owner = 0;
};

}  // namespace lm
