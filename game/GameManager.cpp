#include "game/GameManager.h"

#include "engine/di/Scope.h"
#include "game/AppData.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/windows/IWindowsManager.h"

namespace Client::Managers {

void GameManager::Inject(const engine::di::Scope& scope) {
    _windowsManager = &scope.Resolve<lm::IWindowsManager>();
    _appData = &scope.Resolve<AppData>();
}

void GameManager::LoadProgress(const std::function<void()>& onComplete) {
    if (onComplete) onComplete();
}

void GameManager::OnClickBackToMenu() { lm::AnalyticsManager::SetGameMode(lm::GameMode::None); }

}  // namespace Client::Managers
