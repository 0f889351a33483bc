#pragma once
// The remove-ads tile of the shop: its price and the purchase behind a
// loading window; hidden once ads are removed. Offline, a tap opens the
// no-connection window, whose retry taps again.
//
// Injected when made through the object factory: the window manager.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Injection.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace lm {

class IWindowsManager;

class RemoveAdsProductView : public engine::Component,
                             public engine::di::IInjectable,
                             public engine::di::IAutoInjectable {
public:
    void Inject(const engine::di::Scope& scope) override;
    void SetWindowsManager(IWindowsManager* windows) { _windowsManager = windows; }
    void SetParts(engine::Text* price, engine::Button* button) {
        _price = price;
        _button = button;
    }

    void Initialize(std::string productId, std::string placement, std::string action);
    void UpdateView();
    void OnClick();
    void OnBought(bool success);
    void Dispose();

    engine::RectTransform* Rect() const;
    bool IsBuying() const { return _isBuying; }

private:
    IWindowsManager* _windowsManager = nullptr;
    engine::Text* _price = nullptr;
    engine::Button* _button = nullptr;
    std::string _productId;
    std::string _placement;
    std::string _action;
    bool _isBuying = false;
    engine::Connection _click;
};

}  // namespace lm
