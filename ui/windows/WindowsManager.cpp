/*
 * Creates, stacks, shows and closes the game's windows on one shared canvas, with a single shadow
 * image sorted just beneath the top one. GetWindow supplies a hidden window, from the cache or
 * from its template, and ShowWindow or ShowFastWindow then puts it on the stack. The stack holds
 * weak handles, last entry on top, and sorting orders, banner state and canvas switching are all
 * derived from it. Closing takes the window off the stack first, so the hide steps already see the
 * window that remains. The animated paths return sequences, while the fast ones do the work before
 * returning.
 */
#include "ui/windows/WindowsManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/Tweens.h"
#include "monetisation/ads/AdsManager.h"
#include "runtime/InstantiateManager.h"
#include "runtime/extensions/StringExtensions.h"
#include "runtime/extensions/UIExtensions.h"
#include "ui/screen/CanvasListener.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/WindowConfigurationError.h"
#include "ui/windows/WindowsConfig.h"

namespace lm {
namespace {
using engine::Sequence;
using engine::Tweens;
using engine::Weak;

// For example: [WindowsManager] cannot open lm::OopsWindow: there is no template
// "Windows/OopsWindow".
std::string TemplateError(const WindowType& type, const std::string& why) {
    return "[WindowsManager] cannot open " + type.TypeName() + ": " + why;
}

// A sequence step that calls the window back, while it lives.
std::function<void()> CallWindow(const Weak<BaseWindow>& w, void (BaseWindow::*step)()) {
    // The handle is resolved when the step runs, not when the sequence is built, so a window
    // destroyed in between is skipped.
    return [w, step] {
        if (BaseWindow* win = w.Get()) (win->*step)();
    };
}
}  // namespace

// ---- template ----

void WindowsManager::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, std::string(kTemplateName));
    const engine::Json& values = t.Values();
    auto* manager = root.AddComponent<WindowsManager>();

    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas", MIN_ORDER, &root);
    canvas->GetObject().AddComponent<CanvasListener>();
    manager->_mainCanvas = canvas;
    manager->_mainRaycaster = canvas->raycaster();

    engine::RectTransform* shadow = engine::UIFactory::CreateStretched("Shadow", canvas->rectTransform());
    manager->_shadow = shadow->GetObject().AddComponent<engine::Image>();
    manager->_shadow->SetColor(StringExtensions::ToColor(engine::JsonGet<std::string>(values, "shadowColor", "#000000")));
    // With a canvas of its own the shadow can be given a sorting order between two windows, which
    // a plain image on the main canvas could not.
    shadow->GetObject().AddComponent<engine::Canvas>();
    manager->_shadowRaycaster = shadow->GetObject().AddComponent<engine::GraphicRaycaster>();
    // Without a value in the template, the component keeps the one it was constructed with.
    manager->_shadowAlphaValue = engine::JsonGet(values, "shadowAlphaValue", manager->_shadowAlphaValue);
}

void WindowsManager::Awake() {
    // The shadow canvas is looked up only after this call, which is why it and its raycaster are
    // switched off separately below.
    SetCanvasesEnabled(false);
    // Screen-space canvases draw without a camera: there is none to give the main canvas.
    _shadowCanvas = _shadow ? _shadow->GetComponent<engine::Canvas>() : nullptr;
    if (_shadowCanvas) {
        _shadowCanvas->SetOverrideSorting(true);
        _shadowCanvas->SetEnabled(false);
    }
    if (_shadowRaycaster) _shadowRaycaster->SetEnabled(false);
    // A template value of 1 counts as "not set": 0.6 replaces SHADOW_ALPHA, while 1.0 leaves it as
    // it is.
    if (std::fabs(_shadowAlphaValue - 1.0f) > 0.001f) SHADOW_ALPHA = _shadowAlphaValue;
    SetShadowAlpha(0.0f);
}

// ---- state ----

void WindowsManager::SetWindowsConfig(std::shared_ptr<WindowsConfig> windowsConfig) {
    _windowsConfig = std::move(windowsConfig);
}

std::vector<BaseWindow*> WindowsManager::Windows() const {
    std::vector<BaseWindow*> out;
    for (const auto& w : _windows)
        if (BaseWindow* window = w.Get()) out.push_back(window);
    return out;
}

// Walks down from the end past handles whose window is gone, so a destroyed window never counts as
// the top.
BaseWindow* WindowsManager::TopWindow() const {
    for (auto it = _windows.rbegin(); it != _windows.rend(); ++it)
        if (BaseWindow* window = it->Get()) return window;
    return nullptr;
}

// With no window open this is MIN_ORDER, the base from which the first shadow and window orders
// are counted.
int WindowsManager::TopOrder() const {
    BaseWindow* top = TopWindow();
    return top ? top->SortingOrder() : MIN_ORDER;
}

