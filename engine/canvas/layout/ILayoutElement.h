#pragma once
// The layout interfaces. An element reports minimum, preferred and flexible
// sizes (a negative value means "not given"); controllers set rectangles.
// The rebuild (LayoutRebuilder) runs per axis: inputs bottom-up, then
// controllers top-down, first the horizontal axis, then the vertical one.

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // Among an object's elements the highest priority that gives a value wins.
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sets the rectangles of its children.
class ILayoutGroup : public ILayoutController {};
// Sets its own rectangle; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// An element that layout groups skip when it says so.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
