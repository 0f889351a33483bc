#pragma once
// The window stack. Windows are made by type from their templates under the
// main canvas, shown over one another by sorting order with one shared
// dimming layer (the shadow) just below the top window, shown and hidden with
// tween sequences, destroyed 0.5 s after they hide or kept for the next
// opening, and the ads facade is told whether the window on top allows the
// banner.
//
// The manager is the component on the root of the template "WindowsManager"
// (BuildTemplate), made by the root scope. While no window is open its
// canvases are off; while one is, the shadow's touch receiver takes every tap
// that misses the top window, dimmed or not.
//
// Every show and hide sequence is a top-level tween, so CloseAll(true) and a
// window's next transition can complete it: building a show or hide for a
// window first completes, callbacks included, the one it still has running.
// CloseAll plays its hides one after another by starting each after the ones
// above it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "ui/windows/IWindowsManager.h"

namespace engine {
class Canvas;
class GraphicRaycaster;
class Image;
}  // namespace engine

namespace lm {

class WindowsManager : public engine::Component, public IWindowsManager {
public:
    static constexpr std::string_view kTemplateName = "WindowsManager";
    static constexpr int MIN_ORDER = 10;
    static constexpr float SHADOW_FADE_IN_TIME = 0.2f;
    // How long a closed window lives after its hide.
    static constexpr float kDestroyDelay = 0.5f;

    // The template: the manager on the root, the main canvas "Canvas" with the
    // shadow "Canvas/Shadow"; values from the asset "WindowsManager".
    static void BuildTemplate(engine::Object& root);

    using IWindowsManager::Close;
    using IWindowsManager::GetWindow;
    using IWindowsManager::IsOpened;

    void SetWindowsConfig(std::shared_ptr<WindowsConfig> windowsConfig) override;
    BaseWindow* GetWindow(const WindowType& type) override;
    engine::Sequence ShowWindow(BaseWindow* window) override;
    void ShowFastWindow(BaseWindow* window) override;
    engine::Sequence Close(BaseWindow* window) override;
    engine::Sequence CloseFirst(const WindowType& type) override;
    void CloseFast(BaseWindow* window) override;
    engine::Sequence CloseAll(bool competeActiveShowCloseAnimation) override;
    void CloseAllFast() override;
    BaseWindow* TopWindow() const override;
    int TopOrder() const override;
    bool IsOpenedAny() const override;
    bool IsOpened(const WindowType& type) const override;
    engine::Sequence ShowOrHideShadow(float endValue) override;
    void ShowOrHideShadowWhileOpenWindow(BaseWindow* window, bool isShow) override;

    engine::Event<bool> OnOpenWindow;
    engine::Event<bool> OnCloseWindow;
    engine::Event<> OnHidedWindow;
    engine::Event<bool> OnChangeShadowFade;

    // The 0.7 of the shadow's dimming, or the template's own value.
    float ShadowAlpha() const { return SHADOW_ALPHA; }
    // The open windows, bottom first (destroyed ones left out).
    std::vector<BaseWindow*> Windows() const;
    engine::Image* Shadow() const { return _shadow; }
    engine::Canvas* ShadowCanvas() const { return _shadowCanvas; }
    engine::GraphicRaycaster* ShadowRaycaster() const { return _shadowRaycaster; }
    engine::Canvas* MainCanvas() const { return _mainCanvas; }
    engine::GraphicRaycaster* MainRaycaster() const { return _mainRaycaster; }

    void Awake() override;

private:
    engine::Sequence BuildShowSequence(BaseWindow* window);
    engine::Sequence BuildHideSequence(BaseWindow* window);
    // Removes the window (when given) and every destroyed entry.
    void RemoveFromStack(BaseWindow* window);
    void MoveToTop(BaseWindow* window);
    bool StackEmpty() const;
    void SetCanvasesEnabled(bool enabled);
    void SetShadowAlpha(float alpha);
    engine::Tween FadeShadow(float to);

    float SHADOW_ALPHA = 0.7f;

    engine::Image* _shadow = nullptr;
    engine::GraphicRaycaster* _shadowRaycaster = nullptr;
    engine::Canvas* _mainCanvas = nullptr;
    engine::GraphicRaycaster* _mainRaycaster = nullptr;
    float _shadowAlphaValue = 1.0f;

    std::vector<engine::Weak<BaseWindow>> _windows;
    std::map<std::string, engine::Weak<BaseWindow>, std::less<>> _cacheWindows;
    std::shared_ptr<WindowsConfig> _windowsConfig;
    engine::Canvas* _shadowCanvas = nullptr;
    engine::Sequence _showTween;
    engine::Sequence _hideTween;
};

}  // namespace lm
