#pragma once
// The process-wide analytics hub: every event, purchase, ad impression, user
// property and user id of the game passes here. It holds one adapter per
// service, holds everything logged before the adapters are ready and replays
// it in order, adds the default parameters (evaluated when an event is sent),
// splits long texts, routes each event to the services of its mask, keeps the
// analytics user id and the install attribution, and keeps the ad-revenue
// bookkeeping behind the revenue-threshold events.
//
// Main thread only, except the three Send*ImpressionTracked operations, which
// any thread may call: they move the impression to the main-thread queue
// before they touch any state.
//
//   AnalyticsClient::Register();                 // the game's hook
//   AnalyticsManager::PreInitialize(AnalyticPlatforms::Firebase | AnalyticPlatforms::Adjust |
//                                   AnalyticPlatforms::Facebook, AnalyticPlatforms::Firebase);
//   AnalyticsManager::Initialize();
//   AnalyticsManager::HintShow("12", "CAT");

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "monetisation/ads/AdInfo.h"
#include "monetisation/ads/AdTypes.h"
#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"
#include "monetisation/store/KolbrinProduct.h"
#include "services/analytics/AnalyticPlatforms.h"
#include "services/analytics/AnalyticsParams.h"
#include "services/analytics/AttributionData.h"
#include "services/analytics/GameMode.h"
#include "services/analytics/IAnalyticsPlatform.h"

namespace lm {

// One event waiting for the hub to become ready.
struct EventParams {
    std::string EventName;
    AnalyticsParams Parameters;
    AnalyticPlatforms AnalyticsEnum = AnalyticPlatforms::None;
    bool IsIgnoreDefaultParams = false;
};

struct UserPropertyParams {
    std::string Name;
    std::string Property;
    bool operator==(const UserPropertyParams&) const = default;
};

class AnalyticsManager {
public:
    using ParamGetter = std::function<AnalyticsValue()>;
    using PlatformFactory = std::function<std::shared_ptr<IAnalyticsPlatform>()>;

    AnalyticsManager() = delete;

    static constexpr std::size_t PARAMETER_MAX_LENGTH = 95;
    // Events held before the hub is ready; one more drops the oldest.
    static constexpr std::size_t HELD_EVENTS_MAX = 1000;

    // ---- Start-up

    // Creates an adapter for each flag of allAnalytics (Firebase, Adjust,
    // Facebook, Engine, Huawei, in that order), installs the defaults
    // "session_id" and "is_paying_user", hands the event tokens to the Adjust
    // adapter and runs the game's hook.
    static void PreInitialize(AnalyticPlatforms allAnalytics, AnalyticPlatforms mainAnalytics);
    // Starts every adapter; the hub is ready when the last has answered. An
    // adapter that cannot start is left out with an error line.
    static void Initialize();
    static bool IsInited();
    static inline engine::Event<> OnInited;

    // ---- Registration (explicit calls at start)

    // The game's hook, run at the end of PreInitialize (see AnalyticsClient).
    static void SetClientHook(std::function<void()> initializeClient);
    // Replaces the adapter PreInitialize creates for one flag (tests, tools).
    static void SetPlatformFactory(AnalyticPlatforms flag, PlatformFactory factory);

    // Getters evaluated per event: defaults of ordinary events, parameters of
    // purchases, of ad impressions (also merged into the potential events),
    // and of rewarded ads only. A getter that throws counts as absent.
    static void AddDefaultParamsGetter(const std::string& name, ParamGetter getter);
    static void AddPurchaseParamsGetter(const std::string& name, ParamGetter getter);
    static void AddAdsParamsGetter(const std::string& name, ParamGetter getter);
    static void AddAdsRewardedParamsGetter(const std::string& name, ParamGetter getter);

    static void SetRevenueThresholdGetter(std::function<float()> getter);
    static void SetCpeNAllGetter(std::function<std::int32_t()> getter);
    static void SetCpeInterRewardsEnabledChecker(std::function<bool()> getter);
    static void SetCpeInterRewardsThreshold(std::function<float()> getter);
    static void SetCountRewardsForLogMarketingEvent(std::function<std::int32_t()> getter);
    // Game state the catalogue reads; unset, they answer empty or 0.
    static void SetSessionIdGetter(std::function<std::string()> getter);
    static void SetPlayerLevelGetter(std::function<std::int32_t()> getter);
    static void SetClassicGamesEndedGetter(std::function<std::int32_t()> getter);

