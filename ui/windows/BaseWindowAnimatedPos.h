#pragma once
// A window that slides in from its show side to (0, 0) and out to its hide
// side, 0.3 s each way (out-quad). Sides are Top and Bottom unless the
// template or PreInitializeAnimation says otherwise.

#include "engine/canvas/Geometry.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/Side.h"

namespace engine {
class RectTransform;
}

namespace lm {

class BaseWindowAnimatedPos : public BaseWindow {
public:
    static constexpr std::string_view kTypeName = "BaseWindowAnimatedPos";
    static constexpr float kSlideTime = 0.3f;

    void InitializeWindow(IWindowsManager* manager) override;
    void ShowFast() override;
    engine::Sequence Show() override;
    engine::Sequence Hide() override;
    void ReadTemplateValues(const engine::Json& values) override;

    void PreInitializeAnimation(Side showSide, Side hideSide);
    engine::Vec2 GetPos(Side side) const;

protected:
    friend class UiTemplate;
    engine::RectTransform* _windowTransform = nullptr;
    Side _showSide = Side::Top;
    Side _hideSide = Side::Bottom;
    float _multiplierPos = 1.0f;
};

}  // namespace lm
