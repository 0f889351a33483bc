/*
 * Builds an object tree from chained calls, styled by UiLook and adjusted by a JSON asset named
 * after the template. Group and Panel open a container on a stack, End closes it, and Make places
 * each new element under the innermost open one, or under the root. Make also applies the asset's
 * layout entry for the element's path. _last follows the newest element, and Hidden acts on it.
 * BindParts separately hands a window the group and rect its base class works with.
 */
#include "ui/templates/UiTemplate.h"

#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "ui/localization/LocalizationText.h"

namespace lm {
namespace {

// A static object, so that WindowValues can return a reference even when there is no "window"
// entry.
const engine::Json& EmptyObject() {
    static const engine::Json empty = engine::Json::object();
    return empty;
}

// The length is checked before anything is written, but an unreadable element leaves out partly
// filled, so out counts only when the result is true.
bool ReadFloats(const engine::Json& j, const char* key, std::size_t count, float* out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = engine::JsonFloat((*it)[i]);
        if (!v) return false;
        out[i] = *v;
    }
    return true;
}

// The path of an object below the root: "Panel/TryAgain".
std::string PathBelow(const engine::Object& root, const engine::Object& object) {
    // Walks up from the object and puts each parent's name in front, leaving out the root.
    // Siblings of the same name get the same path and so share one layout entry.
    std::string path;
    for (const engine::Object* o = &object; o && o != &root; o = o->Parent())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

}  // namespace

UiTemplate::UiTemplate(engine::Object& root, std::string assetName) : _root(root), _last(&root) {
    const engine::Json& overrides = engine::Resources::Overrides();
    const bool overridden = overrides.is_object() && overrides.contains(assetName);
    // A template needs no asset: without one, and without an override under its name, nothing is
    // loaded.
    if (!assetName.empty() && (overridden || engine::Resources::Exists(assetName)))
        if (auto j = engine::Resources::LoadJson(assetName); j && j->is_object()) _values = std::move(*j);
    // From here on _values is an object, which the lookups in WindowValues and Make build on.
    if (!_values.is_object()) _values = engine::Json::object();
}

const engine::Json& UiTemplate::WindowValues() const {
    auto it = _values.find("window");
    return it != _values.end() && it->is_object() ? *it : EmptyObject();
}

void UiTemplate::SetTextKey(engine::Text& text, std::string_view key) {
    // An empty key attaches no localization and leaves the text as it is.
    if (key.empty()) return;
    const Rule rule{.key = std::string(key)};
    LocalizationText::Translate(LocalizationText::Attach(text, rule), rule);
}

engine::RectTransform* UiTemplate::RootRect() {
    auto* rect = _root.GetComponent<engine::RectTransform>();
    return rect ? rect : _root.AddComponent<engine::RectTransform>();
}

engine::RectTransform* UiTemplate::Current() const {
    // The cast is needed because RootRect may add a missing RectTransform to the root.
    return _containers.empty() ? const_cast<UiTemplate*>(this)->RootRect() : _containers.back();
}

// In the layout entry "stretch" wins and ends the method, so "size" and "pos" beside it are
// ignored. Otherwise "size" replaces the look's size, and "pos" is applied last. Without an entry
// the caller's size or fill stands.
engine::RectTransform* UiTemplate::Make(std::string name, engine::Vec2 size, bool fill) {
    engine::RectTransform* rect = engine::UIFactory::CreateObject(std::move(name), Current());
    // Must come before the layout lookup, which derives the path from _last and its parents.
    _last = &rect->GetObject();
    const engine::Json* layout = nullptr;
    if (auto all = _values.find("layout"); all != _values.end() && all->is_object())
        if (auto entry = all->find(PathBelow(_root, *_last)); entry != all->end() && entry->is_object())
            layout = &*entry;
    float stretch[4];
    if (layout && ReadFloats(*layout, "stretch", 4, stretch)) {
        rect->SetStretch(stretch[0], stretch[1], stretch[2], stretch[3]);
        return rect;
    }
    float v[2];
    if (layout && ReadFloats(*layout, "size", 2, v)) {
        size = {v[0], v[1]};
        // A given size turns filling off; a group with "size": [800, 600] becomes a box of that
        // size instead of stretching over its parent.
        fill = false;
    }
    if (fill) {
        rect->SetStretch();
    } else {
        rect->SetSizeDelta(size);
    }
    if (layout && ReadFloats(*layout, "pos", 2, v)) rect->SetAnchoredPosition({v[0], v[1]});
    return rect;
}

void UiTemplate::AddImage(engine::RectTransform* rect, const UiLook& look) {
    auto* image = rect->GetObject().AddComponent<engine::Image>();
    image->SetSprite(look.sprite);
    image->SetColor(look.color);
    image->SetRaycastTarget(look.raycast);
    if (!look.icon.empty()) {
        // Created without Make, so _last stays on the owner and no layout entry is read for the
        // icon; its size comes from the look alone.
        engine::RectTransform* iconRect = engine::UIFactory::CreateObject("Icon", rect);
        iconRect->SetSizeDelta(look.iconSize);
        auto* icon = iconRect->GetObject().AddComponent<engine::Image>();
        icon->SetSprite(look.icon);
        icon->SetColor(look.iconColor);
        // Keeps the icon from taking taps meant for the image beneath it.
        icon->SetRaycastTarget(false);
    }
}

void UiTemplate::AddLabel(engine::RectTransform* rect, const UiLook& look, std::string_view textKey) {
    auto* text = rect->GetObject().AddComponent<engine::Text>();
    text->SetFont(look.font);
    text->SetFontSize(look.fontSize);
    text->SetColor(look.textColor);
    text->SetAlignment(look.align);
    text->SetRaycastTarget(false);
    SetTextKey(*text, textKey);
}

UiTemplate& UiTemplate::Group(std::string name) {
    // Pushed only after Make has returned, so the group itself lands in the container open before
    // it. The zero size goes unused because fill is true.
    _containers.push_back(Make(std::move(name), {0, 0}, true));
    return *this;
}

UiTemplate& UiTemplate::Panel(std::string name, std::string_view look) {
    const UiLook& l = UiLook::Get(look);
    engine::RectTransform* rect = Make(std::move(name), l.size, false);
    AddImage(rect, l);
    _containers.push_back(rect);
    return *this;
}

UiTemplate& UiTemplate::End() {
    if (_containers.empty()) throw std::logic_error("[UiTemplate] End without a container");
    // The closed container becomes the last element, so a Hidden right after End hides it with its
    // children. Each Group or Panel needs its own End, or later elements land inside it.
    _last = &_containers.back()->GetObject();
    _containers.pop_back();
    return *this;
}

UiTemplate& UiTemplate::Image(std::string name, std::string_view look) {
    const UiLook& l = UiLook::Get(look);
    AddImage(Make(std::move(name), l.size, false), l);
    return *this;
}

UiTemplate& UiTemplate::Label(std::string name, std::string_view look, std::string_view textKey) {
    const UiLook& l = UiLook::Get(look);
    AddLabel(Make(std::move(name), l.size, false), l, textKey);
    return *this;
}

UiTemplate& UiTemplate::Button(std::string name, std::string_view look, std::string_view textKey) {
    const UiLook& l = UiLook::Get(look);
    engine::RectTransform* rect = Make(std::move(name), l.size, false);
    AddImage(rect, l);
    rect->GetObject().AddComponent<engine::Button>();
    // The label is a stretched child made without Make: it has no layout entry of its own and
    // follows the button's size. An empty key creates no label.
    if (!textKey.empty()) AddLabel(engine::UIFactory::CreateStretched("Label", rect), l, textKey);
    _last = &rect->GetObject();
    return *this;
}

UiTemplate& UiTemplate::Hidden() {
    _last->SetActive(false);
    return *this;
}

// The overload is chosen at compile time from the window's static type; this one serves windows
// that need only the content group.
void UiTemplate::BindParts(BaseWindow& w, engine::CanvasGroup* group, engine::RectTransform*) {
    w._contentCanvasGroup = group;
}
void UiTemplate::BindParts(BaseWindowAnimatedAlpha& w, engine::CanvasGroup* group, engine::RectTransform* rect) {
    // The cast selects the BaseWindow overload; without it this call would pick the same overload
    // again and recurse without end. Both group fields then point to one CanvasGroup.
    BindParts(static_cast<BaseWindow&>(w), group, rect);
    w._canvasGroup = group;
}
void UiTemplate::BindParts(BaseWindowAnimatedPos& w, engine::CanvasGroup* group, engine::RectTransform* rect) {
    BindParts(static_cast<BaseWindow&>(w), group, rect);
    w._windowTransform = rect;
}
void UiTemplate::BindParts(BaseWindowAnimatedPosAlpha& w, engine::CanvasGroup* group, engine::RectTransform* rect) {
    BindParts(static_cast<BaseWindow&>(w), group, rect);
    w._canvasGroup = group;
    w._windowTransform = rect;
}
void UiTemplate::BindParts(BaseWindowAnimatedPosWithDrag& w, engine::CanvasGroup* group,
                           engine::RectTransform* rect) {
    BindParts(static_cast<BaseWindow&>(w), group, rect);
    w._windowTransform = rect;
}
// Sets both the group and the transform, as for BaseWindowAnimatedPosAlpha; a separate overload is
// needed because the fields are reached through the window's own type.
void UiTemplate::BindParts(BaseWindowAnimatedMultiple& w, engine::CanvasGroup* group, engine::RectTransform* rect) {
    BindParts(static_cast<BaseWindow&>(w), group, rect);
    w._canvasGroup = group;
    w._windowTransform = rect;
}

}  // namespace lm
