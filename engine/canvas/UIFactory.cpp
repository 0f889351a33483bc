/*
 * Assembles UI objects out of an object, a RectTransform and further components. The helpers all
 * end up in the first CreateObject, so the RectTransform is there before other components are
 * added.
 */
#include "engine/canvas/UIFactory.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/graphics/RectMask2D.h"
#include "engine/canvas/widgets/ScrollRect.h"

namespace engine {

RectTransform* UIFactory::CreateObject(std::string name, Object* parent) {
    Object* o = Object::Create(std::move(name), parent);
    return o->AddComponent<RectTransform>();
}

RectTransform* UIFactory::CreateObject(std::string name, RectTransform* parent) {
    return CreateObject(std::move(name), parent ? parent->object() : nullptr);
}

RectTransform* UIFactory::CreateStretched(std::string name, RectTransform* parent) {
    RectTransform* rt = CreateObject(std::move(name), parent);
    rt->SetStretch();
    return rt;
}

Canvas* UIFactory::CreateRootCanvas(std::string name, int sortingOrder, Object* parent) {
    RectTransform* rt = CreateObject(std::move(name), parent);
    rt->GetObject().AddComponent<CanvasScaler>();
    auto* canvas = rt->GetObject().AddComponent<Canvas>();
    rt->GetObject().AddComponent<GraphicRaycaster>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

ScrollRect* UIFactory::CreateScrollView(std::string name, RectTransform* parent) {
    RectTransform* root = CreateObject(std::move(name), parent);
    RectTransform* viewport = CreateStretched("Viewport", root);
    viewport->SetPivot({0, 1});
    viewport->GetObject().AddComponent<RectMask2D>();
    RectTransform* content = CreateObject("Content", viewport);
    // The anchors span the viewport's top edge, so width follows the viewport while height comes
    // from the size delta alone.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0, 1});
    // A new RectTransform starts with a delta of 100 by 100, which would make the content 100
    // wider than the viewport. With zero the widths match and the height is 0 until it is set.
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = root->GetObject().AddComponent<ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    return scroll;
}

}  // namespace engine
