// The game screen over the real window manager and the play engine: which
// boosters a player level shows, what the boosters cost and when they act,
// the ways out of a level, the pet's texts, the tooltip and the booster
// tutorial overlay.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>

#include "data/DM.h"
#include "data/order/OrderTask.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/di/Scope.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/sdk/InAppReview.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/economy/BonesManager.h"
#include "game/economy/PetManager.h"
#include "game/pet/PetView.h"
#include "ui/animation/SpineAnimator.h"
#include "game/economy/ShopContainer.h"
#include "game/board/CellView.h"
#include "game/level/LevelCheck.h"
#include "game/play/Game.h"
#include "game/play/TimerForGameAnalytics.h"
#include "game/screen/GameButton.h"
#include "game/screen/UIGameScreen.h"
#include "game/tutorial/BoosterTutorial.h"
#include "game/tutorial/Tooltip.h"
#include "game/windows/ConfirmSkipLevelWindow.h"
#include "game/windows/EndLevelWindow.h"
#include "support/FrameDriver.h"
#include "ui/menu/MainMenuWindow.h"
#include "support/GameWindowsHarness.h"
#include "support/TestEnv.h"
#include "runtime/CoroutineManager.h"
#include "runtime/extensions/StringExtensions.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/NotEnoughCoinsWindow.h"
#include "ui/windows/PetTutorialWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::AppData;
using Client::CurrencyType;
using Client::UIGameScreen;
using lmtest::FrameDriver;
using Remote = lmtest::FakeRemoteConfigService::Values;

// Returns a value, so it cannot use the fatal ASSERT macros. A level that fails to load is
// reported with its number, and an empty model lets the caller carry on.
lm::ProgressManager::LevelModel Shipped(int n) {
    auto model = lm::LevelCheck::FromText(
        lmtest::ReadFile(lmtest::SourceDir() + "/assets/StreamingAssets/levels/s/l_" + std::to_string(n) + ".dat"),
        "shipped");
    EXPECT_TRUE(model.has_value()) << n;
    return model.value_or(lm::ProgressManager::LevelModel{});
}

// A finger from one point to another, a frame after each step.
void Drag(engine::Vec2 from, engine::Vec2 to) {
    constexpr int kMoves = 8;
    engine::PointerInput::Down(from);
    FrameDriver::Step();
    for (int i = 1; i <= kMoves; ++i) {
        // Moves in eighths of the way, so the eighth step lands exactly on the end point before
        // the finger lifts. The cast matters: with integer division the fraction would stay 0
        // until the last step.
        engine::PointerInput::Move(from + (to - from) * (static_cast<float>(i) / kMoves));
        FrameDriver::Step();
    }
    engine::PointerInput::Up(to);
    FrameDriver::Step();
}

