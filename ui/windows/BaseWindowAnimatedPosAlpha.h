#pragma once
// A window that slides and fades together: in from its show side to (0, 0)
// while its alpha rises to 1 (0.3 s, out-quad and out-quart), out to its hide
// side while it falls to 0 (0.3 s, in-quad and in-quart). The template sets
// the canvas group and the rectangle that moves.

#include "engine/canvas/Geometry.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/Side.h"

namespace engine {
class RectTransform;
}

namespace lm {

class BaseWindowAnimatedPosAlpha : public BaseWindow {
public:
    static constexpr std::string_view kTypeName = "BaseWindowAnimatedPosAlpha";
    static constexpr float kAnimationTime = 0.3f;

    void ShowFast() override;
    void HideFast() override;
    engine::Sequence Show() override;
    engine::Sequence Hide() override;
    void ReadTemplateValues(const engine::Json& values) override;

    engine::Vec2 GetPos(Side side) const;

protected:
    friend class UiTemplate;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::RectTransform* _windowTransform = nullptr;
    Side _showSide = Side::Top;
    Side _hideSide = Side::Bottom;
    float _multiplierPos = 1.0f;
};

}  // namespace lm
