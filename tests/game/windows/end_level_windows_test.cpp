// The level-end and tutorial-end windows over the real window manager, the
// wallet and the shipped levels: the show with and without a reward, each
// result of the doubling ad (wallet, texts, analytics), the count-up, the
// refused doubling's flight, the fanfare of a fast-opened window, and the
// continue routes with their one-level guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/DM.h"
#include "data/order/OrderTask.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/di/Scope.h"
#include "engine/io/Resources.h"
#include "engine/native/Connectivity.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/economy/ShopContainer.h"
#include "game/level/LevelCheck.h"
#include "game/play/Game.h"
#include "game/screen/UIGameScreen.h"
#include "game/windows/EndLevelWindow.h"
#include "game/windows/EndLevelWindowTutor.h"
#include "monetisation/consent/GoogleConsentPlatform.h"
#include "ui/menu/MainMenuWindow.h"
#include "support/ConsentState.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "support/TestEnv.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"
#include "ui/audio/AudioPack.h"
#include "ui/popups/LevelLoaderWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/GiftProgressView.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::AppData;
using Client::CurrencyType;
using Client::EndLevelWindow;
using Client::EndLevelWindowTutor;
using Client::UIGameScreen;
using lm::RewardResult;
using lmtest::FrameDriver;
using H = lmtest::GameWindowsHarness;
using Clip = lm::AudioKeys::SoundClip;
using Strings = std::vector<std::string>;

// The tests use this number in two ways: as the count of completed levels and as the index of the
// level that comes next. With 60 levels completed the next index is 60, and IsExistLevel answers
// false for it until a cached file is written.
constexpr int kShippedLevels = 60;

// Returns null both for a path that is not there and for an object without a CanvasGroup. AlphaAt
// handles the null itself, while ButtonTakes needs a path that has a group.
engine::CanvasGroup* GroupAt(lm::BaseWindow* w, const char* path) {
    engine::Object* o = w->GetObject().Find(path);
    return o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
}
// The -1 lies outside the alpha range, so a misspelt path fails a comparison with 0 as well as
// with 1 and can't pass for a hidden group.
float AlphaAt(lm::BaseWindow* w, const char* path) {
    engine::CanvasGroup* g = GroupAt(w, path);
    return g ? g->alpha() : -1.0f;
}
// A missing object gives a text of its own, so the comparison fails with a readable message
// instead of ending the run. An object that is found must carry a Text.
std::string TextAt(lm::BaseWindow* w, const char* path) {
    engine::Object* o = w->GetObject().Find(path);
    return o ? o->GetComponent<engine::Text>()->text() : std::string("(missing)");
}
// The group and the button must both accept input. A group that is switched off makes the result
// false even when its button is still enabled.
bool ButtonTakes(lm::BaseWindow* w, const char* groupPath, const char* buttonPath) {
    engine::Object* b = w->GetObject().Find(buttonPath);
    return GroupAt(w, groupPath)->interactable() && b->GetComponent<engine::Button>()->IsInteractable();
}
// The raycaster on the window's root switches input for the window as a whole. The tests check it
// apart from ButtonTakes, because a button can be interactable while the window lets no tap
// through.
bool InputOn(lm::BaseWindow* w) { return w->GetComponent<engine::GraphicRaycaster>()->enabled(); }

// How many one-shot sources play the clip now.
int Playing(Clip clip) {
    // Needs the helper that Start instantiates. The clip's enum value is its index in the pack's
    // sounds, and only the pool's sources are counted.
    lm::AudioManagerHelper* helper = lm::AudioManagerHelper::Instance();
    const auto& wanted = helper->Pack()->OtherSounds().at(static_cast<std::size_t>(clip));
    int n = 0;
    for (std::size_t i = 0; i < helper->PoolSize(); ++i)
        if (helper->PoolSource(i)->Clip() == wanted && helper->PoolSource(i)->IsPlaying()) ++n;
    return n;
}

