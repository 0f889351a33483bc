// The main menu over the game's root scope: its play button's texts, the
// pet prompt, the start of the next level (shipped, not on the device and
// offline, hosts down, a double tap), the pet waking on the first show with
// its delayed sound, the white overlay through the "level_start"
// interstitial, and what a destroyed menu still hears.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/DM.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Random.h"
#include "engine/core/Object.h"
#include "engine/di/Scope.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/media/AnimationState.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "game/AppData.h"
#include "game/RemoteKey.h"
#include "game/level/LevelCheck.h"
#include "game/play/Game.h"
#include "game/pet/PetView.h"
#include "game/screen/UIGameScreen.h"
#include "monetisation/store/StoreManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "support/GameWindowsHarness.h"
#include "support/RecordingStore.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"
#include "ui/audio/AudioPack.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/Rule.h"
#include "ui/menu/MainMenuWindow.h"
#include "ui/menu/MenuPetPrompt.h"
#include "ui/popups/LevelLoaderWindow.h"
#include "ui/popups/LoadingWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/ShopWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::AppData;
using lmtest::FrameDriver;
using UI::MainMenuWindow;
using H = lmtest::GameWindowsHarness;

// Parts are found by the names of the objects along this path, so renaming or moving one on the
// way breaks the tests that use it.
constexpr const char* kHome = "TabBar/Pages/Home/";

// A missing part fails the test with its path and gives an empty text, so the test goes on without
// touching a null object. A part that is found must carry a Text component.
std::string TextOf(MainMenuWindow* menu, const std::string& part) {
    engine::Object* o = menu->GetObject().Find(kHome + part);
    EXPECT_NE(o, nullptr) << part;
    return o ? o->GetComponent<engine::Text>()->text() : std::string();
}

// A part that is not there reads the same as one that is hidden.
bool Shown(MainMenuWindow* menu, const std::string& part) {
    engine::Object* o = menu->GetObject().Find(kHome + part);
    return o && o->ActiveInHierarchy();
}

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake network and the host list are set before the harness is built, so whatever it
        // starts up already finds them.
        engine::native::SetConnectivity(net);
        // One level host, on a loopback port where nothing listens.
        engine::Resources::SetOverrides(
            {{"Configs/ScriptablePaths", {{"_serverDefaultUrls", engine::Json::array({"http://127.0.0.1:9/"})}}}});
        // The harness sits in an optional so that it is built here, after the settings above, and
        // not together with the fixture.
        h.emplace();
        FrameDriver::Steps(5);
        lm::DM::Initialize();
    }
    // The count is of finished levels, so 3 puts the menu before the fourth. It is set before the
    // window opens, for the first view to show it.
    MainMenuWindow* Open(int completedLevels = 0) {
        AppData::SetClassicGamesEnded(completedLevels);
        // The argument of Initialize is the pet prompt's delay in seconds. Zero lets the prompt
        // start without a wait.
        menu = h->Windows().OpenWindow<MainMenuWindow>([](MainMenuWindow* m) { m->Initialize(0.0f); });
        H::Settle();
        return menu;
    }
    AppData& Data() const { return h->Scope().Resolve<AppData>(); }
    // This tells only whether a game screen is open, not how many are. The double tap test counts
    // the windows itself for that reason.
    int Screens() const { return h->Windows().IsOpened<Client::UIGameScreen>() ? 1 : 0; }

    // Declared before the harness, the fake network is destroyed after it and outlives everything
    // the harness holds.
    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::optional<H> h;
    // The pointer is not owned here. Tests still read it after the window has closed, which works
    // because a closed menu is kept and shown again later.
    MainMenuWindow* menu = nullptr;
};

TEST_F(MainMenu, TheCaptionOffersToContinueOnlyWithASavedLevel) {
    Open();
    const std::string fresh = lm::LocalizationManager::TranslateKey(MainMenuWindow::_keyStart1);
    const std::string resume = lm::LocalizationManager::TranslateKey(MainMenuWindow::_keyStart2);
    // If both captions had the same text, the two checks below would pass without telling the
    // states apart.
    ASSERT_NE(fresh, resume);
    EXPECT_EQ(TextOf(menu, "Play/Caption"), fresh);
    const std::string progress = Data().ProgressSaveFilePath();
    // The content is no real level: the caption goes by the file being there, not by what is in
    // it.
    lmtest::WriteFile(progress, "saved");
    menu->UpdateView();
    EXPECT_EQ(TextOf(menu, "Play/Caption"), resume);
}