bool WindowsManager::StackEmpty() const { return TopWindow() == nullptr; }

bool WindowsManager::IsOpenedAny() const { return !StackEmpty(); }

bool WindowsManager::IsOpened(const WindowType& type) const {
    for (const auto& w : _windows)
        if (BaseWindow* window = w.Get(); window && type.Is(*window)) return true;
    return false;
}

// Also drops the handles of destroyed windows, so a null window still serves to tidy the stack.
void WindowsManager::RemoveFromStack(BaseWindow* window) {
    if (window) std::erase_if(_windows, [window](const Weak<BaseWindow>& w) { return w.Get() == window; });
    std::erase_if(_windows, [](const Weak<BaseWindow>& w) { return !w.Alive(); });
}

// Erasing before appending keeps a window in the stack at most once, even when it is raised from
// below.
void WindowsManager::MoveToTop(BaseWindow* window) {
    std::erase_if(_windows, [window](const Weak<BaseWindow>& w) { return w.Get() == window; });
    _windows.emplace_back(window);
}

void WindowsManager::SetCanvasesEnabled(bool enabled) {
    if (_mainCanvas) _mainCanvas->SetEnabled(enabled);
    if (_shadowCanvas) _shadowCanvas->SetEnabled(enabled);
    if (_mainRaycaster) _mainRaycaster->SetEnabled(enabled);
    if (_shadowRaycaster) _shadowRaycaster->SetEnabled(enabled);
    // An enabled canvas takes the screen's size at once, which the layout pass
    // does not report as a change the first time: the banner and safe-area
    // elements of the windows opened meanwhile apply again now.
    if (enabled && _mainCanvas)
        if (auto* listener = _mainCanvas->GetComponent<CanvasListener>()) listener->ApplyAll();
}

void WindowsManager::SetShadowAlpha(float alpha) { UIExtensions::SetAlpha(_shadow, alpha); }

// Starts from the alpha the shadow has when the tween reads it, so a fade can take over from one
// that stopped halfway. Without a shadow the result is an empty sequence, which callers can append
// all the same.
engine::Tween WindowsManager::FadeShadow(float to) {
    engine::Image* shadow = _shadow;
    if (!shadow) return Tweens::NewSequence();
    return Tweens::To<float>([shadow] { return shadow->color().a; },
                             [shadow](float a) { UIExtensions::SetAlpha(shadow, a); }, to, SHADOW_FADE_IN_TIME)
        .SetTarget(shadow);
}

// ---- getting a window ----

BaseWindow* WindowsManager::GetWindow(const WindowType& type) {
    const std::string key(type.key);
    if (auto it = _cacheWindows.find(key); it != _cacheWindows.end()) {
        BaseWindow* cached = it->second.Get();
        // A stale or mismatched entry is not an error: the code goes on to build a new window,
        // which replaces the entry if it is one to be cached.
        if (cached && !cached->IsDestroyed() && type.Is(*cached)) {
            cached->ResetDefaultValuesOnWindow();
            return cached;
        }
    }

    std::string templateName;
    if (_windowsConfig) {
        auto found = _windowsConfig->GetWindow(type, key);
        if (!found)
            throw WindowConfigurationError(type.TypeName(),
                                           TemplateError(type, "the windows configuration has no template for it"));
        templateName = *found;
    } else {
        // Without a configuration the template is found by naming convention alone: key
        // "OopsWindow" gives "Windows/OopsWindow".
        templateName = "Windows/" + key;
    }
    if (!engine::templates::TemplateRegistry::IsRegistered(templateName))
        throw WindowConfigurationError(type.TypeName(),
                                       TemplateError(type, "there is no template \"" + templateName + "\""));

    BaseWindow* window = InstantiateManager::InstantiateAndInject<BaseWindow>(templateName, _mainCanvas ? _mainCanvas->object() : nullptr);
    if (!window)
        throw WindowConfigurationError(
            type.TypeName(), TemplateError(type, "the template \"" + templateName + "\" did not make a window"));
    if (!type.Is(*window)) {
        // The name is taken before Destroy because the message needs it afterwards. The wrong
        // window is removed before the throw, so it does not stay under the canvas.
        const std::string made = window->TypeName();
        engine::Object::Destroy(&window->GetObject());
        throw WindowConfigurationError(
            type.TypeName(), TemplateError(type, "the template \"" + templateName + "\" makes a " + made));
    }

    window->InitializeWindow(this);
    if (!window->IsDestroyAfterClose) _cacheWindows[key] = Weak<BaseWindow>(window);
    window->HideFast();
    // Such a window is never cached; its object is destroyed kDestroyDelay after OnHidedCallback
    // fires. The weak handle covers an object that has gone by then.
    if (window->IsDestroyAfterClose) {
        Weak<engine::Object> object(&window->GetObject());
        window->OnHidedCallback.Add([object] {
            if (engine::Object* o = object.Get()) engine::Object::Destroy(o, kDestroyDelay);
        });
    }
    return window;
}

