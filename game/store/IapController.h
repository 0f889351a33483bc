#pragma once
// The game's store controller: the product catalogue and the grant of a
// bought coin pack's coins to the wallet.
//
// A purchase grants once per transaction: the store hands a purchase over
// again (after a restart, a restore, or when its confirmation was lost), and
// an order id granted before adds nothing; a record without one (the
// mock-up store's) is always a new purchase. The granted ids are kept in the
// preferences ("iap_granted_transactions"). A purchase that completes before
// the wallet has started is queued in the preferences ("iap_pending_grants")
// and granted when the wallet starts: never lost, never twice. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "monetisation/store/ABaseIapController.h"

namespace Client::Store {

class IapController : public lm::ABaseIapController {
public:
    static inline const std::string GRANTED_PREFS_KEY = "iap_granted_transactions";
    static inline const std::string PENDING_PREFS_KEY = "iap_pending_grants";

    // The game's catalogue, built once: remove_ads, then the three coin packs.
    static const std::vector<lm::KolbrinBuilderProduct>& Products();

    explicit IapController(lm::IIapPlatform* platform);

    // Grants the queued purchases to the started wallet; nothing without one.
    static void ApplyPendingGrants();

protected:
    void OnSuccessPurchaseCustomProduct(const lm::KolbrinProduct& product) override;

private:
    engine::Connection _walletStarted;
};

}  // namespace Client::Store
