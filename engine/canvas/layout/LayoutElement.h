#pragma once
// Sets an object's layout sizes by hand (priority 1, over what its graphics
// report), or takes the object out of its parent's layout group.

#include "engine/canvas/layout/ILayoutElement.h"
#include "engine/core/Object.h"

namespace engine {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return _ignore; }
    void SetIgnoreLayout(bool v);
    // -1 leaves the value to the object's other elements.
    void SetMinWidth(float v);
    void SetMinHeight(float v);
    void SetPreferredWidth(float v);
    void SetPreferredHeight(float v);
    void SetFlexibleWidth(float v);
    void SetFlexibleHeight(float v);
    void SetLayoutPriority(int p);

    float minWidth() const override { return _minW; }
    float minHeight() const override { return _minH; }
    float preferredWidth() const override { return _prefW; }
    float preferredHeight() const override { return _prefH; }
    float flexibleWidth() const override { return _flexW; }
    float flexibleHeight() const override { return _flexH; }
    int layoutPriority() const override { return _priority; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(float& field, float v);
    bool _ignore = false;
    float _minW = -1, _minH = -1, _prefW = -1, _prefH = -1, _flexW = -1, _flexH = -1;
    int _priority = 1;
};

}  // namespace engine
