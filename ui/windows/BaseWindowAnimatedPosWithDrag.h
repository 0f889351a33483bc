#pragma once
// A window that slides in with an overshoot: from its show side to (0, 0)
// plus the drag offset over 0.5 s (out-quad), then back to (0, 0) in 0.1 s
// when the drag is on; out to its hide side over 0.3 s (in-quad), after which
// its canvas is switched off.

#include "engine/canvas/Geometry.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/Side.h"

namespace engine {
class RectTransform;
}

namespace lm {

class BaseWindowAnimatedPosWithDrag : public BaseWindow {
public:
    static constexpr std::string_view kTypeName = "BaseWindowAnimatedPosWithDrag";
    static constexpr float kShowTime = 0.5f;
    static constexpr float kSettleTime = 0.1f;
    static constexpr float kHideTime = 0.3f;

    void InitializeWindow(IWindowsManager* manager) override;
    void HideFast() override;
    engine::Sequence Show() override;
    engine::Sequence Hide() override;
    void ReadTemplateValues(const engine::Json& values) override;

    engine::Vec2 GetPos(Side side) const;

protected:
    friend class UiTemplate;
    engine::RectTransform* _windowTransform = nullptr;
    Side _showSide = Side::Top;
    Side _hideSide = Side::Bottom;
    float _multiplierPos = 1.0f;
    bool _drag = false;
    engine::Vec2 _dragPos{0, 0};
};

}  // namespace lm
