#pragma once
// A full-screen window that fades or slides, as chosen before each show or
// close (PreInitializeAnimation): `alpha` fades its canvas group (0.3 s,
// out-quad in, in-quad out); `pos` slides it from its show side and to its
// hide side (0.3 s, out-quad). The choice stays until it is made again.

#include "ui/windows/AnimationWindowType.h"
#include "engine/canvas/Geometry.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/Side.h"

namespace engine {
class RectTransform;
}

namespace lm {

class BaseWindowAnimatedMultiple : public BaseWindow {
public:
    static constexpr std::string_view kTypeName = "BaseWindowAnimatedMultiple";
    static constexpr float kAnimationTime = 0.3f;

    void InitializeWindow(IWindowsManager* manager) override;
    void HideFast() override;
    void ShowFast() override;
    engine::Sequence Show() override;
    engine::Sequence Hide() override;
    void ReadTemplateValues(const engine::Json& values) override;

    void PreInitializeAnimation(AnimationWindowType type, Side showSide, Side hideSide);
    engine::Vec2 GetPos(Side side) const;

    AnimationWindowType _animationType = AnimationWindowType::alpha;
    Side _showSide = Side::Top;
    Side _hideSide = Side::Bottom;

protected:
    friend class UiTemplate;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::RectTransform* _windowTransform = nullptr;
    float _multiplierPos = 1.0f;
};

}  // namespace lm