// The screen as the main menu opens it, on a fresh data folder.
class GameScreen : public ::testing::Test {
protected:
    // Builds a fresh harness and leaves the screen ready but not shown, so a test can still set
    // flags, coins or saved progress before Start. Pointers taken from an earlier harness are
    // replaced here. A failed assertion leaves only this helper, not the calling test.
    void Open(Remote remote = {}, int completedLevels = 0) {
        h.emplace(std::move(remote));
        FrameDriver::Steps(5);  // the remote values' fetch and activation
        lm::DM::Initialize();
        // Has to come before Start, which reads this count back and passes it to the screen.
        AppData::SetClassicGamesEnded(completedLevels);
        screen = h->Windows().GetWindow<UIGameScreen>();
        ASSERT_NE(screen, nullptr);
        game = screen->GetGame();
        wallet = &h->Wallet();
    }
    // Initialize with shipped level 1 and show; set-up frames follow when asked.
    void Start(bool setUp = true, std::optional<lm::ProgressManager::LevelModel> level = Shipped(1)) {
        // Passing std::nullopt opens the screen without a level, while leaving the argument out
        // loads shipped level 1 again at each call.
        screen->Initialize(level, AppData::ClassicGamesEnded(), false, false, false, false);
        h->Windows().ShowWindow(screen);
        // Tests that need to act before the boosters are usable pass false and run the frames
        // themselves.
        if (setUp) {
            ASSERT_TRUE(FrameDriver::RunUntil([&] { return screen->BoostersUsable(); }, 30));
            lmtest::GameWindowsHarness::Settle();
        }
    }
    void SetCoins(int coins) {
        // Spends the whole balance first, so the wallet ends at exactly the given amount whatever
        // it held before: 50 coins and a request for 9 give 50 - 50 + 9 = 9.
        wallet->UseCurrencyCount(CurrencyType::Coin, wallet->GetCurrencyCount(CurrencyType::Coin, false));
        wallet->AddCurrencyCount(CurrencyType::Coin, coins, true);
    }
    // The false asks for the stored count. With true the wallet gives the visible one, which can
    // lag behind while a reward is still on its way.
    int Coins() const { return wallet->GetCurrencyCount(CurrencyType::Coin, false); }
    // Each word dragged from its first letter to its last.
    void WinByDrags() {
        const auto words = game->WordsIndices();
        for (const auto& [word, cells] : words) {
            // The level may be won before the list is through, and the words left over are then
            // not dragged.
            if (game->IsWin) break;
            // The last cell is found by the length of the word, so the cell list must be at least
            // as long as the word.
            Drag(game->Cell(cells.front())->RectTransform()->ScreenCenter(),
                 game->Cell(cells[word.size() - 1])->RectTransform()->ScreenCenter());
        }
    }
    // Works on the button itself and sends no pointer event, so a press reaches its handler even
    // when another window covers the screen.
    static void Press(Client::GameButton* b) { b->Button()->Press(); }
    bool SkipWindowOpen() const { return h->Windows().IsOpened<Client::ConfirmSkipLevelWindow>(); }
    // Confirms the skip window (Skip) or refuses it (No).
    void AnswerSkip(const char* button) {
        ASSERT_TRUE(SkipWindowOpen());
        auto* w = dynamic_cast<Client::ConfirmSkipLevelWindow*>(h->Windows().TopWindow());
        ASSERT_NE(w, nullptr);
        // The window is given time to finish opening before the press, and the second settling
        // lets the answer take effect before the caller checks coins or input.
        lmtest::GameWindowsHarness::Settle();
        lmtest::GameWindowsHarness::Press(w, (std::string("Panel/") + button).c_str());
        lmtest::GameWindowsHarness::Settle();
    }
    void TearDown() override {
        // A test that did not get as far as Open has no harness and nothing to wait for.
        if (!h) return;
        // All file slots being free means that no save is in progress. Waiting for that here keeps
        // a worker from writing after the harness is gone.
        FrameDriver::RunUntil([] { return lm::DM::OrderTask()->TasksLeft(lm::OrderTaskProvider::Files) ==
                                          lm::OrderTask::SlotCount(lm::OrderTaskProvider::Files); },
                              2000, 0.001f);
    }

    // Declared before the harness and so destroyed after it, which means the capture still exists
    // while the harness shuts down.
    lmtest::LogCapture log;
    // Optional because each test picks its remote values and completed levels first, and because
    // some tests build a new harness for each case.
    std::optional<lmtest::GameWindowsHarness> h;
    // These three pointers are borrowed from the harness in h and are valid only until it is reset
    // or replaced.
    UIGameScreen* screen = nullptr;
    Quillon::Game* game = nullptr;
    Client::ShopContainer* wallet = nullptr;
};