TEST_F(MainMenu, TheCaptionStandsAboveTheLevelLineOnThePlayButton) {
    Open();
    engine::Object* play = menu->GetObject().Find(std::string(kHome) + "Play");
    ASSERT_NE(play, nullptr);
    auto* caption = play->Find("Caption")->GetComponent<engine::RectTransform>();
    auto* line = play->Find("Description")->GetComponent<engine::RectTransform>();
    EXPECT_GT(caption->anchoredPosition().y, 0.0f);
    EXPECT_LT(line->anchoredPosition().y, 0.0f);
    // With the positions taken as the centres of the lines, they stay apart if the distance is at
    // least half the sum of their heights. Heights of 60 and 40, for example, need 50.
    EXPECT_GE(caption->anchoredPosition().y - line->anchoredPosition().y,
              (caption->rect().height + line->rect().height) / 2)
        << "the two lines do not overlap";
}

// The banner's room: the tab bar and the play button rise by its height
// together, so the bar never covers the button, and drop back when it goes.
TEST_F(MainMenu, ThePlayButtonRisesWithTheTabBarWhileTheBannerShows) {
    // The height is set before the menu opens, so the positions measured first are the raised
    // ones.
    h->Ads().bannerHeight = 300;
    Open();
    auto y = [&](const std::string& path) {
        return menu->GetObject().Find(path)->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    };
    const float playAt = y(std::string(kHome) + "Play");
    const float barAt = y("TabBar/Bar");
    // The new height is in place before the event fires, so a listener that reads it on the event
    // gets the new value. Both parts must then sit 300 lower.
    h->Ads().bannerHeight = 0;
    h->Ads().bannerEnableChange.Invoke(false);
    EXPECT_FLOAT_EQ(playAt - y(std::string(kHome) + "Play"), 300.0f);
    EXPECT_FLOAT_EQ(barAt - y("TabBar/Bar"), 300.0f);
    h->Ads().bannerHeight = 300;
    h->Ads().bannerEnableChange.Invoke(true);
    // The second rise must end exactly where the first stood. A shift added to the current
    // position, instead of worked out from the resting one, could drift here.
    EXPECT_FLOAT_EQ(y(std::string(kHome) + "Play"), playAt);
    EXPECT_FLOAT_EQ(y("TabBar/Bar"), barAt);
}

TEST_F(MainMenu, TheLevelLineNamesTheNextLevel) {
    // The expected words go through the same upper-case mapping that rules use, so the test holds
    // whatever the translation says.
    const std::string line =
        lm::Rule::ToUpper(lm::LocalizationManager::TranslateKey(MainMenuWindow::_keyStartDescr));
    // The line shows the finished count plus one: 0, 4 and 58 give levels 1, 5 and 59. Only the
    // first round opens the menu, the others change the count and refresh the open one.
    for (const int done : {0, 4, 58}) {
        SCOPED_TRACE(done);
        AppData::SetClassicGamesEnded(done);
        if (!menu) Open(done);
        menu->UpdateView();
        EXPECT_EQ(TextOf(menu, "Play/Description"), line + " " + std::to_string(done + 1));
    }
}

TEST_F(MainMenu, ThePetPromptShowsOnlyToPlayersWithoutAds) {
    Open();
    EXPECT_FALSE(lm::StoreManager::IsNoAds());
    // The prompt and the remove-ads button are opposites: without the purchase the button shows
    // and the prompt does not.
    EXPECT_FALSE(Shown(menu, "Pet/Prompt"));
    EXPECT_TRUE(Shown(menu, "NoAds"));
}

struct BuyCase {
    const char* name;
    bool bought;
};