// The analytics events from the last one that starts so on, with the source of grants.
Strings Journal(const H& h, const std::string& first) {
    // A later match overwrites an earlier one, so the last match wins: for the events a, b, a, c
    // and the prefix a, the result is a, c. The rfind call at position 0 is a test for a prefix.
    const Strings names = h.Events("source");
    // Starting past the end makes the result empty when nothing matches, which is what the results
    // without a grant expect.
    std::size_t from = names.size();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].rfind(first, 0) == 0) from = i;
    return {names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())), names.end()};
}
// The tests compare whole strings, so the order of the keys and the missing spaces matter.
// Grant("double_present", 12) ends in "Amount":12}.
std::string Grant(const std::string& product, int amount) {
    return "ss_value_get source={\"ResourceType\":\"coins\",\"ProductId\":\"" + product +
           "\",\"Currency\":\"unit\",\"Amount\":" + std::to_string(amount) + "}";
}

// The harness sits in an optional so that a test can end one and start another for each case of a
// loop. Open, Wallet, Coins and OpenOops read through it, so they need Start first. Opening a
// window only begins its show; the test then has to run the frames.
class LevelEnd : public ::testing::Test {
protected:
    using FakeRemote = lmtest::FakeRemoteConfigService::Values;
    // Connectivity and the consent state are in place before Start builds the harness, so code
    // that asks for them during start-up already gets the test's answers.
    void SetUp() override {
        engine::native::SetConnectivity(connectivity);
        lmtest::StoreOutsideConsentRegion();
    }
    // Builds the world in order: the text table, the harness, a few frames for it to come up, the
    // data manager, then the audio. The completed count goes in last and gets one more frame
    // before a window is opened. That count picks both the progress text and the level that
    // Continue asks for.
    void Start(int completedLevels, FakeRemote remote = {}) {
        lmtest::UseEnglishTable();
        h.emplace(std::move(remote));
        FrameDriver::Steps(5);
        lm::DM::Initialize();
        // The template must be registered before the next line can instantiate it by name, and
        // Playing relies on the instance this creates.
        lm::AudioManagerHelper::RegisterTemplate();
        engine::templates::TemplateRegistry::Instantiate(lm::AudioManagerHelper::kTemplateName);
        lm::AudioManager<Clip>::Initialize([] { return true; }, [] { return true; });
        AppData::SetClassicGamesEnded(completedLevels);
        FrameDriver::Step();
    }
    // Waits, for a bounded number of frames, until every slot for file tasks is free again, so
    // that no file work is left when the harness goes. A test that never called Start has no
    // harness and skips the wait. Connectivity is cleared last so that the next test doesn't
    // inherit this fake.
    void TearDown() override {
        if (h)
            FrameDriver::RunUntil([] { return lm::DM::OrderTask()->TasksLeft(lm::OrderTaskProvider::Files) ==
                                              lm::OrderTask::SlotCount(lm::OrderTaskProvider::Files); },
                                  2000, 0.001f);
        engine::native::SetConnectivity(nullptr);
    }
    // The window gets its reward before it is shown, since the show differs with and without one.
    // The fast route opens it without the animated show, and the fanfare then waits for PlaySound.
    EndLevelWindow* Open(int reward, bool fast = false) {
        auto* w = h->Windows().GetWindow<EndLevelWindow>();
        w->Initialize(reward, fast);
        if (fast) h->Windows().ShowFastWindow(w);
        else h->Windows().ShowWindow(w);
        return w;
    }
    // The show animation played out (the longest, with a reward, takes 2.7 s).
    static void ShowPlays() { FrameDriver::RunFor(3.5); }
    Client::ShopContainer& Wallet() const { return h->Wallet(); }
    // The first number is the stored balance, the second the one the counter shows. The stored one
    // runs ahead while coins are flying, and the two are equal again once they land.
    std::pair<int, int> Coins() const {
        return {Wallet().GetCurrencyCount(CurrencyType::Coin, false), Wallet().GetCurrencyCount(CurrencyType::Coin, true)};
    }
    // Gives null when no such window is open, and also when another window lies on top of it,
    // because only the top window is cast.
    lm::OopsWindow* OpenOops() const {
        return h->Windows().IsOpened<lm::OopsWindow>() ? dynamic_cast<lm::OopsWindow*>(h->Windows().TopWindow())
                                                       : nullptr;
    }

