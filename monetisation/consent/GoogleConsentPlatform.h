#pragma once
// The consent platform over the consent SDK (a user-messaging platform with
// an IAB TCF v2 form): learns whether the region requires consent, loads and
// shows the consent form or the privacy-options form, reads the TC string the
// form leaves on the device (through the TCF information plugin), keeps the
// outcome in the prefs store, asks again after a remote number of days when
// not all ten advertising purposes were consented, starts ads once consent
// allows, and is the ads facade's consent gate (CanShowAd).
//
// Prefs: "cmp_status" (int, the last consent status), "cmp_str" (the last TC
// string saved), "cmp_need" (flag, the form still has to be answered),
// "cmp_last_changes" (date of the last save), "cmp_ads_all" (flag, purposes 1
// to 10 all consented), "cmp_ads_count" (advertising purposes consented),
// "cmp_count" (purposes consented or on legitimate interest, each once).
//
// Every completion handed to the gate, ShowConsent and ShowConsentFromSettings
// runs exactly once: offline, the privacy options answer false at once, and
// the blocking flow without an error view answers false. A TC string the
// codec refuses is no consent: the reason is logged, nothing is kept under
// "cmp_str", the counts read 0, and the form counts as not answered.
// Main thread only; the SDK's callbacks are handed to the main-thread queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/sdk/ConsentSdk.h"
#include "engine/sdk/tcf/TcStringParser.h"
#include "monetisation/consent/AConsentPlatform.h"
#include "monetisation/consent/IErrorView.h"
#include "runtime/DateTime.h"

namespace lm {

// What SaveCmp stores for a parsed TC string.
struct ConsentCounts {
    std::int32_t adsCount = 0;  // "cmp_ads_count"
    bool adsAll = false;        // "cmp_ads_all"
    std::int32_t count = 0;     // "cmp_count"
};

class GoogleConsentPlatform : public AConsentPlatform {
public:
    using ConsentStatus = engine::sdk::ump::ConsentStatus;

    static inline const std::string PREF_CMP_STATUS_KEY = "cmp_status";
    static inline const std::string PREF_CMP_KEY = "cmp_str";
    static inline const std::string PREF_CMP_NEED_KEY = "cmp_need";
    static inline const std::string PREF_LAST_TIME_KEY = "cmp_last_changes";
    static inline const std::string PREF_ADS_ALL_PERMISSION_ACCEPT_KEY = "cmp_ads_all";
    static inline const std::string PREF_ADS_PERMISSION_COUNT_KEY = "cmp_ads_count";
    static inline const std::string PREF_PERMISSION_COUNT_KEY = "cmp_count";
    static inline const std::set<int> ADS_PURPOSES{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static inline const std::string TCFClassName = "io.kolbrin.tcfinfo.TCFManager";

    // Hands CanShowAd to the ads facade as its consent gate and builds the
    // TC-string parser from the "TcfConfig" asset.
    GoogleConsentPlatform(std::shared_ptr<IErrorView> errorWindow, bool blockedFlow, std::function<int()> cmpDaysOff);
    ~GoogleConsentPlatform() override;

    // The stored values.
    static ConsentStatus LocalConsentStatus();
    static void SetLocalConsentStatus(ConsentStatus status);
    static std::string CMPString();
    static bool IsNeedCmpShow();
    static void SetIsNeedCmpShow(bool need);
    static DateTime GetTimeLastChanges();
    static bool AllAdsPermissionAccepted();
    static std::int32_t ConsentAdsPermissionCount();
    static std::int32_t ConsentPermissionCount();
    static bool IsExistCmp();

    // Counts the consented purposes the parser's list knows (purposes 1 to 10
    // for ads); a purpose both consented and on legitimate interest counts once.
    static ConsentCounts CountConsent(const engine::sdk::tcf::ParsedTcString& parsed);

    bool IsConsentRegion() override;
    bool IsConsentNeed() override;
    void PrepareConsent() override;
    void ShowConsent(std::function<void(bool)> onSuccess) override;
    void ShowConsentFromSettings(std::function<void(bool)> onComplete) override;

    // This run's status once the information was updated, else the stored one.
    ConsentStatus GetConsentStatus();
    bool IsInfoUpdated() const { return _isInfoUpdated; }
    bool IsLoadedConsent() const { return _consentForm != nullptr; }
    bool IsConsentFormAvailable() const;

    // The ads gate: true when ads may show now; false when a form is opened,
    // and onCompleted (if any) gets the answer later.
    bool CanShowAd(std::function<void(bool)> onCompleted);
    bool CanInitializeAds();
    bool IsTimeOff();
    // Saves the device's TC string and its counts; false when there is none
    // or the codec refuses it.
    bool SaveCmp();
    std::string GetCmpString();
    void StartInitializeAd();
    void CheckInitAd();
    void UpdateConsentInfo(std::function<void(bool)> onComplete);
    void LoadConsentForm(std::function<void(bool)> onSuccess);
    void OnConsentShown(bool isError, std::function<void(bool)> callback, bool isActionFromForm);
    void RetryUpdateConsentAfterDelay();
    void RetryCanShowAdAfterDelay(std::function<void(bool)> onCompleted);

private:
    enum class CmpRead { Saved, Missing, Refused };
    CmpRead ReadAndSaveCmp();
    void OnConsentInfoUpdated(std::optional<engine::sdk::ump::FormError> error, std::function<void(bool)> onSuccess);
    void OnGateAnswer(bool ok, const std::function<void(bool)>& onCompleted);
    void ReportStatusChange(ConsentStatus previous);
    engine::Routine RetryUpdateRoutine();
    engine::Routine RetryCanShowAdRoutine(std::function<void(bool)> onCompleted);

    std::shared_ptr<IErrorView> _errorWindow;
    bool _blockedFlow = false;
    std::function<int()> _daysOff;
    engine::RoutineHandle _requestCoInit;
    engine::RoutineHandle _requestCanShowAd;
    ConsentStatus _remoteConsentStatus = ConsentStatus::Unknown;
    bool _isInfoUpdated = false;
    std::shared_ptr<engine::sdk::ump::ConsentForm> _consentForm;
    // Whether this object is still alive, for completions that come later.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace lm