class MainMenuBuy : public MainMenu, public ::testing::WithParamInterface<BuyCase> {};

// The press reaches the store, which keeps the request and its callback, so the test can look at
// the loading window before it answers. A purchase then swaps the button for the prompt, and a
// failure leaves both as they were.
TEST_P(MainMenuBuy, BuyingNoAdsHidesItsButtonAndFadesThePromptInAtOnce) {
    auto store = std::make_shared<lmtest::RecordingStore>();
    lm::StoreManager::Initialize(store);
    // As after the boot: the prompt would wait 7 s.
    menu = h->Windows().OpenWindow<MainMenuWindow>([](MainMenuWindow* m) { m->Initialize(7.0f); });
    H::Settle();
    H::Press(menu, (std::string(kHome) + "NoAds").c_str());
    H::Settle();
    // The checks below index the first purchase, so the test must stop here if there is none.
    ASSERT_EQ(store->purchases.size(), 1u);
    EXPECT_EQ(store->purchases[0].product, MainMenuWindow::kRemoveAdsProduct);
    EXPECT_EQ(store->purchases[0].placement, "main_menu");
    EXPECT_TRUE(h->Windows().IsOpened<lm::LoadingWindow>());

    // The store's state changes before the callback runs, so code that asks for it from within the
    // callback finds the outcome.
    store->noAds = GetParam().bought;
    store->purchases[0].onBought(GetParam().bought);
    EXPECT_FALSE(h->Windows().IsOpened<lm::LoadingWindow>());
    EXPECT_EQ(Shown(menu, "NoAds"), !GetParam().bought);
    EXPECT_EQ(Shown(menu, "Pet/Prompt"), GetParam().bought);
    if (!GetParam().bought) return;
    // The prompt's fade (0.4 s) starts at once.
    auto* prompt = menu->GetObject().Find(std::string(kHome) + "Pet/Prompt")->GetComponent<engine::CanvasGroup>();
    // Fully transparent but already active means the fade has only just begun. The 7 s given at
    // opening no longer count, and the 0.45 s below cover the 0.4 s fade with a little to spare.
    EXPECT_FLOAT_EQ(prompt->alpha(), 0.0f);
    FrameDriver::RunFor(0.45);
    EXPECT_FLOAT_EQ(prompt->alpha(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Store, MainMenuBuy, ::testing::Values(BuyCase{"bought", true}, BuyCase{"failed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenu, TheSettingsButtonOpensTheSettingsOverTheMenu) {
    Open();
    H::Press(menu, (std::string(kHome) + "Settings").c_str());
    H::Settle();
    EXPECT_TRUE(h->Windows().IsOpened<lm::SettingsWindow>());
    // The settings lie over the menu, unlike the game screen, which closes it.
    EXPECT_TRUE(h->Windows().IsOpened<MainMenuWindow>());
}

TEST_F(MainMenu, AShippedLevelOpensTheGameScreenAndClosesTheMenu) {
    Open(3);
    H::Press(menu, (std::string(kHome) + "Play").c_str());
    H::Settle();
    EXPECT_EQ(Screens(), 1);
    EXPECT_FALSE(h->Windows().IsOpened<MainMenuWindow>());
    // The menu is closed by now but its object is still there to be asked. The mark must be
    // cleared, or the menu would still count as starting when it is next shown.
    EXPECT_FALSE(menu->IsStarting());
}

TEST_F(MainMenu, ACachedLevelOpensFromTheDeviceWithoutTheHosts) {
    // A shipped level is used as the source because the cached file has to hold a level that can
    // really be loaded.
    auto level = lm::LevelCheck::FromText(lmtest::ReadFile(lmtest::SourceDir() +
                                                           "/assets/StreamingAssets/levels/s/l_0.dat"),
                                          "shipped");
    ASSERT_TRUE(level);
    // The changed key marks this copy, so the check at the end can tell the cached file from
    // another level.
    level->Key = 777;
    // The cache path goes by the finished count, the same 200 the menu is opened with, although
    // the button would call it level 201.
    lmtest::WriteFile(Data().CachedLevelPath(200), level->ToJsonText());
    Open(200);
    H::Press(menu, (std::string(kHome) + "Play").c_str());
    H::Settle();
    Client::UIGameScreen* screen = nullptr;
    // The test needs the screen itself for its game, so it searches the open windows by type.
    for (lm::BaseWindow* w : h->Windows().Windows())
        if (auto* s = dynamic_cast<Client::UIGameScreen*>(w)) screen = s;
    ASSERT_NE(screen, nullptr) << "the hosts are unreachable: only the cached file can open the level";
    EXPECT_EQ(screen->GetGame()->LevelId(), "777");
    EXPECT_FALSE(h->Windows().IsOpened<MainMenuWindow>());
}

TEST_F(MainMenu, ADoubleTapStartsOneLevel) {
    Open(3);
    const std::string play = std::string(kHome) + "Play";
    H::Press(menu, play.c_str());
    EXPECT_TRUE(menu->IsStarting());
    // No frame runs between the two presses, so the second one lands while the first start is
    // still under way and must be ignored.
    H::Press(menu, play.c_str());
    H::Settle();
    int screens = 0;
    for (lm::BaseWindow* w : h->Windows().Windows())
        if (dynamic_cast<Client::UIGameScreen*>(w)) ++screens;
    EXPECT_EQ(screens, 1);
}

TEST_F(MainMenu, OfflineWithoutTheLevelOpensTheOopsWindowWhoseRetryStartsAgain) {
    // The network is off before the press, so the start goes to the oops window without waiting
    // for a host to fail.
    net->SetOnline(false);
    Open(200);
    H::Press(menu, (std::string(kHome) + "Play").c_str());
    H::Settle();
    ASSERT_TRUE(h->Windows().IsOpened<lm::OopsWindow>());
    // The loader must be gone as well, or it would stay open behind the oops window.
    EXPECT_FALSE(h->Windows().IsOpened<lm::LevelLoaderWindow>());
    EXPECT_FALSE(menu->IsStarting()) << "the oops window ends the start";
    AppData::SetClassicGamesEnded(2);  // the level is on the device now
    auto* oops = dynamic_cast<lm::OopsWindow*>(h->Windows().TopWindow());
    ASSERT_NE(oops, nullptr);
    // The network is still off. The retry succeeds because it reads the finished count anew: with
    // 2 done the next level is a shipped one.
    H::Press(oops, "Panel/TryAgain");
    H::Settle();
    EXPECT_EQ(Screens(), 1);
}

// The device counts as online here, so the menu does try the host, where nothing listens. The
// failure must undo the start: loader closed, menu open and no game screen.
TEST_F(MainMenu, UnreachableHostsBringTheMenuBack) {
    Open(200);
    H::Press(menu, (std::string(kHome) + "Play").c_str());
    // The limit is 1800 frames, but the wait ends as soon as the start is over.
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return !menu->IsStarting(); }, 60 * 30));
    H::Settle();
    EXPECT_TRUE(h->Windows().IsOpened<MainMenuWindow>());
    EXPECT_FALSE(h->Windows().IsOpened<lm::LevelLoaderWindow>());
    EXPECT_EQ(Screens(), 0);
    EXPECT_FLOAT_EQ(menu->DelayPetPrompt(), 0.0f);
}

TEST_F(MainMenu, ADestroyedMenuHearsNoMoreEvents) {
    Open();
    // Other objects may listen to the same events, so the counts are taken with the menu alive and
    // compared as differences. Each must fall by exactly one, the menu's own subscription.
    const std::size_t fetches = lm::RemoteConfigManager<lm::RemoteKey>::OnFetchComplete.Count();
    const std::size_t languages = lm::LocalizationManager::OnChangeLanguageEvent.Count();
    const std::size_t noAds = lm::StoreManager::OnNoAdsChanged.Count();
    const std::size_t closed = lm::ShopWindow::OnClosedWindow.Count();
    const std::size_t opening = lm::ShopWindow::OnStartOpenWindow.Count();
    engine::Object::Destroy(&menu->GetObject());
    // A frame runs after the destroy call and before the counts are read, so the object's removal
    // can finish.
    FrameDriver::Step();
    EXPECT_EQ(lm::RemoteConfigManager<lm::RemoteKey>::OnFetchComplete.Count(), fetches - 1);
    EXPECT_EQ(lm::LocalizationManager::OnChangeLanguageEvent.Count(), languages - 1);
    EXPECT_EQ(lm::StoreManager::OnNoAdsChanged.Count(), noAds - 1);
    EXPECT_EQ(lm::ShopWindow::OnClosedWindow.Count(), closed - 1);
    EXPECT_EQ(lm::ShopWindow::OnStartOpenWindow.Count(), opening - 1);
    // Would reach the destroyed menu if it still listened (the sanitizers watch).
    lm::RemoteConfigManager<lm::RemoteKey>::OnFetchComplete.Invoke(true);
    lm::LocalizationManager::OnChangeLanguageEvent.Invoke();
    lm::StoreManager::OnNoAdsChanged.Invoke(true);
    lm::ShopWindow::OnClosedWindow.Invoke();
}

// ---- the pet waking on the first show, its delayed sound

using Clip = lm::AudioKeys::SoundClip;
using Client::PetAnimations;
constexpr float kStep = 0.05f;  // coarse frames for the waits of several seconds

// A seed whose first coin flip gives that side.
std::uint64_t SeedFlipping(int side) {
    // The side must be 0 or 1, as the search has no other end. Trying a seed uses up its first
    // draw, so the caller has to seed again with the result to get that flip.
    for (std::uint64_t seed = 1;; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::Range(0, 2) == side) return seed;
    }
}

