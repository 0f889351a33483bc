/*
 * Carries a session from the first frame to the first screen, then handles the daily gift pop-up
 * and the store review. InitializeCoroutine leads to StartUpRoutine, which orders the progress
 * load, picks menu or tutorial with IsTutorSkip, and on the menu path starts the pop-up routine on
 * its own. The routines are static: those that need the manager hold a weak handle and look it up
 * again after waiting, because it may be gone by then. Inject has to run first, since the window
 * manager and AppData are null until then and the methods that use them then do little more than
 * log or return.
 */
#include "game/GameManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/di/Scope.h"
#include "engine/sdk/InAppReview.h"
#include "game/RemoteKey.h"
#include "game/play/Game.h"
#include "game/tutorial/UITutorialScreen.h"
#include "runtime/CoroutineManager.h"
#include "runtime/SessionManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/device/StatusBarWrapper.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/menu/MainMenuWindow.h"
#include "ui/windows/FreeGemsWindow.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/SpecialGiftWindow.h"

namespace Client::Managers {
namespace {
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
namespace review = engine::sdk::review;
}  // namespace

void GameManager::Inject(const engine::di::Scope& scope) {
    _windowsManager = &scope.Resolve<lm::IWindowsManager>();
    _appData = &scope.Resolve<AppData>();
}

void GameManager::SaveProgress() {
    // Between levels there is no engine, so the call does nothing.
    if (_game) _game->SaveProgress();
}

void GameManager::LoadProgress(const std::function<void()>& onComplete) {
    if (onComplete) onComplete();
}

void GameManager::OnClickBackToMenu() { lm::AnalyticsManager::SetGameMode(lm::GameMode::None); }

// ---- start

engine::Routine GameManager::InitializeCoroutine() { return StartUpRoutine(engine::Weak<GameManager>(this)); }

engine::Routine GameManager::StartUpRoutine(engine::Weak<GameManager> self) {
    engine::NextFrame frame;
    co_await frame;
    // The handle is read after the wait, not before it, because the manager can be destroyed
    // during that frame. Nothing below suspends again, so the plain pointer serves for the rest of
    // the routine.
    GameManager* m = self.Get();
    if (!m) co_return;
    // No callback is passed, so the first screen opens whether or not the progress has arrived.
    // Code that reads CurrentProgress early must expect it to be empty.
    m->LoadSavedProgress();
    if (IsTutorSkip()) {
        m->OpenMainMenu(kMenuPetPromptDelay);
        // Started apart and not awaited: the pop-up routine waits for the splash screen to go, and
        // awaiting it here would hold up the start routine for as long.
        lm::CoroutineManager::StartCoroutineStatic(m->ShowGiftPopUps());
        lm::StatusBarWrapper::SetActive(true, lm::StatusBarTheme::Black);
    } else {
        m->OpenFirstRunTutorial();
    }
}

void GameManager::LoadSavedProgress(std::function<void()> onLoaded) {
    if (!_appData) {
        engine::Log::Error("[GameManager] LoadSavedProgress: no AppData");
        // The callback runs on this path too, so a caller that continues from onLoaded is not left
        // waiting.
        if (onLoaded) onLoaded();
        return;
    }
    // The load may finish after the manager is destroyed. The weak handle then drops the progress,
    // while onLoaded still runs.
    const engine::Weak<GameManager> self(this);
    _appData->LoadCurrentProgress(
        [self, onLoaded = std::move(onLoaded)](std::optional<lm::ProgressManager::LevelProgress> progress) {
            if (GameManager* m = self.Get()) m->SetCurrentProgress(std::move(progress));
            if (onLoaded) onLoaded();
        });
}

// Only the exact value 1 offers the tutorial: 0 and 2 both skip it, and the completed flag is then
// not even read.
bool GameManager::IsTutorSkip() { return Remote::GetInt(lm::RemoteKey::tutor_on) != 1 || AppData::TutorialCompleted(); }

void GameManager::OpenMainMenu(float petPromptDelay) {
    if (!_windowsManager) {
        engine::Log::Error("[GameManager] OpenMainMenu: no window manager");
        return;
    }
    auto* menu = _windowsManager->GetWindow<::UI::MainMenuWindow>();
    if (!menu) {
        engine::Log::Error("[GameManager] OpenMainMenu: the window manager has no main menu");
        return;
    }
    // The delay is handed over before the window is shown, so the menu already has it when it
    // appears.
    menu->Initialize(petPromptDelay);
    _windowsManager->ShowWindow(menu);
}

void GameManager::OpenFirstRunTutorial() {
    using Client::Scripts::UI::UI::Screens::UITutorialScreen;
    if (!_windowsManager) {
        engine::Log::Error("[GameManager] no window manager for the tutorial");
        return;
    }
    UITutorialScreen::Open(*_windowsManager, false);
}

// ---- daily pop-up

engine::Routine GameManager::ShowGiftPopUps() { return GiftPopUpsRoutine(engine::Weak<GameManager>(this)); }

engine::Routine GameManager::GiftPopUpsRoutine(engine::Weak<GameManager> self) {
    engine::WaitUntil splashGone{[] { return AppData::IsHidedSplashScreen; }};
    // With the splash already gone the routine goes straight on without suspending.
    if (!AppData::IsHidedSplashScreen) co_await splashGone;
    if (GameManager* m = self.Get()) m->TryShowGiftPopUp();
}

GiftPopUp GameManager::TryShowGiftPopUp() {
    // Each switch must be exactly 1. A remote value of 2 passes the table's at-least-0 check but
    // counts as off here.
    const GiftPopUp popUp =
        ChooseGiftPopUp(lm::SessionManager::IsThisFirstSession(), lm::SessionManager::IsThisFirstSessionToday,
                        Remote::GetInt(lm::RemoteKey::special_gift_enable) == 1,
                        Remote::GetInt(lm::RemoteKey::free_coins) == 1, AppData::LastGiftPopUp());
    if (popUp != GiftPopUp::None) OpenGiftPopUp(popUp);
    // This is the choice, not proof of a window: without a window manager OpenGiftPopUp returns
    // early and the same value still comes back.
    return popUp;
}

GiftPopUp GameManager::ChooseGiftPopUp(bool isFirstSession, bool isFirstSessionToday, bool specialGiftOn,
                                       bool freeCoinsOn, GiftPopUpType lastShown) {
    if (isFirstSession || !isFirstSessionToday) return GiftPopUp::None;
    // With both on, a last SpecialGift gives FreeCoins, and any other last value gives
    // SpecialGift. With one switch on, lastShown is ignored, so the same pop-up can come day after
    // day.
    if (specialGiftOn && freeCoinsOn)
        return lastShown == GiftPopUpType::SpecialGift ? GiftPopUp::FreeCoins : GiftPopUp::SpecialGift;
    if (specialGiftOn) return GiftPopUp::SpecialGift;
    if (freeCoinsOn) return GiftPopUp::FreeCoins;
    return GiftPopUp::None;
}

void GameManager::OpenGiftPopUp(GiftPopUp popUp) {
    engine::Log::Info("[GameManager] the daily pop-up: {}", engine::EnumName(popUp));
    if (!_windowsManager) return;
    if (popUp == GiftPopUp::SpecialGift)
        _windowsManager->OpenWindow<lm::SpecialGiftWindow>([](lm::SpecialGiftWindow* w) {
            if (w) w->Initialize();
        });
    else if (popUp == GiftPopUp::FreeCoins)
        _windowsManager->OpenWindow<lm::FreeGemsWindow>([](lm::FreeGemsWindow* w) {
            if (w) w->Initialize(nullptr);
        });
}

// ---- rating

void GameManager::ShowRateUsAfterEndLevel(std::function<void()> onComplete) { ShowRateUs(std::move(onComplete)); }

void GameManager::ShowRateUs(std::function<void()> onComplete) { StartRoutine(RateUsRoutine(std::move(onComplete))); }

engine::Routine GameManager::RateUsRoutine(std::function<void()> onComplete) {
    struct Request {
        bool done = false;
        std::optional<review::ReviewInfo> info;
        review::ReviewErrorCode error = review::ReviewErrorCode::NoError;
    };
    // Shared between the routine and the SDK callback, so the callback still has valid memory to
    // write to if the routine has ended before the answer comes.
    auto request = std::make_shared<Request>();
    review::ReviewManager::RequestReviewFlow(
        [request](std::optional<review::ReviewInfo> info, review::ReviewErrorCode error) {
            request->done = true;
            request->info = info;
            request->error = error;
        });
    // If the callback already ran inside the request call, done is true by now and the condition
    // holds at once.
    engine::WaitUntil requested{[request] { return request->done; }};
    co_await requested;
    // Both tests are needed, because dereferencing an empty info would be undefined even when the
    // code says NoError.
    if (request->error == review::ReviewErrorCode::NoError && request->info) {
        auto launched = std::make_shared<bool>(false);
        // The launch result is ignored on purpose of the flow: a failed launch sets the flag just
        // as a successful one does, and onComplete follows.
        review::ReviewManager::LaunchReviewFlow(*request->info, [launched](review::ReviewErrorCode) { *launched = true; });
        engine::WaitUntil flowDone{[launched] { return *launched; }};
        co_await flowDone;
    }
    if (onComplete) onComplete();
}

}  // namespace Client::Managers