// ---- showing ----

engine::Sequence WindowsManager::ShowWindow(BaseWindow* window) {
    // Showing the window that is already on top does nothing. One lower in the stack is shown
    // again and raised.
    if (!window || (!StackEmpty() && window == TopWindow())) return Tweens::NewSequence();
    // The sequence must be built before MoveToTop: it reads StackEmpty and TopOrder, which have to
    // describe the stack without the new window on top.
    Sequence show = BuildShowSequence(window);
    MoveToTop(window);
    return show;
}

engine::Sequence WindowsManager::BuildShowSequence(BaseWindow* window) {
    if (!window) {
        _showTween = Tweens::NewSequence();
        return _showTween;
    }
    window->CompleteTransition();
    Sequence seq = Tweens::NewSequence();
    seq.SetTarget(this);
    _showTween = seq;
    // Banner state and sorting orders are set at once, while the canvases, callbacks and fades
    // wait for the sequence to play.
    AdsManager::SetWindowsHidden(window->IsShowBanner);

    Weak<BaseWindow> w(window);
    if (StackEmpty()) seq.AppendCallback([this] { SetCanvasesEnabled(true); });
    seq.AppendCallback(CallWindow(w, &BaseWindow::OnStartShow));
    // Each window takes two orders, one for the shadow and one for itself. On an empty stack the
    // shadow gets MIN_ORDER + 1 and the window MIN_ORDER + 2; a second window then gives MIN_ORDER
    // + 3 and MIN_ORDER + 4.
    const int order = TopOrder();
    if (_shadowCanvas) _shadowCanvas->SetSortingOrder(order + 1);
    window->SetSortingOrder(order + 2);
    if (window->IsNeedShadow && !window->IsShadowWaitNewWindow) seq.Append(FadeShadow(SHADOW_ALPHA));
    seq.Append(window->Show());
    seq.AppendCallback([this, w] {
        if (BaseWindow* win = w.Get()) {
            OnOpenWindow.Invoke(win->UseActivity);
            win->OnShowed();
        }
    });
    seq.AppendCallback(CallWindow(w, &BaseWindow::CallShowedCallback));
    window->SetTransition(seq);
    return seq;
}

// The same steps as BuildShowSequence, run immediately. The window joins the stack last, so during
// its callbacks a newly opened window is not yet reported by IsOpened. OnOpenWindow is not invoked
// on this path.
void WindowsManager::ShowFastWindow(BaseWindow* window) {
    if (!window || (!StackEmpty() && window == TopWindow())) return;
    window->CompleteTransition();
    AdsManager::SetWindowsHidden(window->IsShowBanner);
    if (StackEmpty()) SetCanvasesEnabled(true);
    window->OnStartShow();
    const int order = TopOrder();
    if (_shadowCanvas) _shadowCanvas->SetSortingOrder(order + 1);
    window->SetSortingOrder(order + 2);
    if (window->IsNeedShadow && !window->IsShadowWaitNewWindow) SetShadowAlpha(SHADOW_ALPHA);
    window->ShowFast();
    window->OnShowed();
    window->CallShowedCallback();
    MoveToTop(window);
}

// ---- closing ----

engine::Sequence WindowsManager::Close(BaseWindow* window) {
    // Removal comes first so that BuildHideSequence finds the window underneath as the top and
    // restores its banner and shadow.
    RemoveFromStack(window);
    if (window) OnCloseWindow.Invoke(window->UseActivity);
    return BuildHideSequence(window);
}