// The clip plays on one of the pool's sources.
bool Playing(Clip clip) {
    lm::AudioManagerHelper* helper = lm::AudioManagerHelper::Instance();
    if (!helper || !helper->Pack()) return false;
    // The enum's value is the clip's index in the pack, so the order of the two must match.
    const auto& wanted = helper->Pack()->OtherSounds().at(static_cast<std::size_t>(clip));
    // Both conditions are needed: a source that holds the clip but is not playing it does not
    // count.
    for (std::size_t i = 0; i < helper->PoolSize(); ++i)
        if (helper->PoolSource(i)->Clip() == wanted && helper->PoolSource(i)->IsPlaying()) return true;
    return false;
}

// With nothing on the track the name is empty, so a comparison fails cleanly instead of reading a
// null entry.
std::string Track0(MainMenuWindow* menu) {
    auto entry = menu->GetPetView()->Animator()->GetCurrent(0);
    return entry ? entry->AnimationName() : std::string();
}

class MenuPet : public MainMenu {
protected:
    void SetUp() override {
        MainMenu::SetUp();
        // The registry can still hold the template from an earlier test in the same process, so it
        // is registered only if missing.
        if (!engine::templates::TemplateRegistry::IsRegistered(lm::AudioManagerHelper::kTemplateName))
            lm::AudioManagerHelper::RegisterTemplate();
        engine::templates::TemplateRegistry::Instantiate(lm::AudioManagerHelper::kTemplateName);
        lm::AudioManager<Clip>::Initialize([] { return true; }, [] { return true; });
    }
    // Opens the menu with the pet sad or not, its coin flip seeded to `flip`.
    void Show(bool sad, int flip) {
        // A sad pet needs its tutorial shown and enough finished levels. The number is read from
        // the config, so the test follows it if it changes.
        const int done = sad ? lm::RemoteConfigManager<lm::RemoteKey>::GetInt(lm::RemoteKey::pet_active_after_level) : 0;
        AppData::SetPetTutorialShowed(sad);
        AppData::SetClassicGamesEnded(done);
        // Seeding comes right before the opening, so that the menu's coin flip is the first draw.
        // There is no settling afterwards either, because the tests measure time from the show.
        engine::Random::Seed(SeedFlipping(flip));
        menu = h->Windows().OpenWindow<MainMenuWindow>([](MainMenuWindow* m) { m->Initialize(0.0f); });
    }
};

