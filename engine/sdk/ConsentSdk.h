#pragma once
// Desktop stand-in for the consent SDK (a user-messaging platform with an IAB
// TCF v2 consent form): the consent-information update, the consent status,
// whether a form is available, loading and showing the consent form, and the
// privacy-options form. Every completion runs on the main thread on the next
// frame (NextFrame), never inside the call. Calls and answers are written to
// logs/consent.jsonl ("op" names the call). Main thread only.
//
// The device's region and the form's contents come from the configuration
// asset "ConsentSdk" (read at every call, so --config applies):
//   {"inConsentRegion": true,            // false: NotRequired, no form
//    "deviceTcString": "",               // a TC string already on the device
//    "cmpId": 300, "cmpVersion": 2, "consentScreen": 1, "consentLanguage": "EN",
//    "publisherCountryCode": "AA", "vendorListVersion": 61, "tcfPolicyVersion": 4,
//    "purposes": [{"id": 1, "name": "..."}, ...],   // the form's switches
//    "legitimateInterestPurposes": [2, 7, ...],     // kept unless all is rejected
//    "vendors": [755]}
//
// Status: Unknown until the first successful update of the run; then
// NotRequired outside the consent region, and inside it Obtained while a TC
// string is stored under "IABTCF_TCString" in the prefs store, else Required.
// The update first stores "deviceTcString" there when the store has none.
//
// The form is a canvas of its own above every other, kept across scene loads:
//   ConsentForm                          the root (Canvas)
//   ConsentForm/Panel/Title              "Your consent" or "Privacy options"
//   ConsentForm/Panel/Purposes/Purpose_<id>   a switch per purpose (Label inside)
//   ConsentForm/Panel/AcceptAll          consent to every purpose and vendor
//   ConsentForm/Panel/RejectAll          no consent and no legitimate interest
//   ConsentForm/Panel/Save               consent to the switched-on purposes
// An answer is encoded as a TC string (service-specific, created kept from the
// stored string, last updated now; vendors consent when some purpose does, and
// keep legitimate interest when some purpose does), stored under
// "IABTCF_TCString" and flushed; then the form goes and the dismissal arrives.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/NamedEnum.h"

namespace engine::sdk::ump {

inline constexpr std::string_view kLogFile = "consent.jsonl";
inline const std::string kConfigAsset = "ConsentSdk";
inline const std::string kTcStringKey = "IABTCF_TCString";

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct FormError {
    int errorCode = 0;
    std::string message;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

using Completion = std::function<void(std::optional<FormError>)>;

class ConsentInformation {
public:
    ConsentInformation() = delete;

    // Learns the region (and the status that follows) on the next frame.
    static void Update(const ConsentRequestParameters& request, Completion onUpdated);
    static ConsentStatus GetConsentStatus();
    // True after an update in the consent region.
    static bool IsConsentFormAvailable();
};

class ConsentForm {
public:
    // A form, or the error, on the next frame; an error without an update in
    // the consent region.
    static void Load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded);
    // Shows the form (again, if it was shown before); the dismissal arrives on
    // the frame after the answer. While another form is on screen: an error.
    void Show(Completion onDismissed);
    // The same window as privacy options, its switches as stored; an error
    // before an update.
    static void ShowPrivacyOptionsForm(Completion onDismissed);
};

// The stand-in's own controls, for tests and tools.
class ConsentSdk {
public:
    ConsentSdk() = delete;

    // The next calls of each kind fail with these errors, in order (nullopt:
    // that call goes through); when used up, calls go through.
    static void ScriptUpdateErrors(std::vector<std::optional<FormError>> errors);
    static void ScriptLoadErrors(std::vector<std::optional<FormError>> errors);
    static void ScriptShowErrors(std::vector<std::optional<FormError>> errors);

    static bool IsFormShown();
    // Answers the form on screen as its buttons do; false when none is shown.
    static bool AcceptAll();
    static bool RejectAll();
    static bool Save(const std::vector<int>& purposeIds);

    // The update count of this run, and whether the region needs consent
    // (from the asset).
    static int UpdateCount();
    static bool InConsentRegion();

    // Drops the in-memory state (status, scripts, an open form) as a new
    // process would start; the stored TC string stays.
    static void Restart();
};

}  // namespace engine::sdk::ump

LM_ENUM_NAMES(engine::sdk::ump::ConsentStatus, Unknown, NotRequired, Required, Obtained)
