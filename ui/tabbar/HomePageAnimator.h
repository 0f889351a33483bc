#pragma once
// The Home tab's page: fades in and out; the first time it shows in a
// process it scales in the logo and then the message.
//
// Injected when made through the object factory: AppData.

#include "engine/di/Injection.h"
#include "ui/tabs/AMonoPageAnimator.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine
namespace Client {
class AppData;
}

namespace UI {

class HomePageAnimator : public lm::AMonoPageAnimator,
                         public engine::di::IInjectable,
                         public engine::di::IAutoInjectable {
public:
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kScaleTime = 0.3f;

    void Inject(const engine::di::Scope& scope) override;
    void SetParts(engine::CanvasGroup* canvasGroup, engine::RectTransform* logo, engine::RectTransform* message) {
        _canvasGroup = canvasGroup;
        _brainIconRectTransform = logo;
        _messageRectTransform = message;
    }
    void SetAppData(Client::AppData* appData) { _appData = appData; }

    using lm::AMonoPageAnimator::Hide;
    using lm::AMonoPageAnimator::Show;
    void HideFast() override;
    void ShowFast() override;
    engine::Sequence Hide() override;
    engine::Sequence Show() override;
    void Prepare() override;

private:
    engine::Sequence FirstTimeAnimation();

    Client::AppData* _appData = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::RectTransform* _brainIconRectTransform = nullptr;
    engine::RectTransform* _messageRectTransform = nullptr;
};

}  // namespace UI