struct WakeCase {
    const char* name;
    bool sad;
    int flip;
    const char* afterWaking;  // what track 0 plays once "unsleep" is over
    bool toy;
    Clip sound;
    const char* later;        // track 0 on the next show (same flip)
};

class MenuPetWakes : public MenuPet, public ::testing::WithParamInterface<WakeCase> {};

// The first show runs "unsleep", then the animation of the pet's mood, and plays the sound only
// when its own delay is over. A second show of the same window goes straight to the mood and stays
// silent.
TEST_P(MenuPetWakes, TheFirstShowWakesThePetAndItsSoundComesAfterItsDelay) {
    const WakeCase& c = GetParam();
    Show(c.sad, c.flip);
    ASSERT_NE(menu, nullptr);
    FrameDriver::Step();
    EXPECT_EQ(menu->ToyObject()->ActiveSelf(), c.toy);
    EXPECT_EQ(Track0(menu), "unsleep");
    // After 28 coarse frames the waking is over but the sound is still to come, which the pending
    // check below relies on.
    FrameDriver::RunFor(1.4, kStep);
    EXPECT_EQ(Track0(menu), c.afterWaking);

    ASSERT_TRUE(menu->GetPetView()->IsSoundPending());
    double at = 1.4 + kStep;
    const bool played = FrameDriver::RunUntil(
        [&] {
            // Each check adds one frame, so on the nth check the value compared below is 1.4 + n *
            // 0.05 s. The tolerance of two frames is 0.1 s.
            at += kStep;
            return Playing(c.sound);
        },
        200, kStep);
    ASSERT_TRUE(played);
    EXPECT_NEAR(at - kStep, MainMenuWindow::kPetSoundDelay, 2 * kStep);

    // The next show of the same window: no waking, no sound.
    h->Windows().Close(menu);
    H::Settle();
    // The same flip is seeded again, since a happy pet's animation depends on it and the expected
    // one is given for that flip.
    engine::Random::Seed(SeedFlipping(c.flip));
    // The manager must hand back the same object. That is how the menu can know that it has been
    // shown before.
    ASSERT_EQ(h->Windows().OpenWindow<MainMenuWindow>([](MainMenuWindow* m) { m->Initialize(0.0f); }), menu);
    FrameDriver::Step();
    EXPECT_EQ(Track0(menu), c.later);
    EXPECT_EQ(menu->ToyObject()->ActiveSelf(), c.toy);
    EXPECT_FALSE(menu->GetPetView()->IsSoundPending());
}

