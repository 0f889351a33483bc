#pragma once
// The boot's splash: a cover over everything with the logo and a spinner.
// At start it plays the spinner; HideSplash stops it, fades the logo out and
// then the whole splash, and marks it hidden.
//
// The template "Splash" (BuildTemplate): Splash (the cover, its canvas
// group), Splash/Logo (its canvas group), Splash/Loader/Spinner. Main thread only.

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
}
namespace lm {
class LoaderAnimation;
}

namespace Client {

class Splash : public engine::Component {
public:
    static constexpr const char* kTemplateName = "Splash";
    static constexpr int kSortingOrder = 25000;
    static constexpr float kLogoFadeTime = 0.3f;
    static constexpr float kSplashFadeTime = 0.2f;

    static void BuildTemplate(engine::Object& root);

    void Start() override;
    void OnDestroy() override;

    // Stops the spinner, then fades the logo to 0 over 0.3 s and the whole
    // splash to 0 over 0.2 s; marked hidden when the sequence completes.
    engine::Sequence HideSplash();
    // Fades the logo in over 0.3 s.
    engine::Tween ShowLogo();
    bool IsHidden() const { return _isHidden; }

    engine::CanvasGroup* MainCanvasGroup() const { return _mainCanvasGroup; }
    engine::CanvasGroup* IconCanvasGroup() const { return _iconCanvasGroup; }

private:
    engine::CanvasGroup* _mainCanvasGroup = nullptr;
    engine::CanvasGroup* _iconCanvasGroup = nullptr;
    lm::LoaderAnimation* _loaderAnimation = nullptr;
    engine::Sequence _hide;
    bool _isHidden = false;
};

}  // namespace Client
