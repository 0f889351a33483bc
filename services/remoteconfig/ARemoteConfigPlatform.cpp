/*
 * Stores each new lifecycle value before raising its event, so a handler that reads the getters
 * sees the state it is told about.
 */
#include "services/remoteconfig/ARemoteConfigPlatform.h"

namespace lm {

void ARemoteConfigPlatform<void>::SetIsInitialized(bool value) {
    if (_isInitialized == value) return;
    _isInitialized = value;
    OnInitializeComplete(value);
}

void ARemoteConfigPlatform<void>::SetSettedDefaultValues(bool value) {
    if (_settedDefaultValues == value) return;
    _settedDefaultValues = value;
    OnSetDefaultValues(value);
}

void ARemoteConfigPlatform<void>::SetSettedCacheValues(bool value) {
    if (_settedCacheValues == value) return;
    _settedCacheValues = value;
    OnCacheActivate(value);
}

void ARemoteConfigPlatform<void>::SetFetchedAndActivated(bool value) {
    // The outcome starts unset, so a first false counts as a change and a failed first fetch is
    // still announced. The plain flags above start as false, so a first false there is silent.
    const bool changed = !_fetchedAndActivated.has_value() || *_fetchedAndActivated != value;
    _fetchedAndActivated = value;
    if (changed) OnFetchComplete(value);
}

}  // namespace lm
