/*
 * Starts a store purchase and wraps it in a loading window. A missing window manager or connection
 * ends the attempt with false, and onBought is then not called.
 */
#include "ui/shop/ShopPurchase.h"

#include <utility>

#include "engine/core/Log.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/NetworkConnectionChecker.h"
#include "ui/popups/LoadingWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {

bool ShopPurchase::Start(IWindowsManager* windows, const std::string& productId, const BuyProductSink& sink,
                         const BuyProductSource& source, std::function<void(bool)> onBought,
                         std::function<void()> retry) {
    if (!windows) {
        engine::Log::Error("[ShopPurchase] no window manager for '{}'", productId);
        return false;
    }
    if (!NetworkConnectionChecker::IsConnected()) {
        windows->OpenWindow<OopsWindow>()->Initialize(std::move(retry), nullptr);
        return false;
    }
    // Opened before the store is asked, so that an answer given at once finds the window to close.
    windows->OpenWindow<LoadingWindow>()->Initialize(nullptr);
    // The callback holds the window manager as a raw pointer, so the manager has to outlive the
    // purchase.
    StoreManager::BuyProduct(productId, kPlacement, sink, {source},
                             [windows, done = std::move(onBought)](bool success) {
                                 windows->Close<LoadingWindow>();
                                 if (done) done(success);
                             });
    return true;
}

}  // namespace lm
