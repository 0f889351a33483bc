#pragma once
// A coin-pack tile of the shop: its coin count, its price (and the regular
// price during a sale), and the purchase behind a loading window. Offline, a
// tap opens the no-connection window, whose retry taps again. A tile takes
// no further tap while its purchase runs.
//
// Injected when made through the object factory: the window manager.

#include <optional>
#include <string>

#include "engine/canvas/Geometry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Injection.h"
#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace lm {

class IWindowsManager;

class ProductView : public engine::Component, public engine::di::IInjectable, public engine::di::IAutoInjectable {
public:
    struct Parts {
        engine::Text* counter = nullptr;
        engine::Text* price = nullptr;
        engine::Button* button = nullptr;
        engine::Text* originalPrice = nullptr;
        engine::Object* saleObject = nullptr;
        engine::Object* originalPriceObject = nullptr;
        engine::Image* priceBg = nullptr;
        engine::Image* shadow = nullptr;
        engine::Color priceBgColor = engine::Color::White();
        engine::Color salePriceBgColor = engine::Color::White();
    };
    static constexpr float kShadowAlpha = 0.24f;

    // The tile's purchase records: a coin pack's, or empty ones for any other product.
    static BuyProductSink SinkOf(const std::string& productId);
    static BuyProductSource SourceOf(const std::string& productId);

    void Inject(const engine::di::Scope& scope) override;
    void SetWindowsManager(IWindowsManager* windows) { _windowsManager = windows; }
    void SetParts(const Parts& parts) { _parts = parts; }

    // originalProductId: the regular product a sale stands in for, or none.
    void Initialize(std::string productId, std::string placement, std::string action,
                    std::optional<std::string> originalProductId);
    void UpdateView(bool isNeedTimer = false);
    void ResetOffer();
    void OnClick();
    void OnBought(bool success);
    void Dispose();

    engine::RectTransform* Rect() const;
    const std::string& ProductId() const { return _productId; }
    int Count() const { return _count; }
    bool IsBuying() const { return _isBuying; }

private:
    IWindowsManager* _windowsManager = nullptr;
    Parts _parts;
    std::string _productId;
    std::optional<std::string> _productIdOriginal;
    std::string _placement;
    std::string _action;
    bool _isBuying = false;
    int _count = 0;
    engine::Connection _click;
};

}  // namespace lm
