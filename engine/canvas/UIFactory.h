#pragma once
// Helpers that make UI objects: every UI object carries a RectTransform.

#include <string>

#include "engine/canvas/RectTransform.h"

namespace engine {

class Canvas;
class Scene;
class ScrollRect;

class UIFactory {
public:
    // A new object with a RectTransform under parent (the active scene's root without one).
    static RectTransform* CreateObject(std::string name, Object* parent = nullptr);
    static RectTransform* CreateObject(std::string name, RectTransform* parent);
    // A new object stretched over its parent's rectangle.
    static RectTransform* CreateStretched(std::string name, RectTransform* parent);
    // A root canvas at a sorting order, with a CanvasScaler and a GraphicRaycaster.
    static Canvas* CreateRootCanvas(std::string name, int sortingOrder = 0, Object* parent = nullptr);
    // A scroll view under parent: a viewport stretched over it with a
    // RectMask2D and a content rectangle anchored at the viewport's top,
    // as wide as the viewport.
    static ScrollRect* CreateScrollView(std::string name, RectTransform* parent);
};

}  // namespace engine
