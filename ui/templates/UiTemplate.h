#pragma once
// Templates that read like the tree they build: one block per template, one
// line per object.
//
//   void OopsWindow::BuildTemplate(engine::Object& root) {
//       UiTemplate t(root, "Windows/OopsWindow");    // values: assets/Resources/Windows/OopsWindow.json
//       OopsWindow* w = t.Window<OopsWindow>();      // canvas, touch receiver, canvas group, flags
//       t.Panel("Panel", "PopupPanel")                // a container: the lines below go inside it...
//           .Label("Title", "Title", "oops_window_title")
//           .Button("TryAgain", "GreenButton", "oops_window_btn").Bind(w->_tryAgainButton)
//           .Button("Close", "CloseButton").Bind(w->_closeButton)
//           .End();                                   // ...up to here
//   }
//
// - Each line makes one object under the current container, with the name
//   given (buttons are named by what they do, so scripts find them:
//   "OopsWindow/Panel/TryAgain"), drawn in a named look (UiLook: the shared
//   buttons, panels, titles and texts).
// - Where an object sits comes from the asset's "layout" member, by the
//   object's path below the root: {"layout": {"Panel": {"size": [900, 900]},
//   "Panel/TryAgain": {"pos": [0, -200]}}}; "pos" is the anchored position
//   from the parent's centre, "size" replaces the look's size, and
//   "stretch": [left, bottom, right, top] fills the parent with those insets.
//   Without an entry an object sits at its parent's centre at the look's size
//   (a Group fills its parent).
// - Window() puts the window's own parts on the root (stretched over the main
//   canvas, a canvas, a touch receiver, a canvas group that fades and blocks,
//   the window component) and reads the asset's "window" member into it
//   (BaseWindow::ReadTemplateValues: flags, sides, multipliers, settings).
// - Bind(field) sets a template field to the last object's component of the
//   field's type; With<T>() adds a component to the last object.
// - Texts are set by localisation key, in one place (SetTextKey): each label
//   gets a LocalizationText that shows its key's text and follows the
//   language. An empty key leaves the text to the code.
//
// A line that cannot be built (Bind without such a component, End without a
// container) throws std::logic_error: the template registry reports it and
// the template makes nothing.

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Object.h"
#include "engine/di/TypeName.h"
#include "engine/json/Json.h"
#include "ui/templates/UiLook.h"
#include "ui/windows/BaseWindowAnimatedAlpha.h"
#include "ui/windows/BaseWindowAnimatedMultiple.h"
#include "ui/windows/BaseWindowAnimatedPos.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"
#include "ui/windows/BaseWindowAnimatedPosWithDrag.h"

namespace engine {
class Text;
}

namespace lm {

class UiTemplate {
public:
    // A block on a template's root with the values of the named asset (none: defaults).
    UiTemplate(engine::Object& root, std::string assetName);

    // The window's own parts on the root; the window component T.
    template <typename T>
    T* Window() {
        static_assert(std::is_base_of_v<BaseWindow, T>, "Window<T> makes a window");
        engine::RectTransform* rect = RootRect();
        rect->SetStretch();
        _root.AddComponent<engine::Canvas>();
        _root.AddComponent<engine::GraphicRaycaster>();
        auto* group = _root.AddComponent<engine::CanvasGroup>();
        T* window = _root.AddComponent<T>();
        BindParts(*window, group, rect);
        window->ReadTemplateValues(WindowValues());
        _last = &_root;
        return window;
    }

    // Containers: the lines after one go inside it until End().
    UiTemplate& Group(std::string name);
    UiTemplate& Panel(std::string name, std::string_view look);
    // The current container's parent becomes the container again.
    UiTemplate& End();

    // Leaves.
    UiTemplate& Image(std::string name, std::string_view look);
    UiTemplate& Label(std::string name, std::string_view look, std::string_view textKey);
    // An image that clicks; its text ("Label") and icon ("Icon") as the look says.
    UiTemplate& Button(std::string name, std::string_view look, std::string_view textKey = {});

    // The last object's component of the field's type, into the field.
    template <typename T>
    UiTemplate& Bind(T*& field) {
        field = _last->GetComponent<T>();
        if (!field) throw std::logic_error("[UiTemplate] '" + _last->Name() + "' has no " + engine::di::TypeName<T>());
        return *this;
    }
    // Adds a component to the last object (and keeps it in `out`).
    template <typename T>
    UiTemplate& With(T** out = nullptr) {
        T* added = _last->AddComponent<T>();
        if (out) *out = added;
        return *this;
    }
    // The last object starts inactive.
    UiTemplate& Hidden();

    engine::Object& Root() const { return _root; }
    engine::Object& Last() const { return *_last; }
    // The whole asset, and its "window" member.
    const engine::Json& Values() const { return _values; }
    const engine::Json& WindowValues() const;

    // Shows the key's text now and after every language change; an empty key does nothing.
    static void SetTextKey(engine::Text& text, std::string_view key);

private:
    engine::RectTransform* RootRect();
    engine::RectTransform* Current() const;
    // A new object under the current container, placed by the layout.
    engine::RectTransform* Make(std::string name, engine::Vec2 size, bool fill);
    void AddLabel(engine::RectTransform* rect, const UiLook& look, std::string_view textKey);
    void AddImage(engine::RectTransform* rect, const UiLook& look);

    static void BindParts(BaseWindow& w, engine::CanvasGroup* group, engine::RectTransform* rect);
    static void BindParts(BaseWindowAnimatedAlpha& w, engine::CanvasGroup* group, engine::RectTransform* rect);
    static void BindParts(BaseWindowAnimatedPos& w, engine::CanvasGroup* group, engine::RectTransform* rect);
    static void BindParts(BaseWindowAnimatedPosAlpha& w, engine::CanvasGroup* group, engine::RectTransform* rect);
    static void BindParts(BaseWindowAnimatedPosWithDrag& w, engine::CanvasGroup* group, engine::RectTransform* rect);
    static void BindParts(BaseWindowAnimatedMultiple& w, engine::CanvasGroup* group, engine::RectTransform* rect);

    engine::Object& _root;
    engine::Json _values;
    std::vector<engine::RectTransform*> _containers;
    engine::Object* _last;
};

}  // namespace lm
