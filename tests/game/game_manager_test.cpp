// The game manager as the game's scope makes it: injected with the window
// manager and AppData, holding the current progress and the engine of the
// level on screen, and its hooks; its start routine, the daily pop-up's
// choice, and the rating over the in-app review stand-in.
#include <gtest/gtest.h>

#include <string>

#include "data/DM.h"
#include "data/order/OrderTask.h"
#include "economy/EconomyTestSupport.h"
#include "engine/di/Scope.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/sdk/InAppReview.h"
#include "game/GameManager.h"
#include "runtime/CoroutineManager.h"
#include "runtime/SessionManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/device/StatusBarWrapper.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace {

using Client::Managers::GameManager;

TEST(GameManager, IsInjectedOnItsOwnObjectAndKeepsTheCurrentProgress) {
    lmtest::TestWallet w;
    engine::di::ScopeBuilder b;
    b.ComponentOnNewObject<GameManager>(GameManager::kObjectName, {.dontDestroyOnLoad = true});
    // The child scope resolves the window manager and AppData from the wallet's scope, which is
    // why the pointers below must equal the wallet's own. The manager made here is separate from
    // w.gameManager.
    auto scope = w.scope->CreateChild(std::move(b), "game");
    GameManager& manager = scope->Resolve<GameManager>();
    EXPECT_EQ(manager.GetObject().Name(), "GameManager");
    // The dontDestroyOnLoad option puts the object in the persistent scene, so a scene change does
    // not take the manager and its current progress with it.
    EXPECT_EQ(manager.GetObject().GetScene(), &engine::SceneManager::Persistent());
    EXPECT_EQ(manager.WindowsManager(), &w.windows);
    EXPECT_EQ(manager.GetAppData(), w.appData.get());
    EXPECT_EQ(manager.Game(), nullptr);

    // No progress is an empty optional, distinct from a progress with default values. Callers have
    // to check it before reading.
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
    // The callback runs inside the call, as no frame is stepped before the count is checked. A
    // null callback is accepted and does nothing.
    manager->LoadProgress([&] { ++loaded; });
    manager->LoadProgress(nullptr);
    EXPECT_EQ(loaded, 1);
    lm::AnalyticsManager::SetGameMode(lm::GameMode::Classic);
    manager->OnClickBackToMenu();
    EXPECT_EQ(lm::AnalyticsManager::GameMode(), lm::GameMode::None);
}

}  // namespace

// ---- start routine, daily pop-up and rating

namespace {

using Client::Managers::GiftPopUp;
using lmtest::FrameDriver;
using Remote = lmtest::FakeRemoteConfigService::Values;
namespace review = engine::sdk::review;

TEST(GameManager, TheTutorialIsSkippedWhenSwitchedOffOrDoneBefore) {
    struct Case {
        const char* tutorOn;
        bool completed;
        bool skip;
    };
    // The tutorial runs in the first row alone: the switch is exactly "1" and it was not
    // completed. The "2" row shows that the switch is compared with 1 and not merely tested for
    // being non-zero.
    const Case cases[] = {{"1", false, false}, {"1", true, true}, {"0", false, true},
                          {"2", false, true},  {"0", true, true}};
    lmtest::TestWallet w;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tutor_on ") + c.tutorOn + (c.completed ? ", completed" : ""));
        // The active values are edited in place under one wallet, so IsTutorSkip has to read the
        // switch afresh at each call.
        w.service->active["tutor_on"] = c.tutorOn;
        Client::AppData::SetTutorialCompleted(c.completed);
        EXPECT_EQ(GameManager::IsTutorSkip(), c.skip);
    }
}

