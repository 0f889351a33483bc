/*
 * Accepts either switch value and ignores it, keeping no state.
 */
#include "game/ads/InAppMessagingManager.h"

namespace Client {

void InAppMessagingManager::SetInAppMEnabled(bool) {}

}  // namespace Client