// For the happy pet the flip decides: 0 gives "happy" with the toy, 1 gives "happy_ball" without
// it. The sad pet is the only one whose track differs between the shows, "to_sad" after the waking
// and "sad" later.
INSTANTIATE_TEST_SUITE_P(
    Pet, MenuPetWakes,
    ::testing::Values(WakeCase{"sad", true, 1, "to_sad", true, Clip::Sad, "sad"},
                      WakeCase{"happy", false, 0, "happy", true, Clip::WinScreenHappyBark, "happy"},
                      WakeCase{"happy_ball", false, 1, "happy_ball", false, Clip::WinScreenHappyBark, "happy_ball"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CancelCase {
    const char* name;
    const char* button;  // pressed on the Home page 1 s after the show
};

class MenuPetSoundCancelled : public MenuPet, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(MenuPetSoundCancelled, LeavingTheMenuBeforeTheSoundSilencesIt) {
    Show(false, 0);
    FrameDriver::RunFor(1.0, kStep);
    // If the sound had already played or was never planned, the silence checked below would prove
    // nothing.
    ASSERT_TRUE(menu->GetPetView()->IsSoundPending());
    H::Press(menu, (std::string(kHome) + GetParam().button).c_str());
    FrameDriver::Step();
    EXPECT_FALSE(menu->GetPetView()->IsSoundPending());
    bool barked = false;
    FrameDriver::RunUntil(
        [&] {
            // A bark is remembered once heard, and the run stops at it.
            barked = barked || Playing(Clip::WinScreenHappyBark);
            // The run is expected to reach its limit of 8 s, so its result is not used and only
            // the remembered bark is checked.
            return barked;
        },
        static_cast<int>(8.0f / kStep), kStep);
    EXPECT_FALSE(barked);
}

// The buttons lead to different places, yet each of them must cancel the waiting sound.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuPetSoundCancelled,
                         ::testing::Values(CancelCase{"settings", "Settings"}, CancelCase{"play", "Play"},
                                           CancelCase{"remove_ads", "NoAds"}, CancelCase{"shop", "GiftButton"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the white overlay through the "level_start" interstitial

struct OverlayCase {
    const char* name;
    bool interstitial;  // one shows and closes 2 s later; else none shows
};

class MenuOverlay : public MainMenu, public ::testing::WithParamInterface<OverlayCase> {};

// The overlay must be opaque from before the interstitial until after its end, so the change from
// menu to game is never seen. Its timing counts from the ad's answer, not from the press.
TEST_P(MenuOverlay, TheOverlayCoversTheInterstitialAndGoesJustAfterIt) {
    engine::templates::TemplateRegistry::Instantiate(std::string(lm::WhiteScreen::kTemplateName));
    lm::WhiteScreen* white = lm::WhiteScreen::Instance();
    ASSERT_NE(white, nullptr);
    // Full alpha alone is not enough: with its canvas off the overlay draws nothing.
    auto opaque = [white] {
        return white->OverlayCanvas()->enabled() && white->OverlayGroup()->alpha() >= 1.0f;
    };
    lmtest::FakeAdsController& ads = h->Ads();
    // With an interstitial the answer is held back until the test gives it, which stands for the
    // ad being on screen. Without one the request is refused at once.
    ads.answerShowsAtOnce = !GetParam().interstitial;
    ads.interstitialResult = false;  // the answer when no interstitial shows
    Open(3);
    H::Press(menu, (std::string(kHome) + "Play").c_str());
    auto asked = [&] {
        for (const std::string& call : ads.calls)
            if (call == "ShowInterstitial level_start") return true;
        return false;
    };
    ASSERT_TRUE(FrameDriver::RunUntil(asked, 120));
    // When the ad is asked for, the windows have already changed places under the overlay.
    EXPECT_TRUE(h->Windows().IsOpened<Client::UIGameScreen>());
    EXPECT_FALSE(h->Windows().IsOpened<MainMenuWindow>());
    if (GetParam().interstitial) {
        FrameDriver::RunFor(2.0, kStep);
        EXPECT_TRUE(opaque()) << "the overlay went while the interstitial showed";
        // Calling an empty function would throw, so the test stops here if no answer is waiting.
        ASSERT_TRUE(ads.pendingInter);
        // The callback is moved out before it is called, so a new show requested from inside it
        // can be stored without destroying the function that is running.
        std::function<void(bool)> closed = std::move(ads.pendingInter);
        closed(true);
    }
    // From the interstitial's close (or its refusal): opaque for 0.1 s, then a 0.3 s fade.
    double clearAt = 0;
    double fadeAt = 0;
    double t = 0;
    FrameDriver::RunUntil(
        [&] {
            // Zero means not seen yet, so only the first frame that is no longer opaque sets the
            // time.
            if (fadeAt == 0 && !opaque()) fadeAt = t;
            // The end is taken from the canvas being switched off, not from the alpha, which is
            // checked on its own at the end.
            if (!white->OverlayCanvas()->enabled()) clearAt = t;
            t += FrameDriver::kFrame;
            return clearAt > 0;
        },
        60);
    EXPECT_NEAR(fadeAt, MainMenuWindow::kWhiteHideDelay, 2 * FrameDriver::kFrame);
    // The hold of 0.1 s and the fade of 0.3 s put the end at about 0.4 s. Each stage can end up to
    // a frame late, so this check allows one frame more than the one before.
    EXPECT_NEAR(clearAt, MainMenuWindow::kWhiteHideDelay + lm::WhiteScreen::kFadeTime, 3 * FrameDriver::kFrame);
    EXPECT_FLOAT_EQ(white->OverlayGroup()->alpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(LevelStart, MenuOverlay,
                         ::testing::Values(OverlayCase{"interstitial", true}, OverlayCase{"none", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
