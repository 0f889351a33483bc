#pragma once
// The base of every window: its canvas and touch receiver, its flags, the
// callbacks raised after each show and hide, and the operations the window
// manager calls around its show and hide sequences. The animated kinds
// (BaseWindowAnimated*) override the show and hide family; game windows
// override the rest for their own content.
//
// Each window class names itself with kTypeName, its class name without
// namespace: the key of its cache entry, of its configuration entry and of its
// template "Windows/<kTypeName>". A derived class must declare its own.

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
}  // namespace engine

namespace lm {

class IWindowsManager;
class UiTemplate;

class BaseWindow : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BaseWindow";

    // Template flags.
    bool BackButtonEnabled = true;
    // Shown over the dimmed shadow.
    bool IsNeedShadow = true;
    // Closes only to let another window open: its close leaves the shadow as it is.
    bool IsShadowWaitNewWindow = false;
    // The banner may show while this window is on top.
    bool IsShowBanner = true;
    // Destroyed 0.5 s after it hides; otherwise kept for the next opening.
    bool IsDestroyAfterClose = true;
    // Passed to the manager's open and close events.
    bool UseActivity = false;

    engine::Event<> OnShowedCallback;
    engine::Event<> OnHidedCallback;

    // The manager that made the window (none before InitializeWindow).
    IWindowsManager* Manager() const { return _windowsManager; }
    // The window's canvas is enabled.
    bool IsShowing() const;
    int SortingOrder() const;
    // Makes the canvas override its parent's sorting, then sets the order.
    void SetSortingOrder(int order);

    virtual void ResetDefaultValuesOnWindow();
    virtual void InitializeWindow(IWindowsManager* manager);
    virtual void OnCloseButtonClicked();
    virtual engine::Sequence Close();
    // The hide sequence; the callback runs once, when it completes.
    virtual engine::Sequence Close(std::function<void()> closeCallback);
    // The manager's close. The content stops taking taps at once (its hide
    // starts on the next frame), so a closing window takes no second tap.
    virtual engine::Sequence CloseNative();
    virtual void HideFast();
    virtual void ShowFast();
    virtual engine::Sequence Hide();
    virtual engine::Sequence Show();
    virtual void OnHided();
    virtual void OnShowed();
    virtual void OnStartHide();
    virtual void OnStartShow();

    void CallShowedCallback();
    void CallHidedCallback();
    // The window's shadow record flipped (or set) and handed to the manager.
    void ShowOrHideShadow(std::optional<bool> overrideShadowShow = std::nullopt);

    // The values of the window's template asset ("window" member): the flags
    // above by name; kinds and windows add their own.
    virtual void ReadTemplateValues(const engine::Json& values);

    // The manager's bookkeeping: the last show or hide sequence built for
    // this window. A new one first completes the one still running.
    void CompleteTransition();
    void SetTransition(engine::Sequence sequence) { _transition = std::move(sequence); }

protected:
    friend class UiTemplate;

    engine::Button* _closeButton = nullptr;
    engine::Canvas* _canvas = nullptr;
    engine::GraphicRaycaster* _canvasRaycaster = nullptr;
    engine::CanvasGroup* _contentCanvasGroup = nullptr;
    IWindowsManager* _windowsManager = nullptr;
    bool _isShadowShow = false;

private:
    engine::Sequence _transition;
};

}  // namespace lm
