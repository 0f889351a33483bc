/*
 * Plays the start, the consent flag and the consent flow of the mediation SDK, logging each step.
 * State goes from idle to starting to initialized: InitializeSdk schedules the second change for
 * the next frame, which also fills the configuration and raises the event. The CMP flow has no
 * window of its own but passes through to the privacy-options form of the consent SDK, and its
 * errors come back as CmpError.
 */
#include "engine/sdk/AppLovinMax.h"

#include <utility>

#include "engine/sdk/ConsentSdk.h"
#include "engine/sdk/NextFrame.h"
#include "engine/sdk/StandInLog.h"

namespace engine::sdk::applovin {
namespace {

struct State {
    bool starting = false;
    bool initialized = false;
    SdkConfiguration configuration;
    std::optional<bool> hasUserConsent;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void MaxSdk::InitializeSdk(const std::string& sdkKey) {
    StandInLog::Append(kLogFile, {{"op", "initialize"}, {"sdk_key", HashForLog(sdkKey)}});
    // A repeated call is logged but starts nothing. The starting flag covers the gap before the
    // callback, so two calls in one frame raise the event once.
    if (S().starting || S().initialized) return;
    S().starting = true;
    NextFrame::Run([] {
        State& s = S();
        s.starting = false;
        s.initialized = true;
        s.configuration.isSuccessfullyInitialized = true;
        // The region is read when the start completes, not when InitializeSdk is called.
        s.configuration.consentFlowUserGeography =
            ump::ConsentSdk::InConsentRegion() ? ConsentFlowUserGeography::Gdpr : ConsentFlowUserGeography::Other;
        StandInLog::Append(kLogFile, {{"op", "initialized"},
                                      {"consent_flow_user_geography",
                                       EnumName(s.configuration.consentFlowUserGeography)}});
        // A handler may call Restart, which overwrites the state; the local copy keeps the event's
        // argument intact for the handlers after it.
        const SdkConfiguration configuration = s.configuration;
        OnSdkInitializedEvent.Invoke(configuration);
    });
}

bool MaxSdk::IsInitialized() { return S().initialized; }

SdkConfiguration MaxSdk::GetSdkConfiguration() { return S().configuration; }

void MaxSdk::SetHasUserConsent(bool hasUserConsent) {
    StandInLog::Append(kLogFile, {{"op", "set_has_user_consent"}, {"value", hasUserConsent}});
    S().hasUserConsent = hasUserConsent;
}

// False means either refused or not set yet; IsUserConsentSet tells the two apart.
bool MaxSdk::HasUserConsent() { return S().hasUserConsent.value_or(false); }

bool MaxSdk::IsUserConsentSet() { return S().hasUserConsent.has_value(); }

void MaxSdk::ShowCmpForExistingUser(std::function<void(std::optional<CmpError>)> onCompleted) {
    StandInLog::Append(kLogFile, {{"op", "show_cmp_for_existing_user"}});
    ump::ConsentForm::ShowPrivacyOptionsForm([onCompleted = std::move(onCompleted)](std::optional<ump::FormError> e) {
        std::optional<CmpError> error;
        if (e) error = CmpError{e->errorCode, e->message};
        StandInLog::Append(kLogFile, {{"op", "cmp_completed"},
                                      {"error", error ? OrderedJson(error->message) : OrderedJson(nullptr)}});
        if (onCompleted) onCompleted(error);
    });
}

// Subscribers of OnSdkInitializedEvent stay, since the event is not part of State.
void MaxSdk::Restart() { S() = State{}; }

}  // namespace engine::sdk::applovin