TEST(GameManager, TheDailyPopUpDependsOnTheSessionTheSwitchesAndTheLastShown) {
    using Last = Client::GiftPopUpType;
    struct Case {
        const char* name;
        bool firstSession, firstToday, special, free;
        Last last;
        GiftPopUp expected;
    };
    // A pop-up needs the first session of a day that is not the player's first session ever. With
    // both kinds enabled, the one not shown last is chosen; with one enabled, that one is chosen
    // whatever came last, so it can repeat from day to day.
    const Case cases[] = {
        {"first session ever", true, true, true, true, Last::FreeGems, GiftPopUp::None},
        {"second session of the first day", false, false, true, true, Last::FreeGems, GiftPopUp::None},
        {"later day, both, free coins last", false, true, true, true, Last::FreeGems, GiftPopUp::SpecialGift},
        {"later day, both, special gift last", false, true, true, true, Last::SpecialGift, GiftPopUp::FreeCoins},
        {"later day, only special", false, true, true, false, Last::SpecialGift, GiftPopUp::SpecialGift},
        {"later day, only free coins", false, true, false, true, Last::FreeGems, GiftPopUp::FreeCoins},
        {"later day, only free coins, free last", false, true, false, true, Last::SpecialGift, GiftPopUp::FreeCoins},
        {"later day, neither", false, true, false, false, Last::FreeGems, GiftPopUp::None},
        {"second session of a later day", false, false, true, false, Last::FreeGems, GiftPopUp::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::ChooseGiftPopUp(c.firstSession, c.firstToday, c.special, c.free, c.last), c.expected)
            << c.name;
}

TEST(GameManager, TryShowGiftPopUpReadsTheSessionAndTheRemoteSwitches) {
    lmtest::TestWallet w(Remote{{"special_gift_enable", "0"}, {"free_coins", "1"}});
    // A returning player's first session of the day.
    lm::SessionManager::SetSessionNumber(4);
    lm::SessionManager::IsThisFirstSessionToday = true;
    EXPECT_EQ(w.gameManager->TryShowGiftPopUp(), GiftPopUp::FreeCoins);
    lm::SessionManager::IsThisFirstSessionToday = false;
    EXPECT_EQ(w.gameManager->TryShowGiftPopUp(), GiftPopUp::None);
}

TEST(GameManager, TheGiftPopUpsWaitForTheSplashScreen) {
    lmtest::TestWallet w;
    Client::AppData::IsHidedSplashScreen = false;
    // The routine polls the splash flag frame by frame: it is still running after 30 frames, and
    // ends on the first frame after the flag is set.
    const engine::RoutineHandle h = lm::CoroutineManager::StartCoroutineStatic(w.gameManager->ShowGiftPopUps());
    FrameDriver::Steps(30);
    EXPECT_TRUE(lm::CoroutineManager::Instance()->IsRunning(h));
    Client::AppData::IsHidedSplashScreen = true;
    FrameDriver::Step();
    EXPECT_FALSE(lm::CoroutineManager::Instance()->IsRunning(h));
}

// The start routine over a real progress file.
class StartRoutine : public ::testing::Test {
protected:
    // Takes the wallet's manager through the data manager, AppData and injection. The tests set
    // the session, tutorial and splash state after this call and before they start the routine.
    static void Start(lmtest::TestWallet& w) {
        lm::DM::Initialize();
        w.appData->Initialize();
        w.scope->InjectAndFinish(*w.gameManager);
    }
    static void Settle() {
        // The file queue is idle when the number of free slots is back to the full slot count. One
        // more frame follows, so that work waiting on a finished file task can run.
        FrameDriver::RunUntil([] { return lm::DM::OrderTask()->TasksLeft(lm::OrderTaskProvider::Files) ==
                                          lm::OrderTask::SlotCount(lm::OrderTaskProvider::Files); },
                              4000, 0.0005f);
        FrameDriver::Step();
    }
};

// The daily pop-ups the game manager opened.
int PopUpsShown(const lmtest::LogCapture& log) {
    // Pop-ups are counted by the text of their Info log line. If that wording changes, the checks
    // for 0 would still pass without proving anything, so change both together. The capture has to
    // exist before the routine starts.
    int n = 0;
    for (const std::string& line : log.Lines(engine::LogLevel::Info))
        if (line.find("the daily pop-up") != std::string::npos) ++n;
    return n;
}

TEST_F(StartRoutine, AReturningPlayerGetsTheSavedProgressTheDailyPopUpAndTheDarkBar) {
    lmtest::TestWallet w(Remote{{"tutor_on", "1"}, {"special_gift_enable", "1"}});
    lmtest::LogCapture log;
    Start(w);
    lm::SessionManager::SetSessionNumber(4);
    lm::SessionManager::IsThisFirstSessionToday = true;
    Client::AppData::SetTutorialCompleted(true);
    Client::AppData::IsHidedSplashScreen = false;
    lm::ProgressManager::LevelProgress saved;
    saved.Number = 3;
    saved.SizeX = saved.SizeY = 6;
    saved.Time = 95;
    saved.InsertedWords.push_back({"DAY", 2, 5});
    // Saving goes through the file queue, so the test settles here; otherwise the start routine
    // could look for the progress before it is written.
    w.appData->SaveCurrentProgress(saved);
    Settle();

    auto* host = w.gameManager;
    engine::Routine start = host->InitializeCoroutine();
    // Starting the routine does not finish it: it gives up one frame first, and the status bar
    // must not change until that frame has passed.
    const engine::RoutineHandle h = host->StartRoutine(std::move(start));
    EXPECT_TRUE(host->IsRunning(h)) << "one frame first";
    EXPECT_NE(lm::StatusBarWrapper::Theme(), lm::StatusBarTheme::Black);
    // One frame ends the start routine even though the splash is still up, so the pop-ups wait in
    // a routine of their own. The progress is checked after another Settle, since loading it also
    // uses the file queue.
    FrameDriver::Step();
    EXPECT_FALSE(host->IsRunning(h));
    EXPECT_EQ(lm::StatusBarWrapper::Theme(), lm::StatusBarTheme::Black);
    EXPECT_TRUE(lm::StatusBarWrapper::Active());
    Settle();
    // Stops the test here if nothing was loaded, because the next line dereferences the optional.
    ASSERT_TRUE(host->CurrentProgress().has_value());
    EXPECT_EQ(*host->CurrentProgress(), saved);
    EXPECT_EQ(PopUpsShown(log), 0) << "the daily pop-up waits for the splash";
    Client::AppData::IsHidedSplashScreen = true;
    FrameDriver::Steps(2);
    EXPECT_EQ(PopUpsShown(log), 1);
}

TEST_F(StartRoutine, ANewPlayerGetsTheTutorialAndNoDailyPopUp) {
    lmtest::TestWallet w(Remote{{"tutor_on", "1"}, {"special_gift_enable", "1"}, {"free_coins", "1"}});
    lmtest::LogCapture log;
    Start(w);
    Client::AppData::SetTutorialCompleted(false);
    // The session state and both gift switches would allow a pop-up, so the unfinished tutorial is
    // what holds it back.
    lm::SessionManager::SetSessionNumber(4);
    lm::SessionManager::IsThisFirstSessionToday = true;
    Client::AppData::IsHidedSplashScreen = true;
    auto* host = w.gameManager;
    // Puts a progress in place beforehand, so that an empty result proves the routine replaced it
    // when no file was found, and did not just leave the manager untouched.
    host->SetCurrentProgress(lm::ProgressManager::LevelProgress{});
    host->StartRoutine(host->InitializeCoroutine());
    FrameDriver::Step();
    Settle();
    EXPECT_FALSE(host->CurrentProgress().has_value()) << "no file: none";
    EXPECT_NE(lm::StatusBarWrapper::Theme(), lm::StatusBarTheme::Black);
    // The returning player's pop-up came within two frames of the splash going away, so three
    // frames are enough to notice one that should not appear.
    FrameDriver::Steps(3);
    EXPECT_EQ(PopUpsShown(log), 0);
}

TEST(GameManager, TheRatingGoesOnWhicheverReviewStepFails) {
    struct Case {
        const char* request;
        const char* launch;
        int launched;  // flows the stand-in launched
        int frames;    // frames until the level-end flow goes on
    };
    // The request takes one frame and the launch a second. A failed request therefore goes on
    // after 1 frame, and a failed launch after 2 with nothing launched. In the last row the
    // request fails first, so the launch error is never reached.
    const Case cases[] = {{"NoError", "NoError", 1, 2},
                          {"ErrorRequestingFlow", "NoError", 0, 1},
                          {"NoError", "ErrorLaunchingFlow", 0, 2},
                          {"PlayStoreNotFound", "ErrorLaunchingFlow", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " / " + c.launch);
        lmtest::TestWallet w;
        // Each case needs a fresh review manager, as the launched count is compared with 0 or 1
        // for that case alone.
        review::ReviewManager::Restart();
        engine::Resources::SetOverrides(
            engine::Json{{review::kConfigAsset, {{"requestError", c.request}, {"launchError", c.launch}}}});
        int completed = 0;
        w.gameManager->ShowRateUsAfterEndLevel([&] { ++completed; });
        int frames = 0;
        // The limit of 10 frames turns a callback that never comes into a failed check and not an
        // endless loop.
        while (completed == 0 && frames < 10) {
            FrameDriver::Step();
            ++frames;
        }
        // The extra frames would reveal a second callback; the level-end flow must go on exactly
        // once.
        FrameDriver::Steps(5);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(review::ReviewManager::LaunchedCount(), c.launched);
    }
}

}  // namespace