TEST_F(GameScreen, ThePlayerLevelDecidesWhichBoostersShow) {
    struct Case {
        int completed;
        bool hints, features;
    };
    // The player level is the completed count plus one. At level 1 only hint and skip show; from
    // level 2, with one level completed, rotate and brush join them.
    const Case cases[] = {{0, true, false}, {1, true, true}, {6, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("player level " + std::to_string(c.completed + 1));
        h.reset();
        Open({}, c.completed);
        Start(false);
        EXPECT_EQ(screen->HintButton()->GetObject().ActiveSelf(), c.hints);
        EXPECT_EQ(screen->SkipButton()->GetObject().ActiveSelf(), c.hints);
        EXPECT_EQ(screen->RotateButton()->GetObject().ActiveSelf(), c.features);
        EXPECT_EQ(screen->BrushButton()->GetObject().ActiveSelf(), c.features);
        // No remote values are given here, so these are the default prices of the hint and the
        // skip.
        EXPECT_EQ(screen->HintButton()->CostTitle()->text(), "10");
        EXPECT_EQ(screen->SkipButton()->CostTitle()->text(), "70");
        FrameDriver::Steps(10);
    }
}

TEST_F(GameScreen, HintAndSkipChargeOnlyWhatTheWalletHolds) {
    Open({{"skip_cost", "20"}});
    Start();
    // One coin short of the hint's price of 10, the closest amount that must still be refused.
    SetCoins(9);
    Press(screen->HintButton());
    EXPECT_TRUE(h->Windows().IsOpened<lm::NotEnoughCoinsWindow>());
    EXPECT_EQ(Coins(), 9);
    EXPECT_EQ(game->HintUsed(), 0) << "no hint drawn";
    // The window is closed at once, so that the next press starts from the game screen again.
    h->Windows().CloseFast(h->Windows().TopWindow());

    // Chosen so that the hint leaves 30 - 10 = 20, exactly the skip price set above. The skip must
    // then go through and leave 0, which shows that a balance equal to the price is enough.
    SetCoins(30);
    Press(screen->HintButton());
    EXPECT_EQ(Coins(), 20);
    EXPECT_EQ(game->HintUsed(), 1);

    // Opening the confirmation costs nothing. The price is taken when the player confirms, so a
    // refusal leaves the 20 coins and gives the input back.
    Press(screen->SkipButton());
    AnswerSkip("No");
    EXPECT_EQ(Coins(), 20) << "a refused skip spends nothing";
    EXPECT_TRUE(screen->IsScreenInputEnabled());
    EXPECT_FALSE(game->IsWin);

    Press(screen->SkipButton());
    AnswerSkip("Skip");
    EXPECT_EQ(Coins(), 0);
    // After the confirmation the input stays off while the skip plays out, and the win itself
    // comes some frames later.
    EXPECT_FALSE(screen->IsScreenInputEnabled());
    EXPECT_TRUE(FrameDriver::RunUntil([&] { return game->IsWin; }, 300)) << "the skip wins the level";
}

TEST_F(GameScreen, TheBoostersWaitForTheSetUpAndStopAtTheWin) {
    // With one level completed the brush and rotate buttons are on the screen as well, so they can
    // be pressed too.
    Open({}, 1);
    Start(false);
    // Far more than any price here, so a press that does nothing cannot be explained by a lack of
    // coins.
    SetCoins(500);
    // Before the engine's set-up has ended.
    Press(screen->HintButton());
    Press(screen->SkipButton());
    Press(screen->BrushButton());
    FrameDriver::Step();
    EXPECT_EQ(Coins(), 500);
    EXPECT_FALSE(SkipWindowOpen());
    EXPECT_EQ(h->Windows().TopWindow(), screen);
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return screen->BoostersUsable(); }, 30));
    lmtest::GameWindowsHarness::Settle();

    // Every booster after the win does nothing.
    Press(screen->SkipButton());
    AnswerSkip("Skip");
    // The skip at its default price: 500 - 70 = 430. The same amount after the later presses shows
    // that nothing more was charged.
    EXPECT_EQ(Coins(), 430);
    FrameDriver::RunFor(1.0);
    // Fatal, because the presses that follow mean something only once the level is won.
    ASSERT_TRUE(game->IsWin);
    Press(screen->SkipButton());
    Press(screen->HintButton());
    Press(screen->RotateButton());
    FrameDriver::Step();
    EXPECT_FALSE(SkipWindowOpen());
    EXPECT_EQ(Coins(), 430);
    EXPECT_FALSE(game->IsRotatingField());
}

TEST_F(GameScreen, ALevelThatIsNoneClosesTheScreenForTheMenu) {
    Open();
    // No set-up is awaited, since without a level the boosters would not become usable.
    Start(false, std::nullopt);
    lmtest::GameWindowsHarness::Settle();
    EXPECT_TRUE(log.Contains("Level doesn't exist! 0", engine::LogLevel::Error));
    EXPECT_FALSE(h->Windows().IsOpened<UIGameScreen>());
    ASSERT_TRUE(h->Windows().IsOpened<UI::MainMenuWindow>()) << "the menu is back";
    EXPECT_FLOAT_EQ(h->Windows().GetWindow<UI::MainMenuWindow>()->DelayPetPrompt(), 0.0f);
}