    // Members are destroyed in reverse order, so this and the log capture outlive the harness
    // declared after them.
    std::shared_ptr<engine::native::FakeConnectivity> connectivity =
        std::make_shared<engine::native::FakeConnectivity>();
    lmtest::LogCapture log;
    std::optional<H> h;
};

// The two layouts exclude each other. With a reward the window offers doubling or refusing and
// hides Continue; without one it goes straight to the title, the progress bar and Continue.
TEST_F(LevelEnd, TheShowWithAndWithoutAReward) {
    struct Case {
        int completed;  // counted, the won level included
        int reward;
        const char* bar;
    };
    // The bar's text follows the completed count: 1 gives 1/3, 2 gives 2/3, and 3 fills the bar,
    // which is the case that carries a reward.
    const Case cases[] = {{3, 15, "3/3 to the next gift"}, {1, 0, "1/3 to the next gift"}, {2, 0, "2/3 to the next gift"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        h.reset();
        Start(c.completed);
        auto* w = Open(c.reward);
        // This point lies inside the show. ShowPlays then adds 3.5 s, which makes 4.3 s in all and
        // passes the end of even the longest show.
        FrameDriver::RunFor(0.8);
        EXPECT_FALSE(InputOn(w)) << "no taps while the show plays";
        ShowPlays();
        const bool gift = c.reward > 0;
        EXPECT_EQ(TextAt(w, "Progress/Bar/Title"), c.bar);
        EXPECT_EQ(AlphaAt(w, "PetGroup"), 1.0f);
        EXPECT_EQ(AlphaAt(w, "Gift"), gift ? 1.0f : 0.0f);
        EXPECT_EQ(AlphaAt(w, "CoinsCounter"), gift ? 1.0f : 0.0f);
        EXPECT_EQ(AlphaAt(w, "Reward"), gift ? 1.0f : 0.0f);
        EXPECT_EQ(AlphaAt(w, "DoubleGroup"), gift ? 1.0f : 0.0f);
        EXPECT_EQ(AlphaAt(w, "SkipGroup"), gift ? 1.0f : 0.0f);
        EXPECT_EQ(AlphaAt(w, "ContinueGroup"), gift ? 0.0f : 1.0f);
        EXPECT_EQ(AlphaAt(w, "Title"), gift ? 0.0f : 1.0f);
        EXPECT_EQ(AlphaAt(w, "Progress"), gift ? 0.0f : 1.0f);
        EXPECT_EQ(ButtonTakes(w, "DoubleGroup", "DoubleGroup/Double"), gift);
        EXPECT_EQ(ButtonTakes(w, "SkipGroup", "SkipGroup/NoThanks"), gift);
        EXPECT_EQ(ButtonTakes(w, "ContinueGroup", "ContinueGroup/Continue"), !gift);
        // This button lies outside ContinueGroup, so its own state is checked; otherwise it could
        // take a tap while the doubling is still on offer.
        EXPECT_EQ(w->GetObject().Find("ContinueFullScreen")->GetComponent<engine::Button>()->IsInteractable(), !gift);
        if (gift) {
            EXPECT_EQ(TextAt(w, "Reward/Coins"), "+15");
        }
        EXPECT_TRUE(InputOn(w));
    }
}

// Three outcomes are told apart: a finished ad pays, a cancelled one changes nothing, and the
// other four open the oops window. Whatever the result, one tap asks for exactly one ad.
TEST_F(LevelEnd, EachDoublingResult) {
    struct Case {
        RewardResult result;
        bool doubled;
        bool oops;
    };
    const Case cases[] = {{RewardResult::Finished, true, false},      {RewardResult::Canceled, false, false},
                          {RewardResult::NotReady, false, true},      {RewardResult::NoInternet, false, true},
                          {RewardResult::DisabledVideo, false, true}, {RewardResult::NoRewardNoInter, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        h.reset();
        Start(3);
        // Set before the tap, because the fake ads have answered by the time Tap returns and the
        // checks below read the result at once.
        h->Ads().rewardResult = c.result;
        auto* w = Open(12);
        ShowPlays();
        const auto [stored, visible] = Coins();
        H::Tap(w, "DoubleGroup/Double");
        EXPECT_EQ(std::count(h->Ads().calls.begin(), h->Ads().calls.end(), "ShowRewardedOrInter bonus_gift_rewarded"),
                  1);
        // The window adds only the second half. With a reward of 12 the label goes from +12 to
        // +24, but the stored balance rises by 12, as the first 12 are not this window's to add.
        EXPECT_EQ(Coins(), std::make_pair(stored + (c.doubled ? 12 : 0), visible)) << "the visible count waits";
        EXPECT_EQ(OpenOops() != nullptr, c.oops);
        // After a finished ad the input stays off for the count-up and the flight, and after a
        // failure it stays off until the oops window is closed.
        EXPECT_EQ(InputOn(w), c.result == RewardResult::Canceled) << "a cancelled ad hands the window back";
        // A grant is reported only for a finished ad, and with the added 12 as its amount, not the
        // doubled 24.
        EXPECT_EQ(Journal(*h, "ss_value_get"), c.doubled ? Strings{Grant("double_present", 12)} : Strings{});
        // Long enough for the label to count through 12 coins and for the flight to land.
        FrameDriver::RunFor(2.5);
        EXPECT_EQ(TextAt(w, "Reward/Coins"), c.doubled ? "+24" : "+12");
        if (c.doubled) {
            EXPECT_EQ(Coins(), std::make_pair(stored + 12, stored + 12)) << "landed";
            EXPECT_TRUE(ButtonTakes(w, "ContinueGroup", "ContinueGroup/Continue"));
            EXPECT_FALSE(ButtonTakes(w, "DoubleGroup", "DoubleGroup/Double")) << "once per showing";
        } else {
            EXPECT_EQ(Coins().second, visible);
        }
        // A failed ad doesn't use up the offer: once the oops window is closed, Double can be
        // pressed again.
        if (c.oops) {
            lm::OopsWindow* oops = OpenOops();
            ASSERT_NE(oops, nullptr);
            H::Press(oops, "Panel/Close");
            H::Settle();
            EXPECT_TRUE(InputOn(w)) << "the oops window's close hands the window back";
            EXPECT_TRUE(ButtonTakes(w, "DoubleGroup", "DoubleGroup/Double"));
        }
    }
}

// The retry must run the whole doubling again and not just close the oops window. Two requests and
// a single payment of 10 show that the failed first try paid nothing.
TEST_F(LevelEnd, TheOopsRetryAsksForTheAdAgain) {
    Start(3);
    h->Ads().rewardResult = RewardResult::NoInternet;
    auto* w = Open(10);
    ShowPlays();
    const int stored = Coins().first;
    H::Tap(w, "DoubleGroup/Double");
    lm::OopsWindow* oops = OpenOops();
    ASSERT_NE(oops, nullptr);
    H::Settle();
    // The result is switched between the two requests, so the second one succeeds where the first
    // found no internet.
    h->Ads().rewardResult = RewardResult::Finished;
    H::Press(oops, "Panel/TryAgain");
    H::Settle();
    EXPECT_EQ(std::count(h->Ads().calls.begin(), h->Ads().calls.end(), "ShowRewardedOrInter bonus_gift_rewarded"), 2);
    EXPECT_EQ(Coins().first, stored + 10);
}

// Collects the label's successive texts to prove that no value is skipped. Comparing only the
// first and last text would also accept a jump from +5 to +10.
TEST_F(LevelEnd, AWatchedAdCountsTheRewardUpOneCoinAFrameOfTime) {
    Start(3);
    auto* w = Open(5);
    ShowPlays();
    const auto [stored, visible] = Coins();
    H::Tap(w, "DoubleGroup/Double");
    Strings seen;
    for (int i = 0; i < 40; ++i) {
        const std::string t = TextAt(w, "Reward/Coins");
        // Only a change is recorded, so a text that stays for several frames appears once in the
        // list.
        if (seen.empty() || seen.back() != t) seen.push_back(t);
        FrameDriver::Step();
    }
    EXPECT_EQ(seen, (Strings{"+5", "+6", "+7", "+8", "+9", "+10"}));
    // The full 5 are stored while the label is still counting, so the payment doesn't depend on
    // the animation reaching its end.
    EXPECT_EQ(Coins(), std::make_pair(stored + 5, visible)) << "the coin has not landed yet";
    FrameDriver::RunFor(1.5);
    EXPECT_EQ(Coins(), std::make_pair(stored + 5, stored + 5));
}

// Refusing gives up only the second half. The reward that is already stored must still reach the
// visible counter, so the flight runs here too, without an ad.
TEST_F(LevelEnd, ARefusedDoublingStillFliesTheCoinsIn) {
    Start(3);
    auto* w = Open(15);
    ShowPlays();
    // The play engine stored the reward; the counter still shows the old balance.
    Wallet().AddCurrencyCount(CurrencyType::Coin, 15, false);
    const auto [stored, visible] = Coins();
    // The flight needs this gap of 15 to close; with equal balances the checks below would prove
    // nothing.
    ASSERT_EQ(stored, visible + 15);
    H::Tap(w, "SkipGroup/NoThanks");
    EXPECT_FALSE(InputOn(w));
    // The landing is bracketed: at 0.45 s the counter is unchanged, and at 0.55 s it has caught up
    // with the stored balance.
    FrameDriver::RunFor(0.45);
    EXPECT_EQ(Coins().second, visible) << "still flying";
    FrameDriver::RunFor(0.1);
    EXPECT_EQ(Coins(), std::make_pair(stored, stored));
    // The whole landing makes one sound, however many coins it brings.
    EXPECT_EQ(Playing(Clip::CoinsAdd), 1);
    FrameDriver::RunFor(0.5);
    // Input returns only after the landing, together with the switch from the refusing button to
    // Continue.
    EXPECT_TRUE(InputOn(w));
    EXPECT_TRUE(ButtonTakes(w, "ContinueGroup", "ContinueGroup/Continue"));
    EXPECT_FALSE(ButtonTakes(w, "SkipGroup", "SkipGroup/NoThanks"));
    EXPECT_EQ(AlphaAt(w, "Title"), 1.0f);
    // Only requests for rewarded ads are ruled out; other ad calls may be in the list.
    EXPECT_TRUE(h->Ads().calls.empty() ||
                std::none_of(h->Ads().calls.begin(), h->Ads().calls.end(),
                             [](const std::string& c) { return c.rfind("ShowRewarded", 0) == 0; }));
}

// An animated window starts its fanfare by itself within two frames. A fast one may open behind
// something that covers it, so it stays silent until its opener calls PlaySound.
TEST_F(LevelEnd, TheFanfareOfAFastOpenedWindowWaitsForPlaySound) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "animated");
        h.reset();
        Start(1);
        auto* w = Open(0, fast);
        FrameDriver::Steps(2);
        EXPECT_EQ(Playing(Clip::Fanfare), fast ? 0 : 1);
        if (fast) {
            // A full second of silence shows that the sound is being held back and is not just
            // starting late.
            FrameDriver::RunFor(1.0);
            EXPECT_EQ(Playing(Clip::Fanfare), 0);
            w->PlaySound();
            FrameDriver::Step();
            EXPECT_EQ(Playing(Clip::Fanfare), 1);
        }
        EXPECT_TRUE(w->IsSoundPlaying());
        // IsSoundPlaying turns false when the fanfare ends, although the bark is already playing
        // then, so it reports on the fanfare alone.
        ASSERT_TRUE(FrameDriver::RunUntil([&] { return !w->IsSoundPlaying(); }, 1200));
        EXPECT_EQ(Playing(Clip::WinScreenHappyBark), 1) << "the bark follows the fanfare";
    }
}

