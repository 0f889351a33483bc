#pragma once
// The Shop tab's page: fades the shop window's content in and out and tells
// the shop it starts to show, has shown (the shop-opened day) and has hidden,
// as the window manager would. The shop's entrance does not play here.

#include "ui/tabs/AMonoPageAnimator.h"

namespace engine {
class CanvasGroup;
}
namespace lm {
class ShopWindow;
}

namespace UI {

class ShopTabAnimator : public lm::AMonoPageAnimator {
public:
    static constexpr float kFadeTime = 0.2f;

    void SetParts(engine::CanvasGroup* canvasGroup, lm::ShopWindow* shopWindow) {
        _canvasGroup = canvasGroup;
        _shopWindow = shopWindow;
    }

    using lm::AMonoPageAnimator::Hide;
    using lm::AMonoPageAnimator::Show;
    void HideFast() override;
    void ShowFast() override;
    engine::Sequence Hide() override;
    engine::Sequence Show() override;
    void Prepare() override;

private:
    engine::CanvasGroup* _canvasGroup = nullptr;
    lm::ShopWindow* _shopWindow = nullptr;
};

}  // namespace UI