TEST_F(GameScreen, TheWinShowsTheResultsOnce) {
    Open({}, 2);  // the third level ends with a coin reward
    Start();
    // Read after the set-up, so the difference at the end is the reward of this level alone.
    const int before = Coins();
    WinByDrags();
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return screen->IsLevelComplete(); }, 600));
    EXPECT_GT(Coins(), before) << "the reward is stored";
    lmtest::GameWindowsHarness::Settle();
    ASSERT_TRUE(h->Windows().IsOpened<Client::EndLevelWindow>());
    // The results window must show the same amount that was added to the wallet, not a figure of
    // its own.
    EXPECT_EQ(dynamic_cast<Client::EndLevelWindow*>(h->Windows().TopWindow())->CoinsCount(), Coins() - before);
    EXPECT_THAT(h->Ads().calls, ::testing::Contains("ShowInterstitial win_screen"));
    EXPECT_FALSE(h->Windows().IsOpened<UIGameScreen>());
}

// A level won when the rating is due (remote values hold for one harness a
// process, so one case a test).
class RatingDue : public GameScreen {
protected:
    // Two levels are completed on opening and the schedule starts at 3, so this win is the one
    // that makes the rating due. The parameters are the answer given to the review request and the
    // number of reviews expected to launch.
    void WinWithTheReviewAnswering(const char* requestError, int launched) {
        Open({{"rate_us_counts", "3,40"}}, 2);
        engine::sdk::review::ReviewManager::Restart();
        // The review reads its answer from a configuration asset, so the override must be in place
        // before the level is won.
        engine::Resources::SetOverrides(
            engine::Json{{engine::sdk::review::kConfigAsset, {{"requestError", requestError}}}});
        Start();
        WinByDrags();
        ASSERT_TRUE(FrameDriver::RunUntil([&] { return screen->IsLevelComplete(); }, 600));
        lmtest::GameWindowsHarness::Settle();
        EXPECT_EQ(engine::sdk::review::ReviewManager::LaunchedCount(), launched);
        auto* end = dynamic_cast<Client::EndLevelWindow*>(h->Windows().TopWindow());
        ASSERT_NE(end, nullptr);
        // After a review the end window comes in from the right and the win_screen ad is left out,
        // which sets this route apart from a plain win.
        EXPECT_EQ(end->_showSide, lm::Side::Right) << "the next window, not the results at once";
        EXPECT_THAT(h->Ads().calls, ::testing::Not(::testing::Contains("ShowInterstitial win_screen")));
        EXPECT_FALSE(h->Windows().IsOpened<UIGameScreen>());
    }
};

TEST_F(RatingDue, TheReviewRunsBeforeTheNextWindow) { WinWithTheReviewAnswering("NoError", 1); }

// The failed request launches nothing, hence 0, but the player must still reach the next window:
// an error in the review may not leave the screen stuck.
TEST_F(RatingDue, AFailedReviewStillLeadsToTheNextWindow) { WinWithTheReviewAnswering("PlayStoreNotFound", 0); }

TEST_F(GameScreen, ASecondCompletionOfTheLevelIsIgnored) {
    Open();
    Start();
    // The event is raised by hand, twice and with no frame in between. If the second call were
    // handled too, the reward or the ad would show up twice; the window has to say 5 and the ad
    // has to be counted once.
    game->OnLevelCompleted.Invoke(5);
    game->OnLevelCompleted.Invoke(5);
    lmtest::GameWindowsHarness::Settle();
    ASSERT_TRUE(h->Windows().IsOpened<Client::EndLevelWindow>());
    EXPECT_EQ(dynamic_cast<Client::EndLevelWindow*>(h->Windows().TopWindow())->CoinsCount(), 5);
    EXPECT_EQ(std::count(h->Ads().calls.begin(), h->Ads().calls.end(), "ShowInterstitial win_screen"), 1);
}

