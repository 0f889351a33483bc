// The game manager as the game's scope makes it: injected with the window
// manager and AppData, holding the current progress and the engine of the
// level on screen, and its hooks.
#include <gtest/gtest.h>

#include <string>

#include "economy/EconomyTestSupport.h"
#include "engine/di/Scope.h"
#include "game/GameManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/TestEnv.h"

namespace {

using Client::Managers::GameManager;

TEST(GameManager, IsInjectedOnItsOwnObjectAndKeepsTheCurrentProgress) {
    lmtest::TestWallet w;
    engine::di::ScopeBuilder b;
    b.ComponentOnNewObject<GameManager>(GameManager::kObjectName, {.dontDestroyOnLoad = true});
    auto scope = w.scope->CreateChild(std::move(b), "game");
    GameManager& manager = scope->Resolve<GameManager>();
    EXPECT_EQ(manager.GetObject().Name(), "GameManager");
    EXPECT_EQ(manager.GetObject().GetScene(), &engine::SceneManager::Persistent());
    EXPECT_EQ(manager.WindowsManager(), &w.windows);
    EXPECT_EQ(manager.GetAppData(), w.appData.get());
    EXPECT_EQ(manager.Game(), nullptr);

    EXPECT_FALSE(manager.CurrentProgress().has_value());
    lm::ProgressManager::LevelProgress progress;
    progress.Number = 7;
    progress.SizeX = progress.SizeY = 6;
    progress.InsertedWords.push_back({"DAY", 2, 5});
    manager.SetCurrentProgress(progress);
    ASSERT_TRUE(manager.CurrentProgress().has_value());
    EXPECT_EQ(*manager.CurrentProgress(), progress);
    manager.SetCurrentProgress(std::nullopt);  // a won level drops it
    EXPECT_FALSE(manager.CurrentProgress().has_value());
}

TEST(GameManager, LoadProgressOnlyCallsBackAndBackToMenuEndsTheGameMode) {
    lmtest::TestWallet w;
    GameManager* manager = w.gameManager;
    int loaded = 0;
    manager->LoadProgress([&] { ++loaded; });
    manager->LoadProgress(nullptr);
    EXPECT_EQ(loaded, 1);
    lm::AnalyticsManager::SetGameMode(lm::GameMode::Classic);
    manager->OnClickBackToMenu();
    EXPECT_EQ(lm::AnalyticsManager::GameMode(), lm::GameMode::None);
}

}  // namespace