engine::Sequence WindowsManager::BuildHideSequence(BaseWindow* window) {
    if (!window) {
        _hideTween = Tweens::NewSequence();
        return _hideTween;
    }
    window->CompleteTransition();
    Sequence seq = Tweens::NewSequence();
    seq.SetTarget(this);
    _hideTween = seq;

    Weak<BaseWindow> w(window);
    seq.AppendCallback(CallWindow(w, &BaseWindow::OnStartHide));
    seq.Append(window->Hide());
    seq.AppendCallback(CallWindow(w, &BaseWindow::OnHided));
    seq.AppendCallback(CallWindow(w, &BaseWindow::CallHidedCallback));

    BaseWindow* top = TopWindow();
    // With no window left the flag is true; otherwise the window now on top decides.
    AdsManager::SetWindowsHidden(top ? top->IsShowBanner : true);

    // Copied now because the callback below runs after the window's hidden callbacks and should
    // not depend on the window still existing.
    const bool waiting = window->IsShadowWaitNewWindow;
    // The shadow stays when the next window needs it too, which avoids a fade out and in between
    // them. A window with IsShadowWaitNewWindow leaves it up for its successor.
    if (!waiting && window->IsNeedShadow && (!top || !top->IsNeedShadow)) seq.Append(FadeShadow(0.0f));
    seq.AppendCallback([this, waiting] {
        // TopOrder is read when the step runs, so a window opened during the hide counts. With a
        // top window at MIN_ORDER + 2 the shadow returns to MIN_ORDER + 1, just beneath it.
        if (!waiting && _shadowCanvas) _shadowCanvas->SetSortingOrder(TopOrder() - 1);
    });
    // The last window closed; a window opened meanwhile keeps the canvases on.
    if (!top && !waiting)
        seq.AppendCallback([this] {
            if (StackEmpty()) SetCanvasesEnabled(false);
        });
    seq.AppendCallback([this] { OnHidedWindow.Invoke(); });
    window->SetTransition(seq);
    return seq;
}

// The search runs from the bottom of the stack, so of several matching windows the one opened or
// raised earliest is closed.
engine::Sequence WindowsManager::CloseFirst(const WindowType& type) {
    for (const auto& w : _windows)
        if (BaseWindow* window = w.Get(); window && type.Is(*window)) return Close(window);
    return Tweens::NewSequence();
}

// Does the hide steps at once, without invoking OnCloseWindow or OnHidedWindow. The window leaves
// the stack first, so its callbacks and the code after them see only the others.
void WindowsManager::CloseFast(BaseWindow* window) {
    RemoveFromStack(window);
    if (!window) return;
    window->CompleteTransition();
    const bool waiting = window->IsShadowWaitNewWindow;
    window->OnStartHide();
    window->HideFast();
    window->OnHided();
    window->CallHidedCallback();
    if (!waiting && _shadowCanvas) _shadowCanvas->SetSortingOrder(TopOrder() - 1);
    BaseWindow* top = TopWindow();
    AdsManager::SetWindowsHidden(top ? top->IsShowBanner : true);
    if (!top) {
        // A waiting window leaves the canvases and the shadow on even when it was the last, so the
        // next window opens over an unbroken shadow.
        if (!waiting) {
            if (window->IsNeedShadow) SetShadowAlpha(0.0f);
            SetCanvasesEnabled(false);
        }
    } else if (window->IsNeedShadow && !top->IsNeedShadow && !waiting) {
        SetShadowAlpha(0.0f);
    }
}

engine::Sequence WindowsManager::CloseAll(bool competeActiveShowCloseAnimation) {
    if (competeActiveShowCloseAnimation) {
        // Completing a sequence runs its callbacks, which may open or close windows and reassign
        // these members; the local copies keep both original sequences in hand.
        Sequence hide = _hideTween, show = _showTween;
        hide.Complete(true);
        show.Complete(true);
    }
    // Close edits the stack, so the loop walks a copy.
    const std::vector<BaseWindow*> open = Windows();
    double start = 0.0;
    Sequence last;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        last = Close(*it);
        // Windows hide one after another from the top down. If the durations are 0.3 and 0.2, the
        // first starts at 0 and the second at 0.3, and start ends at 0.5, the interval given to
        // the returned sequence.
        last.SetDelay(static_cast<float>(start));
        start += static_cast<double>(last.Duration());
    }
    // Ends with the last hide (or by its own timeline, should that hide be killed).
    Sequence all = Tweens::NewSequence();
    all.SetTarget(this);
    // With no window open, last was never assigned a sequence, and the result is an empty one.
    if (last.IsActive()) {
        all.AppendInterval(static_cast<float>(start));
        last.OnComplete([all]() mutable { all.Complete(true); });
    }
    return all;
}

void WindowsManager::CloseAllFast() {
    const std::vector<BaseWindow*> open = Windows();
    for (auto it = open.rbegin(); it != open.rend(); ++it) CloseFast(*it);
}

// ---- shadow ----

engine::Sequence WindowsManager::ShowOrHideShadow(float endValue) {
    Sequence seq = Tweens::NewSequence();
    seq.Append(FadeShadow(endValue));
    return seq;
}

// Sets the alpha without a fade. OnChangeShadowFade is invoked even when the window is null or
// needs no shadow.
void WindowsManager::ShowOrHideShadowWhileOpenWindow(BaseWindow* window, bool isShow) {
    if (window && window->IsNeedShadow) SetShadowAlpha(isShow ? SHADOW_ALPHA : 0.0f);
    OnChangeShadowFade.Invoke(isShow);
}

}  // namespace lm