TEST_F(GameScreen, HomeBetweenTheWinAndTheResultsBringsTheVisibleCoinsUp) {
    Open({}, 2);  // the third level ends with a coin reward
    Start();
    WinByDrags();
    // Stops in the gap between the two states: the level is won, but the screen has not completed
    // it yet. The assertions that follow make sure of the gap, with the reward stored and the
    // visible count still behind.
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return game->IsWin; }, 300));
    ASSERT_FALSE(screen->IsLevelComplete());
    ASSERT_LT(wallet->GetCurrencyCount(CurrencyType::Coin, true), Coins());
    lmtest::GameWindowsHarness::Press(screen, "TopBar/Home");
    // Checked before any further frame runs, so leaving must bring the visible count up at once
    // and not through an animation.
    EXPECT_EQ(wallet->GetCurrencyCount(CurrencyType::Coin, true), Coins());
    lmtest::GameWindowsHarness::Settle();
    EXPECT_FALSE(h->Windows().IsOpened<UIGameScreen>());
    EXPECT_TRUE(h->Windows().IsOpened<UI::MainMenuWindow>());
    EXPECT_THAT(h->Ads().calls, ::testing::Contains("ShowInterstitial main"));
}

TEST_F(GameScreen, TheLevelClockResumesFromTheSavedTime) {
    Open();
    lm::ProgressManager::LevelProgress saved;
    const auto level = Shipped(1);
    // The number and the size repeat those of the level that Start opens, so the saved progress
    // belongs to that level.
    saved.Number = AppData::ClassicGamesEnded();
    saved.SizeX = level.level.SizeX();
    saved.SizeY = level.level.SizeY();
    saved.Time = 95;
    // The progress has to be in place before Start, because the screen takes up the saved time
    // while the level is set up.
    h->Scope().Resolve<Client::Managers::GameManager>().SetCurrentProgress(saved);
    Start(false);
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return screen->BoostersUsable(); }, 30));
    EXPECT_EQ(Client::TimerForGameAnalytics::Seconds(), 95);
    // The extra 0.05 s carries the clock safely past the second tick: 95 + 2.05 is 97 in whole
    // seconds.
    FrameDriver::RunFor(2.05);
    EXPECT_EQ(Client::TimerForGameAnalytics::Seconds(), 97);
}

TEST_F(GameScreen, ThePetTextGivesTheTimeUntilItIsHungry) {
    Open();
    // The texts are compared with their English units, so the language has to be loaded before the
    // pet's text is asked for.
    lm::CoroutineManager::StartCoroutineStatic(
        lm::LocalizationManager::Initialize(lm::SystemLanguage::English, true, std::nullopt));
    ASSERT_TRUE(FrameDriver::RunUntil([] { return lm::LocalizationManager::IsLoaded(); }, 600));
    Client::PetManager::UpdateNextHungryTime();
    // Feeding sets the hunger 12 hours ahead. After 29 min 59.5 s there are 11 h 30 min 0.5 s
    // left, and the half second keeps the text from slipping to 11h 29m.
    FrameDriver::AdvanceClock(30 * 60 - 0.5);
    EXPECT_THAT(UIGameScreen::PetHungerText(), ::testing::HasSubstr("11h 30m"));
    // Another 11 h 10 min leave 20 min 0.5 s, and below one hour the text changes to minutes and
    // seconds.
    FrameDriver::AdvanceClock(11 * 3600 + 10 * 60);
    EXPECT_THAT(UIGameScreen::PetHungerText(), ::testing::HasSubstr("20m 00s"));
    // This goes 59.5 s past the feeding time, so the countdown gives way to the hungry text.
    FrameDriver::AdvanceClock(21 * 60);
    EXPECT_EQ(UIGameScreen::PetHungerText(), lm::StringExtensions::Translate("game_wnd_pet_prompt_title_1"));
}

