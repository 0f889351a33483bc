#pragma once
// A store controller for window tests: takes every purchase and keeps its
// completion for the test to answer; the no-ads state, the prices and the
// restores are the test's.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "monetisation/store/ABaseIapController.h"
#include "monetisation/store/StoreManager.h"

namespace lmtest {

class RecordingStore : public lm::ABaseIapController {
public:
    RecordingStore() : ABaseIapController(lm::StoreManager::Platform(), {}) {}
    struct Purchase {
        std::string product, placement, sink, sources;
        std::function<void(bool)> onBought;
    };
    std::vector<Purchase> purchases;
    std::map<std::string, std::string> prices;
    bool noAds = false;
    int restores = 0;

    void InternalInit() override {}
    bool IsNoAds() const override { return noAds; }
    void RestorePurchases() override { ++restores; }
    std::string GetPriceString(const std::string& productId) override {
        auto it = prices.find(productId);
        return it == prices.end() ? "" : it->second;
    }
    void BuyProduct(const std::string& productId, const std::string& placement, const lm::BuyProductSink& sink,
                    const std::vector<lm::BuyProductSource>& sources, std::function<void(bool)> onBought) override {
        std::string list;
        for (const auto& s : sources) list += s.ToJsonText();
        purchases.push_back({productId, placement, sink.ToJsonText(), list, std::move(onBought)});
    }

protected:
    void OnSuccessPurchaseCustomProduct(const lm::KolbrinProduct&) override {}
};

}  // namespace lmtest