// Runs the route from a won level: the game screen, the overlay with an interstitial over it, and
// the end window opened underneath. The fanfare may start only when the player can see the window.
TEST_F(LevelEnd, AfterTheWinTheFanfareWaitsUntilTheWhiteOverlayHasGone) {
    Start(1);
    // Start doesn't create the white overlay, and the checks below read it through its Instance.
    engine::templates::TemplateRegistry::Instantiate(std::string(lm::WhiteScreen::kTemplateName));
    auto level = lm::LevelCheck::FromText(
        lmtest::ReadFile(lmtest::SourceDir() + "/assets/StreamingAssets/levels/s/l_1.dat"), "shipped");
    ASSERT_TRUE(level);
    auto* screen = h->Windows().GetWindow<UIGameScreen>();
    screen->Initialize(level, AppData::ClassicGamesEnded(), false, false, false, false);
    h->Windows().ShowWindow(screen);
    // The win is sent only once the screen has its game running and the show has settled.
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return screen->BoostersUsable(); }, 30));
    H::Settle();
    h->Ads().answerShowsAtOnce = false;  // the "win_screen" interstitial stays until the test closes it
    // Raises the game's completion event directly, so that no level has to be played out.
    screen->GetGame()->OnLevelCompleted.Invoke(0);
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return h->Windows().IsOpened<EndLevelWindow>(); }, 300));
    ASSERT_TRUE(h->Ads().pendingInter);
    // While the ad is open the overlay stays opaque and the window silent, however long the player
    // takes to close it.
    FrameDriver::RunFor(3.0);
    EXPECT_EQ(Playing(Clip::Fanfare), 0) << "the window opened fast behind the overlay";
    EXPECT_EQ(lm::WhiteScreen::Instance()->OverlayGroup()->alpha(), 1.0f);
    h->Ads().pendingInter(true);
    // Stopping at the first frame with a fanfare lets the next check prove the order: the overlay
    // is already at zero when the sound begins.
    ASSERT_TRUE(FrameDriver::RunUntil([] { return Playing(Clip::Fanfare) == 1; }, 300));
    EXPECT_EQ(lm::WhiteScreen::Instance()->OverlayGroup()->alpha(), 0.0f) << "the overlay has faded";
}

