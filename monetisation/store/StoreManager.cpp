#include "monetisation/store/StoreManager.h"

namespace lm {

bool StoreManager::IsNoAds() { return false; }

}  // namespace lm