TEST_F(GameScreen, TheFirstShowWithThePetOnOpensThePetTutorialThenThePrompt) {
    Open({}, 5);  // the pet is on from five completed levels
    // Marking both booster tutorials as seen keeps their overlay away, so the pet tutorial is the
    // one to open on this show.
    AppData::SetBoostersTutorialShowed(true);
    AppData::SetFeaturesTutorialShowed(true);
    ASSERT_TRUE(Client::PetManager::IsActive());
    Start();
    ASSERT_TRUE(h->Windows().IsOpened<lm::PetTutorialWindow>());
    EXPECT_FALSE(screen->IsScreenInputEnabled());
    // The flag is already set while the tutorial is still open, so it does not wait for the
    // Continue button.
    EXPECT_TRUE(AppData::PetTutorialShowed());
    auto* tutorial = dynamic_cast<lm::PetTutorialWindow*>(h->Windows().TopWindow());
    ASSERT_NE(tutorial, nullptr);
    lmtest::GameWindowsHarness::Press(tutorial, "Panel/Continue");
    lmtest::GameWindowsHarness::Settle();
    EXPECT_FALSE(h->Windows().IsOpened<lm::PetTutorialWindow>());
    EXPECT_TRUE(screen->IsScreenInputEnabled());
    EXPECT_TRUE(screen->PetTooltip()->GetObject().ActiveSelf()) << "the prompt shows for 5 s";
    EXPECT_EQ(screen->PetTooltip()->Message()->text(), UIGameScreen::PetHungerText());
    FrameDriver::RunFor(5.0);
    EXPECT_FALSE(screen->PetTooltip()->GetObject().ActiveSelf());
}

TEST_F(GameScreen, AFedPetTurnsSadWhenItGetsHungryWhileTheLevelIsPlayed) {
    Open({}, 5);
    AppData::SetPetTutorialShowed(true);
    AppData::SetBoostersTutorialShowed(true);
    AppData::SetFeaturesTutorialShowed(true);
    Client::PetManager::UpdateNextHungryTime();  // fed: hungry in 12 hours
    Start();
    // Reads the animation on track 0 afresh at each call and gives "none" when the track is empty,
    // so a missing animation fails the comparison instead of crashing the test.
    auto track = [&] {
        auto entry = screen->GetPetView()->Animator()->GetCurrent(0);
        return entry ? entry->AnimationName() : std::string("none");
    };
    EXPECT_EQ(track(), "happy");
    FrameDriver::RunFor(3.0);
    EXPECT_EQ(track(), "happy") << "not hungry yet";
    // The clock jumps past the feeding time without playing frames. The screen notices the hunger
    // in the 8 s that follow, which also leave room for the transition to end in "sad".
    FrameDriver::AdvanceClock(12 * 3600);
    FrameDriver::RunFor(8.0);
    EXPECT_EQ(track(), "sad") << "happy_to_bad ends in sad";
}

TEST_F(GameScreen, AHungryPetIsSadFromTheStart) {
    Open({}, 5);
    AppData::SetPetTutorialShowed(true);
    AppData::SetBoostersTutorialShowed(true);
    AppData::SetFeaturesTutorialShowed(true);
    // On a fresh data folder the pet has not been fed, so it is hungry without any change to the
    // clock.
    ASSERT_TRUE(Client::PetManager::IsHungry());
    Start();
    auto entry = screen->GetPetView()->Animator()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AnimationName(), "sad");
}

TEST_F(GameScreen, TheBonesFlightFeedsThePetAndATappedBoneThanks) {
    Open({}, 5);
    AppData::SetPetTutorialShowed(true);
    AppData::SetBoostersTutorialShowed(true);
    AppData::SetFeaturesTutorialShowed(true);
    Start();
    // Raises the event of a tapped bone directly. It only brings up the thanks and does not feed
    // the pet.
    game->OnClickBone.Invoke();
    EXPECT_TRUE(screen->PetTooltip()->GetObject().ActiveSelf());
    EXPECT_EQ(screen->PetTooltip()->Message()->text(),
              lm::StringExtensions::Translate("game_wnd_pet_prompt_title_3"));

    // The bone that feeds the pet: the pet cheers up and the counter's flight ends the find.
    for (int i = 0; i < Client::BonesManager::BonesForFeed(); ++i) Client::BonesManager::AddBone();
    // The bones are counted before the flight event is raised, so the screen's handler already
    // finds a fed pet and starts the cheerful animation.
    ASSERT_FALSE(Client::PetManager::IsHungry());
    int continued = 0;
    // The second argument is the callback that lets the game go on after the find. It must run
    // exactly once and only when the bone has landed: still 0 after one frame, 1 after three more
    // seconds.
    game->OnAddBone.Invoke(game->Cell(0), [&] { ++continued; });
    FrameDriver::Step();
    auto entry = screen->GetPetView()->Animator()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AnimationName(), "to_happy");
    EXPECT_EQ(continued, 0) << "the bone is still flying";
    FrameDriver::RunFor(3.0);
    EXPECT_EQ(continued, 1);
}