// The two presses come from different buttons with no settling between them, so the guard has to
// cover both buttons and not just disable the one that was pressed.
TEST_F(LevelEnd, TwoQuickContinuesStartOneLevel) {
    Start(1);  // level 1 is shipped
    auto* w = Open(0);
    ShowPlays();
    H::Press(w, "ContinueGroup/Continue");
    H::Press(w, "ContinueFullScreen");
    H::Settle();
    EXPECT_TRUE(h->Windows().IsOpened<UIGameScreen>());
    EXPECT_FALSE(h->Windows().IsOpened<EndLevelWindow>());
    const Strings events = h->Events();
    // The open game screen would look the same after one start or two; the number of game_start
    // events tells them apart.
    EXPECT_EQ(std::count(events.begin(), events.end(), "game_start"), 1) << "one level set up";
    // The refused second press must not be taken for a level that failed to start, which would
    // lead to the menu.
    EXPECT_FALSE(h->Windows().IsOpened<UI::MainMenuWindow>());
}

// Covers two failures with one outcome: the level's file is absent, or it is present but can't be
// read as a level. Two presses must still end in one menu and no game screen.
TEST_F(LevelEnd, ANextLevelNotOnTheDeviceOrNotLoadingGoesToTheMenu) {
    for (bool damagedCache : {false, true}) {
        SCOPED_TRACE(damagedCache ? "damaged cached file" : "not on the device");
        h.reset();
        lmtest::LogCapture lines;
        Start(kShippedLevels);
        // The data object belongs to the current harness, so it is resolved again after each
        // Start.
        auto& data = h->Scope().Resolve<AppData>();
        if (damagedCache) lmtest::WriteFile(data.CachedLevelPath(kShippedLevels), "not a level");
        // The existence check looks at the file and not at its content, so the damaged file passes
        // it and the failure shows only when the level is loaded.
        EXPECT_EQ(data.IsExistLevel(kShippedLevels), damagedCache);
        auto* w = Open(0);
        ShowPlays();
        H::Press(w, "ContinueGroup/Continue");
        H::Press(w, "ContinueGroup/Continue");
        H::Settle();
        EXPECT_FALSE(h->Windows().IsOpened<EndLevelWindow>());
        EXPECT_FALSE(h->Windows().IsOpened<UIGameScreen>());
        ASSERT_TRUE(h->Windows().IsOpened<UI::MainMenuWindow>());
        EXPECT_FLOAT_EQ(h->Windows().GetWindow<UI::MainMenuWindow>()->DelayPetPrompt(), 0.0f);
    }
}

