#pragma once
// Sizes its own rectangle to its content's minimum or preferred size per
// axis (keeping its anchors), during the end-of-frame layout pass or at once
// through Recompute.

#include "engine/canvas/layout/ILayoutElement.h"
#include "engine/core/Object.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return _h; }
    void SetHorizontalFit(FitMode m);
    FitMode verticalFit() const { return _v; }
    void SetVerticalFit(FitMode m);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    // Measures the content under this object and sets the size now.
    void RecomputeHorizontal();
    void RecomputeVertical();
    void Recompute();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    FitMode _h = FitMode::Unconstrained;
    FitMode _v = FitMode::Unconstrained;
};

}  // namespace engine
