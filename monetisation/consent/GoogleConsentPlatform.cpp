/*
 * Decides whether Google UMP consent allows ads, and starts the ads once it does. PrepareConsent
 * updates the consent information, then loads a form if one is required; ShowConsent and
 * ShowConsentFromSettings show a form, and OnConsentShown saves the resulting TC string and
 * status. CanShowAd, which the constructor installs in AdsManager, judges those stored values and
 * opens a form when they fall short. The prefs carry the answer between runs, while _isInfoUpdated
 * and _remoteConsentStatus hold what this run has learnt.
 */
#include "monetisation/consent/GoogleConsentPlatform.h"

#include <map>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/native/TcfInfoPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "monetisation/consent/TcfClient.h"
#include "runtime/CoroutineManager.h"
#include "runtime/NetworkConnectionChecker.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/analytics/AnalyticsManager.h"

namespace lm {
namespace {

using engine::PlayerPrefs;
using engine::sdk::ump::ConsentForm;
using engine::sdk::ump::ConsentInformation;
using engine::sdk::ump::FormError;

constexpr float kRetryUpdateSeconds = 3.0f;
constexpr float kRetryGateSeconds = 1.0f;

// Runs fn only while the platform that made it lives.
template <typename... A>
std::function<void(A...)> WhileAlive(const std::shared_ptr<bool>& alive,
                                     std::type_identity_t<std::function<void(A...)>> fn) {
    // The weak pointer keeps nothing alive. Once the platform's _alive is gone the call ends
    // silently, so a caller's callback wrapped inside gets no answer either.
    return [weak = std::weak_ptr<bool>(alive), fn = std::move(fn)](A... args) {
        if (!weak.expired() && fn) fn(args...);
    };
}

std::string StatusName(GoogleConsentPlatform::ConsentStatus status) { return std::string(engine::EnumName(status)); }

}  // namespace

GoogleConsentPlatform::GoogleConsentPlatform(std::shared_ptr<IErrorView> errorWindow, bool blockedFlow,
                                             std::function<int()> cmpDaysOff)
    : _errorWindow(std::move(errorWindow)), _blockedFlow(blockedFlow), _daysOff(std::move(cmpDaysOff)) {
    // The TCF plugin needs no opening on the desktop: TcfInfoPlugin is static.
    AdsManager::SetCheckGoogleConsent([this, weak = std::weak_ptr<bool>(_alive)](std::function<void(bool)> done) {
        // AdsManager may call this after the platform is gone; the gate then stays shut and the
        // caller is told so.
        if (!weak.expired()) return CanShowAd(std::move(done));
        if (done) done(false);
        return false;
    });
    if (auto config = TcfScriptable::Load()) {
        TcfClient::I().Initialize(*config);
    } else {
        engine::Log::Error("[GoogleConsentPlatform] no TCF configuration: every TC string counts as no consent");
    }
}

// Stops both retry routines: they hold this across their waits without the _alive check and would
// otherwise resume on a destroyed platform.
GoogleConsentPlatform::~GoogleConsentPlatform() {
    // Through the handles' own host, which may be gone already (at exit).
    for (const engine::RoutineHandle* h : {&_requestCoInit, &_requestCanShowAd})
        if (auto* host = dynamic_cast<engine::RoutineHost*>(h->host.Get())) host->StopRoutine(*h);
}

// ---- Stored values

GoogleConsentPlatform::ConsentStatus GoogleConsentPlatform::LocalConsentStatus() {
    // A stored value outside 0 to 3, say 7, reads as Unknown instead of becoming an invalid enum
    // value.
    const int v = PlayerPrefs::GetInt(PREF_CMP_STATUS_KEY, 0);
    return v >= 0 && v <= 3 ? static_cast<ConsentStatus>(v) : ConsentStatus::Unknown;
}
void GoogleConsentPlatform::SetLocalConsentStatus(ConsentStatus status) {
    PlayerPrefs::SetInt(PREF_CMP_STATUS_KEY, static_cast<int>(status));
}
std::string GoogleConsentPlatform::CMPString() { return PlayerPrefs::GetString(PREF_CMP_KEY, ""); }
// True until an answer is stored, so a new player counts as still to be asked.
bool GoogleConsentPlatform::IsNeedCmpShow() { return PlayerPrefsExtensions::GetBool(PREF_CMP_NEED_KEY, true); }
void GoogleConsentPlatform::SetIsNeedCmpShow(bool need) { PlayerPrefsExtensions::SetBool(PREF_CMP_NEED_KEY, need); }
DateTime GoogleConsentPlatform::GetTimeLastChanges() {
    return PlayerPrefsExtensions::GetDate(PREF_LAST_TIME_KEY, DateTime());
}
bool GoogleConsentPlatform::AllAdsPermissionAccepted() {
    return PlayerPrefsExtensions::GetBool(PREF_ADS_ALL_PERMISSION_ACCEPT_KEY, false);
}
std::int32_t GoogleConsentPlatform::ConsentAdsPermissionCount() {
    return PlayerPrefs::GetInt(PREF_ADS_PERMISSION_COUNT_KEY, 0);
}
std::int32_t GoogleConsentPlatform::ConsentPermissionCount() { return PlayerPrefs::GetInt(PREF_PERMISSION_COUNT_KEY, 0); }
bool GoogleConsentPlatform::IsExistCmp() { return !CMPString().empty(); }

// Counts distinct purpose ids. The total joins consents and legitimate interests, while the ads
// figures look at consents alone: consents 1, 2, 3 with interests 3, 7 give a count of 4, and
// interest 7 never adds to adsCount.
ConsentCounts GoogleConsentPlatform::CountConsent(const engine::sdk::tcf::ParsedTcString& parsed) {
    std::map<int, engine::sdk::tcf::Purpose> all, ads;
    for (const auto& [id, purpose] : parsed.purposeConsents) {
        if (!all.emplace(id, purpose).second) continue;
        if (ADS_PURPOSES.contains(id)) ads.emplace(id, purpose);
    }
    for (const auto& [id, purpose] : parsed.purposeLegitimateInterests) all.emplace(id, purpose);
    ConsentCounts c;
    c.adsCount = static_cast<std::int32_t>(ads.size());
    // At least ten ads purposes must be consented to; nine give false.
    c.adsAll = ads.size() > 9;
    c.count = static_cast<std::int32_t>(all.size());
    return c;
}

// ---- Region and status

GoogleConsentPlatform::ConsentStatus GoogleConsentPlatform::GetConsentStatus() {
    KolbrinLegal::IdfaHelper();
    // Before an update has succeeded in this run, and again while a new one is under way, the
    // status saved earlier stands in.
    return _isInfoUpdated ? _remoteConsentStatus : LocalConsentStatus();
}

// Unknown counts as a consent region too, so ads wait until the status is settled.
bool GoogleConsentPlatform::IsConsentRegion() { return GetConsentStatus() != ConsentStatus::NotRequired; }

bool GoogleConsentPlatform::IsConsentNeed() { return IsNeedCmpShow() && IsConsentRegion(); }

bool GoogleConsentPlatform::IsConsentFormAvailable() const { return ConsentInformation::IsConsentFormAvailable(); }

// ---- The consent work

void GoogleConsentPlatform::PrepareConsent() {
    // Comes first so that a consent saved in an earlier run can start ads without waiting for the
    // network.
    CheckInitAd();
    // Gets the result of the update and of the form load alike, so a failure of either leads to a
    // retry. If only the form failed, the retry finds _isInfoUpdated set and loads just the form.
    auto completion = WhileAlive<bool>(_alive, [this](bool ok) {
        if (!ok) RetryUpdateConsentAfterDelay();
    });
    if (_isInfoUpdated) {
        if (!IsLoadedConsent()) LoadConsentForm(std::move(completion));
        return;
    }
    UpdateConsentInfo(std::move(completion));
}

void GoogleConsentPlatform::RetryUpdateConsentAfterDelay() {
    // Stopping the earlier routine keeps at most one update retry waiting.
    CoroutineManager::StopCoroutineStatic(_requestCoInit);
    _requestCoInit = CoroutineManager::StartCoroutineStatic(RetryUpdateRoutine());
}

engine::Routine GoogleConsentPlatform::RetryUpdateRoutine() {
    engine::WaitForSeconds wait{kRetryUpdateSeconds};
    co_await wait;
    PrepareConsent();
}

void GoogleConsentPlatform::CheckInitAd() {
    const ConsentStatus status = GetConsentStatus();
    if (status == ConsentStatus::NotRequired || (status == ConsentStatus::Obtained && CanInitializeAds()))
        StartInitializeAd();
}

// Without a saved TC string ads never start. With one, full ads permission does not expire, while
// a partial one holds only until IsTimeOff.
bool GoogleConsentPlatform::CanInitializeAds() { return IsExistCmp() && (AllAdsPermissionAccepted() || !IsTimeOff()); }

bool GoogleConsentPlatform::IsTimeOff() {
    // No function, or a negative number of days, means that a partial consent does not run out.
    if (!_daysOff) return false;
    const int days = _daysOff();
    if (days < 0) return false;
    // The limit itself counts as passed: with 7 days, 6.9 days since the last save is false and
    // 7.0 is true.
    return (DateTime::Now() - GetTimeLastChanges()).TotalDays() >= static_cast<double>(days);
}

void GoogleConsentPlatform::StartInitializeAd() {
    if (AdsManager::IsInited()) return;
    // Each handler activates ads once and leaves. It listens before the start,
    // which may report within the call.
    auto id = std::make_shared<engine::Event<>::HandlerId>(0);
    *id = AdsManager::OnInited.Add([id] {
        // The id sits behind a shared pointer because the handler is built before Add has returned
        // it.
        AdsManager::OnInited.Remove(*id);
        AdsManager::ActivateAds();
    });
    AdsManager::Initialize();
}

void GoogleConsentPlatform::UpdateConsentInfo(std::function<void(bool)> onComplete) {
    // NotRequired and Obtained are final for this run; Required and Unknown are asked for again.
    if (_isInfoUpdated && (_remoteConsentStatus == ConsentStatus::NotRequired ||
                           _remoteConsentStatus == ConsentStatus::Obtained)) {
        if (onComplete) onComplete(true);
        return;
    }
    _isInfoUpdated = false;
    engine::sdk::ump::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    auto handle = WhileAlive<std::optional<FormError>>(
        _alive, [this, onComplete = std::move(onComplete)](std::optional<FormError> error) {
            OnConsentInfoUpdated(std::move(error), onComplete);
        });
    // The answer is posted to the main thread's queue, and the alive check happens when it runs
    // there, so a platform destroyed in between is covered.
    ConsentInformation::Update(request, [handle](std::optional<FormError> error) {
        engine::MainThreadQueue::Post([handle, error] { handle(error); });
    });
}

void GoogleConsentPlatform::OnConsentInfoUpdated(std::optional<FormError> error, std::function<void(bool)> onSuccess) {
    // On failure _isInfoUpdated stays false and the stored status is untouched, so the retry asks
    // for the whole update again.
    if (error) {
        engine::Log::Warning("[GoogleConsentPlatform] consent information update failed: {}", error->message);
        if (onSuccess) onSuccess(false);
        return;
    }
    _isInfoUpdated = true;
    // Must be read before SetLocalConsentStatus overwrites it, as the report and the branch below
    // both compare against it.
    const ConsentStatus previous = LocalConsentStatus();
    const ConsentStatus current = ConsentInformation::GetConsentStatus();
    _remoteConsentStatus = current;
    SetLocalConsentStatus(current);
    ReportStatusChange(previous);
    // Reports the update alone. If a form is required, LoadConsentForm calls the same callback
    // again with its own result, so it must bear two calls, such as true and then false.
    if (onSuccess) onSuccess(true);
    if (OnConsentRegionChanged) OnConsentRegionChanged(current == ConsentStatus::Required);
    if (previous != current && current == ConsentStatus::Obtained && !IsExistCmp()) {
        // A consent already given on the device is saved without a form.
        OnConsentShown(false, nullptr, false);
    } else if (current == ConsentStatus::Required) {
        LoadConsentForm(onSuccess);
    } else {
        // Not needed in the other branches: OnConsentShown makes this check itself, and Required
        // cannot start ads.
        CheckInitAd();
    }
}

// Call it after the new status is stored, since it compares the earlier value with the stored one
// and stays quiet when they match.
void GoogleConsentPlatform::ReportStatusChange(ConsentStatus previous) {
    if (previous != LocalConsentStatus()) AnalyticsManager::ConsentStatus(StatusName(GetConsentStatus()));
}

void GoogleConsentPlatform::LoadConsentForm(std::function<void(bool)> onSuccess) {
    // The callback is not called here, so no retry follows from this exit.
    if (!IsConsentRegion() || !IsConsentFormAvailable()) return;
    ConsentForm::Load(WhileAlive<std::shared_ptr<ConsentForm>, std::optional<FormError>>(
        _alive, [this, onSuccess = std::move(onSuccess)](std::shared_ptr<ConsentForm> form,
                                                         std::optional<FormError> error) {
            if (error || !form) {
                engine::Log::Warning("[GoogleConsentPlatform] the consent form did not load: {}",
                                     error ? error->message : std::string("no form"));
                if (onSuccess) onSuccess(false);
                return;
            }
            // Kept before the callbacks run, so that a listener can call ShowConsent straight
            // away.
            _consentForm = std::move(form);
            if (onSuccess) onSuccess(true);
            if (OnConsentFormLoaded) OnConsentFormLoaded();
        }));
}

void GoogleConsentPlatform::ShowConsent(std::function<void(bool)> onSuccess) {
    if (!IsConsentRegion()) {
        if (onSuccess) onSuccess(true);
        return;
    }
    // No form has loaded yet, which counts as a failure, not as consent; the answer comes within
    // the call.
    if (!_consentForm) {
        if (onSuccess) onSuccess(false);
        return;
    }
    if (OnConsentFormShown) OnConsentFormShown();
    AdsManager::SetWindowsHidden(false);
    AnalyticsManager::ConsentShow();
    auto handle = WhileAlive<std::optional<FormError>>(
        _alive, [this, onSuccess = std::move(onSuccess)](std::optional<FormError> error) {
            OnConsentShown(error.has_value(), onSuccess, true);
        });
    _consentForm->Show([handle](std::optional<FormError> error) {
        engine::MainThreadQueue::Post([handle, error] { handle(error); });
    });
}

void GoogleConsentPlatform::ShowConsentFromSettings(std::function<void(bool)> onComplete) {
    if (!NetworkConnectionChecker::IsConnected()) {
        // Offline no form shows; the caller still gets its answer.
        if (onComplete) onComplete(false);
        return;
    }
    if (OnConsentFormShown) OnConsentFormShown();
    AnalyticsManager::ConsentShow();
    auto handle = WhileAlive<std::optional<FormError>>(
        _alive, [this, onComplete = std::move(onComplete)](std::optional<FormError> error) {
            OnConsentShown(error.has_value(), onComplete, true);
        });
    // This form comes from a static call and does not depend on _consentForm having loaded.
    ConsentForm::ShowPrivacyOptionsForm([handle](std::optional<FormError> error) {
        engine::MainThreadQueue::Post([handle, error] { handle(error); });
    });
}

// Settles the outcome of a form, or of a consent found on the device. Only a refused string turns
// success into an error. A missing one still ends as Obtained, but CheckInitAd then starts ads
// only if a string was saved before.
void GoogleConsentPlatform::OnConsentShown(bool isError, std::function<void(bool)> callback, bool isActionFromForm) {
    // A string the codec refuses is no answer.
    if (!isError && ReadAndSaveCmp() == CmpRead::Refused) isError = true;
    SetIsNeedCmpShow(isError);
    // Set by hand, as the SDK's status is not read again here. A failure gives Required, and with
    // the need flag set the gate asks again.
    _remoteConsentStatus = isError ? ConsentStatus::Required : ConsentStatus::Obtained;
    const ConsentStatus previous = LocalConsentStatus();
    SetLocalConsentStatus(_remoteConsentStatus);
    ReportStatusChange(previous);
    // Reads the stored counts, so it must follow ReadAndSaveCmp.
    if (isActionFromForm) AnalyticsManager::ConsentAction(AllAdsPermissionAccepted(), ConsentPermissionCount());
    if (callback) callback(!isError);
    if (OnConsentFormClosed) OnConsentFormClosed();
    if (!isError) CheckInitAd();
}

// ---- TC string

std::string GoogleConsentPlatform::GetCmpString() { return engine::native::TcfInfoPlugin::GetTCF(); }

bool GoogleConsentPlatform::SaveCmp() { return ReadAndSaveCmp() == CmpRead::Saved; }

GoogleConsentPlatform::CmpRead GoogleConsentPlatform::ReadAndSaveCmp() {
    const std::string s = GetCmpString();
    // Nothing stored changes here: a string saved earlier and its counts stay valid.
    if (s.empty()) return CmpRead::Missing;
    const engine::sdk::tcf::TcStringParser* parser = TcfClient::I().GetParser();
    engine::sdk::tcf::ParseResult parsed;
    if (parser) {
        parsed = parser->Parse(s);
    } else {
        parsed.error = "no TCF configuration";
    }
    if (!parsed) {
        engine::Log::Warning("[GoogleConsentPlatform] the TC string on the device is refused: {}", parsed.error);
        // Without this key IsExistCmp is false, so the old answer can no longer start ads or open
        // the gate. The counts are reset along with it to match.
        PlayerPrefs::DeleteKey(PREF_CMP_KEY);
        PlayerPrefs::SetInt(PREF_ADS_PERMISSION_COUNT_KEY, 0);
        PlayerPrefsExtensions::SetBool(PREF_ADS_ALL_PERMISSION_ACCEPT_KEY, false);
        PlayerPrefs::SetInt(PREF_PERMISSION_COUNT_KEY, 0);
        PlayerPrefs::Save();
        return CmpRead::Refused;
    }
    const ConsentCounts counts = CountConsent(*parsed.parsed);
    PlayerPrefs::SetString(PREF_CMP_KEY, s);
    PlayerPrefs::SetInt(PREF_ADS_PERMISSION_COUNT_KEY, counts.adsCount);
    PlayerPrefsExtensions::SetBool(PREF_ADS_ALL_PERMISSION_ACCEPT_KEY, counts.adsAll);
    PlayerPrefs::SetInt(PREF_PERMISSION_COUNT_KEY, counts.count);
    // Every save restarts the days that IsTimeOff counts, even when the string is the same as
    // before.
    PlayerPrefsExtensions::SetDate(PREF_LAST_TIME_KEY, DateTime::Now());
    PlayerPrefs::Save();
    return CmpRead::Saved;
}

// ---- The ads gate

bool GoogleConsentPlatform::CanShowAd(std::function<void(bool)> onCompleted) {
    // True means go ahead now, and onCompleted is not called. False means the answer goes through
    // onCompleted, which may already have run inside this call, for instance when no form is
    // loaded.
    if (GetConsentStatus() == ConsentStatus::NotRequired) return true;
    if (!IsNeedCmpShow() && IsExistCmp() && (AllAdsPermissionAccepted() || !IsTimeOff())) {
        StartInitializeAd();
        return true;
    }
    auto handler = WhileAlive<bool>(_alive, [this, onCompleted](bool ok) { OnGateAnswer(ok, onCompleted); });
    if (!IsExistCmp()) {
        ShowConsent(std::move(handler));
    } else {
        // A saved string means the player has answered before, so the privacy options open instead
        // of the first form.
        ShowConsentFromSettings(std::move(handler));
    }
    return false;
}

void GoogleConsentPlatform::OnGateAnswer(bool ok, const std::function<void(bool)>& onCompleted) {
    // A failed form does not shut the gate if the consent saved earlier still allows ads.
    if (ok || CanInitializeAds()) {
        if (onCompleted) onCompleted(true);
        return;
    }
    // In the blocking flow the caller is left waiting: the error view gets a retry that carries
    // the same onCompleted back into CanShowAd after kRetryGateSeconds.
    if (_blockedFlow && onCompleted && _errorWindow) {
        auto retry = WhileAlive<>(_alive, [this, onCompleted] { RetryCanShowAdAfterDelay(onCompleted); });
        _errorWindow->Show(IsExistCmp() ? GdprError::Form : GdprError::Cmp, retry);
        return;
    }
    // Also the blocking flow without an error view: the caller gets its answer.
    if (onCompleted) onCompleted(false);
}

void GoogleConsentPlatform::RetryCanShowAdAfterDelay(std::function<void(bool)> onCompleted) {
    // Only one gate retry waits at a time; a new one takes its place.
    CoroutineManager::StopCoroutineStatic(_requestCanShowAd);
    _requestCanShowAd = CoroutineManager::StartCoroutineStatic(RetryCanShowAdRoutine(std::move(onCompleted)));
}

// The callback is taken by value so that the coroutine keeps its own copy through the wait.
engine::Routine GoogleConsentPlatform::RetryCanShowAdRoutine(std::function<void(bool)> onCompleted) {
    engine::WaitForSeconds wait{kRetryGateSeconds};
    co_await wait;
    // Consent that allows ads now answers the waiting caller too.
    if (CanShowAd(onCompleted) && onCompleted) onCompleted(true);
}

}  // namespace lm
