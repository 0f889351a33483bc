/*
 * Keeps the acceptance flag in PlayerPrefs and gives the optional steps empty bodies; their
 * callbacks are dropped uncalled, so a caller must not wait on them.
 */
#include "monetisation/consent/AGdprPlatform.h"

#include "engine/prefs/PlayerPrefs.h"

namespace lm {

bool AGdprPlatform::IsGDPRAccepted() const { return engine::PlayerPrefs::GetInt(_overrideGdprKey, 0) == 1; }

void AGdprPlatform::SetIsGDPRAccepted(bool accepted) { engine::PlayerPrefs::SetInt(_overrideGdprKey, accepted ? 1 : 0); }

void AGdprPlatform::Initialize(std::function<void(GdprError)>) {}
void AGdprPlatform::ShowConsent(std::function<void(bool)>) {}
void AGdprPlatform::ShowConsentFromSettings(std::function<void(bool)>) {}

}  // namespace lm
