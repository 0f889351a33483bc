/*
 * Declares a store manager as an abstract class whose operations return nothing about their
 * outcome; a derived class reports it through the public event members. Listeners connect to those
 * members directly, since there are no accessor methods in between. Only the two state queries and
 * the two product lookups answer in their return value.
 */
#pragma once
// An older store contract, kept for its shape: nothing implements or uses it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "monetisation/store/KolbrinBuilderProduct.h"
#include "monetisation/store/KolbrinProduct.h"
#include "monetisation/store/KolbrinProductTypes.h"

namespace lm {

class BaseIapManager {
public:
    BaseIapManager() = default;
    virtual ~BaseIapManager() = default;
    BaseIapManager(const BaseIapManager&) = delete;
    BaseIapManager& operator=(const BaseIapManager&) = delete;

    virtual bool IsInitialized() const = 0;
    virtual bool NoAds() const = 0;

    engine::Event<> OnIapInitialize;
    engine::Event<> OnFetchInAppManager;
    engine::Event<KolbrinInitializationFailureReason> OnInitializationFailed;
    // The product is optional here, so a handler has to test it before reading it; the success
    // event below carries a product each time.
    engine::Event<std::optional<KolbrinProduct>, KolbrinPurchaseFailureReason> OnPurchaseProductFailed;
    engine::Event<KolbrinProduct> OnPurchaseProductSuccess;
    engine::Event<> OnPurchaseSuccess;
    engine::Event<> OnPurchaseCanceled;
    engine::Event<> OnRestoreSuccess;
    engine::Event<> OnRestoreFailed;

    virtual void Initialize(const std::vector<KolbrinBuilderProduct>& newKolbrinBuilderProducts) = 0;
    virtual void InternalInit() = 0;
    virtual void BuyProduct(const std::string& productId, std::function<void()> cancelAction) = 0;
    virtual void RefreshManager() = 0;
    virtual void RestorePurchases() = 0;
    virtual std::optional<KolbrinProduct> GetProductInfo(const std::string& productId) = 0;
    virtual std::vector<KolbrinProduct> GetAllProducts() = 0;

    // Starts as recovery_process, so a result that arrives before anything assigns this member
    // reads as a recovery.
    PurchaseResultType CurrentPurchaseProcess = PurchaseResultType::recovery_process;
};

}  // namespace lm
