#pragma once
// The consent step's stored state of a player outside the consent region:
// the ads controller then starts without waiting for a consent form (it asks
// the consent facade before it starts).

#include "engine/prefs/PlayerPrefs.h"
#include "monetisation/consent/GoogleConsentPlatform.h"

namespace lmtest {

inline void StoreOutsideConsentRegion() {
    engine::PlayerPrefs::SetInt(lm::GoogleConsentPlatform::PREF_CMP_STATUS_KEY,
                                static_cast<int>(lm::GoogleConsentPlatform::ConsentStatus::NotRequired));
}

}  // namespace lmtest