    static void SetSendRestoreEvent(bool value);
    static void SetSendBannerImpressionToFirebase(bool value);
    static void SetSendAdsPotentialToFirebase(bool value);
    static void SetSendInterstitialPotential(bool value);
    static void SetSendRewardedPotential(bool value);

    // The event-name -> Adjust event-token table, and its hand-over to the
    // Adjust adapter.
    static const std::map<std::string, std::string>& AdjustTokens();
    static void HandAdjustTokens();

    static AnalyticPlatforms AllAnalytics();
    static AnalyticPlatforms MainAnalytics();
    // The registered getters' answers; empty or 0 without them.
    static std::string SessionId();
    static std::int32_t PlayerLevel();
    static std::int32_t ClassicGamesEnded();
    static lm::GameMode GameMode();
    static void SetGameMode(lm::GameMode mode);

    // ---- Events

    static void LogEvent(const std::string& eventKey);
    static void LogEvent(const std::string& eventKey, AnalyticsParams parameters, bool ignoreDefaults = false);
    static void LogEvent(const std::string& eventKey, AnalyticPlatforms analyticsEnum, bool ignoreDefaults);
    static void LogEvent(const std::string& eventKey, AnalyticsParams parameters, AnalyticPlatforms analyticsEnum,
                         bool ignoreDefaults);

    // Once per install under prefsKey: the key is stored (int 1) when every
    // service of the mask has taken the event from its adapter; until then the
    // event is not logged again in this run, and a later run logs it again.
    static void LogOnce(const std::string& eventKey);
    static void LogOnce(const std::string& prefsKey, const std::string& eventKey);
    static void LogOnce(const std::string& prefsKey, const std::string& eventKey, AnalyticsParams parameters);
    static void LogOnce(const std::string& prefsKey, AnalyticPlatforms analytics);
    static void LogOnce(const std::string& prefsKey, const std::string& eventKey, AnalyticsParams parameters,
                        AnalyticPlatforms analytics, bool ignoreDefaults);

    // ---- User identity and attribution

    static void SetUserProperty(const std::string& name, const std::string& property);
    static void SetUserId(const std::string& userId);
    // The stored id; else the Adjust device id; else a new GUID (stored).
    static std::string GetUserId();
    // The stored record at once; else asks the Adjust adapter; without either
    // the callback is not called.
    static void GetAttributionData(std::function<void(std::optional<AttributionData>)> callback);
    static void FogetMe();

    // ---- Purchases and ads

    static void SendPurchase(const KolbrinProduct& product);
    static void SendRestore();
    // Any thread. A null record is ignored; a negative revenue is set to 0 in
    // the record.
    static void SendRewardedImpressionTracked(const std::shared_ptr<AdInfo>& adInfo, const std::string& placement);
    static void SendInterstitialImpressionTracked(const std::shared_ptr<AdInfo>& adInfo,
                                                  const std::string& placement);
    static void SendBannerImpressionTracked(const std::shared_ptr<AdInfo>& adInfo);
    // "cpe_n_all" once per install, on the win whose level number equals the
    // remote value. Without the game's hook: an error line and nothing else.
    static void SendCPEnAll(std::int32_t completedLevelsCount);

    static bool IsPayingUser();
    static void SetIsPayingUser(bool value);
    static std::int32_t RewardsWatchedCount();
    static void SetRewardsWatchedCount(std::int32_t value);
    static float ImpressionRevenueSum();
    static void SetImpressionRevenueSum(float value);
    static std::int32_t ImpressionCounter();
    static void SetImpressionCounter(std::int32_t value);
    static float ImpressionCounterSum();
    static void SetImpressionCounterSum(float value);
    static float ImpressionRevenueSumSteps();
    static void SetImpressionRevenueSumSteps(float value);
    static std::int32_t ImpressionRevenueSteps();
    static void SetImpressionRevenueSteps(std::int32_t value);

    // ---- Text tools

    static std::vector<std::string> TrimString(const std::string& s, std::size_t maxStringLength);
    // "{ key: value, key: null }"; "{ }" for none.
    static std::string DictionaryToJsonString(const AnalyticsParams* dictionary);

    // ---- The event catalogue

