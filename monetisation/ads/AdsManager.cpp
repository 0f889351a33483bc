#include "monetisation/ads/AdsManager.h"

namespace lm {

void AdsManager::SetController(std::shared_ptr<IAdsController> controller) { _controller = std::move(controller); }

bool AdsManager::IsInited() { return _controller && _controller->IsInited(); }

bool AdsManager::IsHideApplicationByAds() { return _controller && _controller->IsHideApplicationByAds(); }

}  // namespace lm
