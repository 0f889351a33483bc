#pragma once
// A window that fades in and out: its canvas group's alpha to 1 over 0.3 s
// (out-quad) and to 0 over 0.3 s (in-quad).

#include "ui/windows/BaseWindow.h"

namespace lm {

class BaseWindowAnimatedAlpha : public BaseWindow {
public:
    static constexpr std::string_view kTypeName = "BaseWindowAnimatedAlpha";
    static constexpr float kFadeTime = 0.3f;

    void ShowFast() override;
    void HideFast() override;
    engine::Sequence Show() override;
    engine::Sequence Hide() override;

protected:
    friend class UiTemplate;
    engine::CanvasGroup* _canvasGroup = nullptr;
};

}  // namespace lm