TEST_F(GameScreen, AFastShowLeavesThePetTutorialToTheMenu) {
    Open({}, 5);
    AppData::SetBoostersTutorialShowed(true);
    AppData::SetFeaturesTutorialShowed(true);
    // Start is not used because this case needs the fast show and another flag for Initialize.
    screen->Initialize(Shipped(1), 1, false, false, true, false);
    h->Windows().ShowFastWindow(screen);
    lmtest::GameWindowsHarness::Settle();
    EXPECT_FALSE(h->Windows().IsOpened<lm::PetTutorialWindow>());
    EXPECT_TRUE(screen->IsScreenInputEnabled());
    // The tutorial was held back and not marked as done, so an explicit call still opens it.
    screen->OpenPetTutorial();
    EXPECT_TRUE(h->Windows().IsOpened<lm::PetTutorialWindow>());
}

TEST_F(GameScreen, ATooltipHidesByItselfOrAtATap) {
    Open();
    // The tap is raised through the white screen, and the last check needs its instance, so its
    // template has to be created first.
    engine::templates::TemplateRegistry::Instantiate(std::string(lm::WhiteScreen::kTemplateName));
    Start(false);
    Client::Tooltip* tooltip = screen->PetTooltip();
    tooltip->Show("Yum", 3.0f);
    // The tooltip stays for the 3 s asked for and then takes 0.3 s to hide: at 3.2 s it is still
    // active, at 3.35 s it is gone.
    FrameDriver::RunFor(3.2);
    EXPECT_TRUE(tooltip->GetObject().ActiveSelf());
    EXPECT_EQ(tooltip->Message()->text(), "Yum");
    FrameDriver::RunFor(0.15);
    EXPECT_FALSE(tooltip->GetObject().ActiveSelf()) << "gone after 3.3 s";

    tooltip->Show("Yum", 3.0f);
    FrameDriver::RunFor(0.5);
    // The tap comes after 0.5 s, well before the time is up, and the tooltip must be gone 0.15 s
    // later.
    lm::WhiteScreen::OnScreenClick.Invoke();
    FrameDriver::RunFor(0.15);
    EXPECT_FALSE(tooltip->GetObject().ActiveSelf()) << "a tap hides it";
    // The tooltip must also switch click detection off again once it is hidden.
    EXPECT_FALSE(lm::WhiteScreen::Instance()->IsClickDetected());
}

TEST_F(GameScreen, EachBoosterOverlayShowsItsPricesAndSetsItsOneFlag) {
    struct Case {
        int completed;
        bool hints;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.hints ? "hints" : "brushes");
        h.reset();
        Open({}, c.completed);
        // For the brushes case the hints tutorial counts as seen, so the overlay shown is the one
        // for brush and rotate.
        AppData::SetBoostersTutorialShowed(!c.hints);
        AppData::SetFeaturesTutorialShowed(false);
        Start();
        Client::BoosterTutorial* overlay = screen->GetBoosterTutorial();
        ASSERT_TRUE(overlay->GetObject().ActiveSelf()) << "shown on the screen's first show";
        EXPECT_EQ(overlay->IsHints(), c.hints);
        EXPECT_TRUE(game->IsHintsBlocked()) << "idle hints paused meanwhile";
        // True in both cases: the hints overlay sets it now, and the brushes case had it set
        // beforehand. The features flag tells them apart, since it must stay false after the hints
        // overlay.
        EXPECT_TRUE(AppData::BoostersTutorialShowed());
        EXPECT_EQ(AppData::FeaturesTutorialShowed(), !c.hints);
        if (c.hints) {
            EXPECT_EQ(overlay->GetParts().hintCost->text(), "10");
            EXPECT_EQ(overlay->GetParts().skipCost->text(), "70");
        }
        EXPECT_TRUE(overlay->IsPulsing());
        overlay->Hide();
        // Hiding takes a moment, so the overlay, the blocked idle hints and the pulsing are
        // checked once it has had time to finish.
        FrameDriver::RunFor(0.6);
        EXPECT_FALSE(overlay->GetObject().ActiveSelf());
        EXPECT_FALSE(game->IsHintsBlocked());
        EXPECT_FALSE(overlay->IsPulsing());
    }
}

}  // namespace