    // Level play. words: the level's words in order, without repeats.
    static void GameStart(const std::string& levelId, const std::vector<std::string>& words,
                          std::int32_t bonesCount, bool isLevelWithBone);
    static void GameContinue(const std::string& levelId, std::int32_t bonesCount,
                             const std::vector<std::string>& words, std::int32_t hintLap, std::int32_t rotatedUsed,
                             bool isLevelWithBone);
    static void GameWordEnd(const std::string& levelId, std::int32_t bonesCount, const std::string& word, bool bone,
                            std::int32_t style, bool isLevelWithBone);
    static void HintShow(const std::string& levelId, const std::string& word);
    static void HintSpend(const std::string& levelId, std::int32_t bonesCount, const std::string& hintType,
                          const std::string& word, bool isLevelWithBone);
    static void GameWin(const std::string& levelId, std::int32_t bonesCount, std::int32_t time, std::int32_t hintLap,
                        bool hintSkip, std::int32_t rotatedUsed, bool present, bool isLevelWithBone);
    static void SsValueSpend(const std::string& levelId, std::int32_t bonesCount, bool isLevelWithBone,
                             const BuyProductSink& sink, const BuyProductSource& source);
    static void SsValueGet(const BuyProductSink& sink, const BuyProductSource& source);

    // Windows and pop-ups.
    static void FreeCoinsPopupShow();
    static void FreeCoinsAction(const std::string& action);
    static void OutOfCoinsPopupShow();
    static void OutOfCoinsPopupAction(const std::string& action);
    static void SpecialGiftPopupShow();
    static void SpecialGiftAction(const std::string& action);
    static void BonusGiftShow();
    static void BonusGiftAction(const std::string& action);
    static void ShopShow(const std::string& placement);
    static void ShopAction(const std::string& placement, const std::string& action, std::int32_t amount);
    static void NoConnectionShow();
    static void NoConnectionAction(const std::string& action);
    static void BoneTutorialShow();
    static void PuppyFedShow();
    static void PuppyHappyShow();
    static void PuppyFedAction(const std::string& action);
    static void BrushesShow();
    static void BrushesAction(const std::string& action);
    static void SkipLevelPopupShow();
    static void SkipLevelPopupAction(const std::string& action);
    static void MoreAppsAction(const std::string& placement);

    // Tutorial.
    static void TutorialStart(bool isFromSettings);
    static void TutorialStep(bool isFromSettings, std::int32_t step);
    static void TutorialSkip(bool isFromSettings);
    static void TutorialEnd(bool isFromSettings);
    static void TutorialHintShow();
    static void TutorialBrushShow();

    // Start-up, notifications and data.
    static void LogShowSplash();
    static void LogHideSplash();
    static void SendNotificationPermissionAction(const std::string& action);
    // Absent query values are sent as null.
    static void NotificationOpen(const std::optional<std::string>& key,
                                 const std::optional<std::string>& notificationTime);
    static void SendABTest(const std::string& test, const std::string& group);
    static void SendResetProgress();

    // Consent.
    static void ConsentShow();
    static void ConsentStatus(const std::string& status);
    static void ConsentAction(bool adsAll, std::int32_t countAllow);

    // Ads.
    static void SendInterstitialPotential(const std::string& placement, AdState adState);
    static void SendRewardedPotential(const std::string& placement, AdState adState);

    // Operations nothing in the game calls.
    static void GdprOverallStatus(bool gdprShow, bool isConsentSet, bool attAction);
    static void TermsAndPrivacyShow();
    static void TermsAndPrivacyAction(const std::string& action);
    static void IDFAAction(bool isGranted);
    static void IDFAAllow();

    // ---- Inspection and restart

    // The adapter under one flag, or null.
    static std::shared_ptr<IAnalyticsPlatform> Platform(AnalyticPlatforms flag);
    static std::size_t HeldEventCount();
    // Drops every in-memory state as a new process would start; the prefs,
    // the registered services, factories and the game's hook stay.
    static void ResetState();

private:
    struct OnceMark;
    static void Log(EventParams record, std::shared_ptr<OnceMark> once);
    static void LogOnceMarked(const std::string& prefsKey, const std::string& eventKey, AnalyticsParams parameters,
                              AnalyticPlatforms analytics, bool ignoreDefaults, bool flushMark);
    static void Replay();
    // Completes the record's parameters in place and hands them to the services.
    static void Send(EventParams& record, const std::shared_ptr<OnceMark>& once);
    static void TrackImpression(AdType adType, const std::shared_ptr<AdInfo>& adInfo, const std::string& placement);
    static void OnImpression(AdType adType, const AdInfo& adInfo);
};

}  // namespace lm
