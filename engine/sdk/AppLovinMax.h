#pragma once
// Desktop stand-in for the AppLovin MAX mediation SDK, with what the consent
// step uses: the SDK's start and its configuration (the consent-flow user
// geography: Gdpr in the consent region of the consent SDK stand-in, Other
// outside it), the user-consent flag, and the CMP flow for an existing user
// (the consent SDK stand-in's privacy-options form). The start completes on
// the next frame; calls are written to logs/applovin.jsonl (the SDK key as a
// hash). Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/NamedEnum.h"

namespace engine::sdk::applovin {

inline constexpr std::string_view kLogFile = "applovin.jsonl";

enum class ConsentFlowUserGeography { Unknown, Gdpr, Other };

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    ConsentFlowUserGeography consentFlowUserGeography = ConsentFlowUserGeography::Unknown;
};

struct CmpError {
    int code = 0;
    std::string message;
};

class MaxSdk {
public:
    MaxSdk() = delete;

    // Raised once, on the frame after the first InitializeSdk.
    static inline Event<const SdkConfiguration&> OnSdkInitializedEvent;

    static void InitializeSdk(const std::string& sdkKey);
    static bool IsInitialized();
    static SdkConfiguration GetSdkConfiguration();

    static void SetHasUserConsent(bool hasUserConsent);
    static bool HasUserConsent();
    // Whether SetHasUserConsent was called in this run.
    static bool IsUserConsentSet();

    // Shows the consent flow again; the completion gets the form's error, if any.
    static void ShowCmpForExistingUser(std::function<void(std::optional<CmpError>)> onCompleted);

    // Drops the in-memory state as a new process would start.
    static void Restart();
};

}  // namespace engine::sdk::applovin

LM_ENUM_NAMES(engine::sdk::applovin::ConsentFlowUserGeography, Unknown, Gdpr, Other)
