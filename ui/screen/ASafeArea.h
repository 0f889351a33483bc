#pragma once
// A UI element kept clear of the screen's unsafe strips. With k the screen
// height in pixels over the reference rectangle's height (pixels per canvas
// unit), an application hands the kind the strips in canvas units:
// ApplySafeArea(BottomOffset / k, TopOffset / k). Nothing is applied while the
// reference rectangle is missing or either height is 0 or less.

#include "ui/screen/AScreenAdapter.h"

namespace lm {

class ASafeArea : public AScreenAdapter {
public:
    void UpdateSafeArea();
    virtual void ApplySafeArea(float bottom, float top) = 0;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lm
