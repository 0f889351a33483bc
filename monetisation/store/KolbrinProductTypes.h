#pragma once
// The store's enumerations: product kinds and functions, store kinds, what a
// store result belongs to, and the store service's failure reasons (their
// numbers are the service's own codes).

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/NamedEnum.h"

namespace lm {

enum class KolbrinProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class KolbrinProductFuncType { None = 0, NoAds = 1 };

enum class KolbrinIdsType : std::uint8_t { GooglePlay = 0, AppStore = 1, Huawei = 2 };

enum class PurchaseResultType { unknown_process = 0, purchase_process = 1, recovery_process = 2 };

enum class KolbrinPurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

enum class KolbrinInitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

class KolbrinProductIdExtensions {
public:
    KolbrinProductIdExtensions() = delete;

    // "GooglePlay", "AppleAppStore" or "HuaweiStore"; any other value throws
    // std::out_of_range.
    static std::string ToStoreName(KolbrinIdsType idsType);
    // The store service's id table: store name -> store-specific product id,
    // one entry per entry of storeIds.
    static std::map<std::string, std::string> ToIDs(const std::map<KolbrinIdsType, std::string>& storeIds);
};

}  // namespace lm

// "content_type" of the purchase analytics is the type's name.
LM_ENUM_NAMES(lm::KolbrinProductType, Consumable, NonConsumable, Subscription)
LM_ENUM_NAMES(lm::PurchaseResultType, unknown_process, purchase_process, recovery_process)
LM_ENUM_NAMES(lm::KolbrinPurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable,
              SignatureInvalid, UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)
LM_ENUM_NAMES(lm::KolbrinInitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)