// ---- the tutorial's end

class TutorEnd : public LevelEnd {
protected:
    // Runs the show for 1.5 s before returning, so that the caller can press Continue at once. The
    // flag picks both the route and the event that is reported.
    EndLevelWindowTutor* OpenTutor(bool fromSettings) {
        auto* w = h->Windows().GetWindow<EndLevelWindowTutor>();
        w->Initialize(fromSettings);
        h->Windows().ShowWindow(w);
        FrameDriver::RunFor(1.5);
        return w;
    }
};

// Each row differs from the others in what blocks the start, and together they fix the order in
// which the window checks its conditions.
TEST_F(TutorEnd, TheContinueRoutes) {
    // Stays keeps the tutorial's window open, Closes leaves neither it nor a game screen, and
    // Level replaces it with the game screen.
    enum class Ends { Stays, Closes, Level };
    struct Case {
        const char* name;
        bool fromSettings, consentNeeded, onDevice, online;
        Ends ends;
        bool oops, loaderShown;
        const char* event;
    };
    // The rows show which condition wins. From the settings the window just closes even though
    // consent is needed, and needed consent stops the start even with the level on the device and
    // the network up.
    const Case cases[] = {
        {"from the settings", true, true, true, true, Ends::Closes, false, false, "tutorial_end"},
        {"consent needed", false, true, true, true, Ends::Stays, true, false, "onboarding_tutorial_end"},
        {"on the device", false, false, true, true, Ends::Level, false, false, "onboarding_tutorial_end"},
        {"online, the download fails", false, false, false, true, Ends::Stays, false, true, "onboarding_tutorial_end"},
        {"offline", false, false, false, false, Ends::Stays, true, false, "onboarding_tutorial_end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.reset();
        // The wipe comes first because the consent state written below is kept in these
        // preferences and has to survive until Start.
        engine::PlayerPrefs::DeleteAll();
        // The level hosts refuse every request.
        const std::string refused = "http://127.0.0.1:1/";
        // Set before Start, so that the download in the online row fails quickly and without
        // reaching a real server.
        engine::Resources::SetOverrides({{"Configs/ScriptablePaths", {{"_serverDefaultUrls", {refused}}}}});
        if (c.consentNeeded) {
            engine::PlayerPrefs::SetInt(lm::GoogleConsentPlatform::PREF_CMP_STATUS_KEY,
                                        static_cast<int>(lm::GoogleConsentPlatform::ConsentStatus::Required));
            lm::GoogleConsentPlatform::SetIsNeedCmpShow(true);
        } else {
            lmtest::StoreOutsideConsentRegion();
        }
        connectivity->SetOnline(c.online);
        // With 0 completed the next level is a shipped one; with 60 it has to be downloaded.
        Start(c.onDevice ? 0 : kShippedLevels);
        auto* w = OpenTutor(c.fromSettings);
        H::Press(w, "ContinueGroup/Continue");
        H::Press(w, "ContinueGroup/Continue");  // a second quick press starts nothing more
        int loaderShown = 0;
        // The loader opens and closes again within these frames, so it is looked for in each one;
        // a check at the end alone would miss it.
        for (int frame = 0; frame < 300; ++frame) {
            if (h->Windows().IsOpened<lm::LevelLoaderWindow>()) ++loaderShown;
            FrameDriver::Step();
        }
        EXPECT_EQ(h->Windows().IsOpened<EndLevelWindowTutor>(), c.ends == Ends::Stays);
        EXPECT_EQ(h->Windows().IsOpened<UIGameScreen>(), c.ends == Ends::Level);
        EXPECT_EQ(OpenOops() != nullptr, c.oops);
        EXPECT_FALSE(h->Windows().IsOpened<lm::LevelLoaderWindow>());
        EXPECT_EQ(loaderShown > 0, c.loaderShown);
        const Strings events = h->Events();
        EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end());
        // Only the failed download gets here, as the other rows that stay open show the oops
        // window. The guard that ignored the second press must be released, or Continue would stay
        // dead.
        if (c.ends == Ends::Stays && !c.oops) {
            EXPECT_FALSE(w->IsStartingLevel()) << "ready for another press";
        }
    }
}

}  // namespace
