// The ad record and the store's product and purchase records: their text and
// JSON forms, the catalogue-built product and the store names.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/json/Json.h"
#include "monetisation/ads/AdInfo.h"
#include "monetisation/ads/CallbacksData.h"
#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"
#include "monetisation/store/KolbrinProduct.h"

namespace {
using namespace lm;

// Pins the exact text and JSON that the purchase and ad records produce, and how a store product
// is filled from a catalogue entry. The tests build their records directly, with no frames, prefs
// file or running store, and share no state, so their order does not matter. Texts are compared
// whole: a changed key, separator or number format fails here even when the data is right.
TEST(PurchaseRecords, AnalyticsTextQuotesEverythingButTheCurrency) {
    EXPECT_EQ(BuyProductSource("coins", "coins_small_pack", "unit", 100).ToString(),
              R"({"resourse_type": "coins", "product_id": "coins_small_pack", "currency": unit, "amount": "100"})");
    // The two-argument sink leaves Currency and Amount at their defaults, which the text shows as
    // USD and 0.
    EXPECT_EQ(BuyProductSink("no_ads", "remove_ads").ToString(),
              R"({"resourse_type": "no_ads", "product_id": "remove_ads", "currency": USD, "amount": "0"})");
    BuyProductSink spend("coins", "hint_skip");
    spend.Currency = "unit";
    spend.Amount = 12.5;
    // Amounts print in their shortest form: 12.5 keeps its fraction, while the 100 above has no
    // decimal point.
    EXPECT_EQ(spend.ToString(),
              R"({"resourse_type": "coins", "product_id": "hint_skip", "currency": unit, "amount": "12.5"})");
}

TEST(PurchaseRecords, JsonFormUsesTheMemberNamesAndReadsBackSafely) {
    const BuyProductSource source("coins", "double_present", "unit", 40);
    EXPECT_EQ(source.ToJsonText(), R"({"ResourceType":"coins","ProductId":"double_present","Currency":"unit","Amount":40})");
    // The parse result can be empty, so this comparison needs both a value and equal members.
    EXPECT_EQ(engine::JsonParseAs<BuyProductSource>(source.ToJsonText()), source);

    BuyProductSink sink("coins", "hint_lamp");
    sink.Amount = 10;
    EXPECT_EQ(engine::JsonParseAs<BuyProductSink>(sink.ToJsonText()), sink);

    // Outside data of the wrong shape reads as empty values, never throws.
    auto odd = engine::JsonParseAs<BuyProductSource>(R"({"ResourceType":7,"Amount":"many","ProductId":"p"})");
    ASSERT_TRUE(odd);
    // One bad member does not spoil the rest: 7 as a text gives "", "many" as a number gives 0,
    // the absent Currency gives "", and "p" is kept.
    EXPECT_EQ(*odd, BuyProductSource("", "p", "", 0));
    // An array in place of an object still yields a record, with the default values, not an empty
    // result.
    EXPECT_EQ(engine::JsonParseAs<BuyProductSink>("[1,2]"), BuyProductSink());
}

TEST(Products, ACatalogueBuiltRecordCarriesTheDefaultPriceInDollars) {
    const KolbrinBuilderProduct entry("coins_medium_pack", KolbrinProductType::Consumable,
                                      {{KolbrinIdsType::GooglePlay, "com.kolbrin.brevondel.medium_coins"},
                                       {KolbrinIdsType::AppStore, "com.kolbrin.brevondel.medium_coins"}},
                                      2.99f);
    const KolbrinProduct product(entry);
    EXPECT_EQ(product.ProductDefinition.id, "coins_medium_pack");
    EXPECT_EQ(product.ProductDefinition.storeSpecificId, "com.kolbrin.brevondel.medium_coins");
    EXPECT_TRUE(product.ProductDefinition.enabled);
    EXPECT_EQ(product.ProductMetadata.priceString, "$2.99");
    EXPECT_EQ(product.ProductMetadata.isoCurrencyCode, "USD");
    // Widening 2.99f to double gives about 2.9900000095, so this exact match needs a conversion
    // that keeps the decimal digits.
    EXPECT_EQ(product.ProductMetadata.localizedPrice, 2.99);
    // No purchase stands behind a catalogue entry, hence the empty token and the missing date.
    EXPECT_TRUE(product.PurchaseToken.empty());
    EXPECT_FALSE(product.PurchaseDate);

    EXPECT_EQ(KolbrinProduct(KolbrinBuilderProduct("remove_ads", KolbrinProductType::NonConsumable,
                                                   {{KolbrinIdsType::GooglePlay, "no_ads"}}, 4.99f))
                  .ProductMetadata.priceString,
              "$4.99");
    // The keys are the stores' own names, not the enum's: AppStore becomes AppleAppStore.
    EXPECT_EQ(KolbrinProductIdExtensions::ToIDs(entry.StoreIds),
              (std::map<std::string, std::string>{{"GooglePlay", "com.kolbrin.brevondel.medium_coins"},
                                                  {"AppleAppStore", "com.kolbrin.brevondel.medium_coins"}}));
}

TEST(Products, StoreNamesAndTypesOutsideTheirRangeFail) {
    EXPECT_EQ(KolbrinProductIdExtensions::ToStoreName(KolbrinIdsType::Huawei), "HuaweiStore");
    EXPECT_THROW(KolbrinProductIdExtensions::ToStoreName(static_cast<KolbrinIdsType>(3)), std::out_of_range);
    KolbrinBuilderProduct odd;
    odd.ProductType = static_cast<KolbrinProductType>(5);
    // Setting a bad type is accepted; the throw comes only when the type is read.
    EXPECT_THROW(odd.GetProductType(), std::out_of_range);
}

TEST(AdRecords, CustomParametersAreAddedInOrderAndReplaceByName) {
    AdInfo ad;
    // No parameters at all leaves the set absent, while an empty set creates one; the two states
    // stay distinct.
    ad.AddCustomAnalyticsParameters(std::nullopt);
    EXPECT_FALSE(ad.CustomAnalyticsParameters());
    ad.AddCustomAnalyticsParameters(AnalyticsParams{});
    ASSERT_TRUE(ad.CustomAnalyticsParameters());
    EXPECT_TRUE(ad.CustomAnalyticsParameters()->empty());

    ad.AddCustomAnalyticsParameters(AnalyticsParams{{"a", 1}});
    // "a" goes from 1 to 2 and "b" is added, so two entries remain, not three.
    ad.AddCustomAnalyticsParameters(AnalyticsParams{{"a", 2}, {"b", 3}});
    EXPECT_EQ(*ad.CustomAnalyticsParameters(), (AnalyticsParams{{"a", 2}, {"b", 3}}));
}

TEST(AdRecords, TextForm) {
    EXPECT_EQ(AdInfo().ToString(), "AdInfo Platform: ; NetworkName: ; Revenue: 0; Currency: ;");
    AdInfo ad;
    ad.SetPlatform("Admob");
    ad.SetNetworkName("AdMob Network");
    ad.SetRevenue(0.0025);
    ad.SetCurrency("USD");
    EXPECT_EQ(ad.ToString(), "AdInfo Platform: Admob; NetworkName: AdMob Network; Revenue: 0.0025; Currency: USD;");
}

TEST(AdRecords, ShowCallbacksRunOnce) {
    CallbacksData callbacks;
    int closed = 0;
    int rewarded = 0;
    callbacks.CloseCallback = [&] { ++closed; };
    callbacks.RewardedCallback = [&] { ++rewarded; };
    // Each callback is used up separately: spending the reward leaves the close callback ready to
    // run.
    callbacks.CallRewarded();
    callbacks.CallRewarded();
    callbacks.CallClose();
    callbacks.CallClose();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 1);
}

}  // namespace
