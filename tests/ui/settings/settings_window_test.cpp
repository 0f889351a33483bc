// The settings window in the game's window scope: each switch flips its
// look, its stored value and its effect at once, both ways; the restore row
// is hidden; the bottom layout follows the no-ads state and the purchase;
// the support mail's exact link, first behind the privacy window; the exit
// with and without the interstitial step; more games online and offline;
// help through the tutorial opener; about and back.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/audio/AudioSource.h"
#include "engine/native/DeviceInfo.h"
#include "engine/native/fake/FakeApplication.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/native/fake/FakeDeviceInfo.h"
#include "engine/native/fake/FakeVibrator.h"
#include "engine/native/Vibrator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/economy/EconomyTestSupport.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/SessionManager.h"
#include "runtime/VibrationManager.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "support/RecordingStore.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"
#include "ui/moregames/MoreGamesWebView.h"
#include "engine/media/fake/FakeWebView.h"
#include "ui/moregames/MoreGamesWebViewWindow.h"
#include "ui/popups/LoadingWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/settings/AboutWindow.h"
#include "ui/settings/PrivacyPoliceWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/WindowsManager.h"

namespace {

using lm::SettingsWindow;
using H = lmtest::GameWindowsHarness;
using Audio = lm::AudioManager<lm::AudioKeys::SoundClip>;
using Strings = std::vector<std::string>;

using lmtest::RecordingStore;

class Settings : public ::testing::Test {
protected:
    // The remote values are handed to the harness as it is built, so a fixture that needs others
    // passes them through this constructor; setting them in SetUp would be too late. By default
    // the interstitial step on exit is off.
    explicit Settings(lmtest::FakeRemoteConfigService::Values remote = {{"settings_inter", "0"}}) : h(std::move(remote)) {}

    void SetUp() override {
        lmtest::UseEnglishTable();
        engine::native::SetConnectivity(net);
        engine::native::SetApplication(app);
        engine::native::SetVibrator(vibrator);
        // The two vibration calls differ by one letter and are separate functions. Both follow the
        // installation of the fake vibrator, whose recorded calls the switch test counts.
        lm::VibrationManager::Initialise();
        lm::VibrationManager::Initialize([] { return true; });
        lm::StoreManager::Initialize(store);
        // The template has to be registered before it can be instantiated by name on the next
        // line.
        lm::AudioManagerHelper::RegisterTemplate();
        engine::templates::TemplateRegistry::Instantiate(lm::AudioManagerHelper::kTemplateName);
        Audio::Initialize([] { return true; }, [] { return true; });
        engine::templates::TemplateRegistry::Instantiate(std::string(lm::WhiteScreen::kTemplateName));
        lm::MoreGamesWebView::SetWebViewFactory([this] {
            auto view = std::make_unique<engine::media::FakeWebView>();
            // The caller of the factory owns the view; the list keeps a bare pointer to it. An
            // entry may be dereferenced just while its page is open, though the size of the list
            // stays good as a count of views made.
            views.push_back(view.get());
            return view;
        });
    }
    void TearDown() override {
        // The factory captures this fixture, and the openers capture locals of a test body that
        // has already ended by now. They are cleared first so that nothing can call into them
        // afterwards.
        lm::MoreGamesWebView::SetWebViewFactory(nullptr);
        SettingsWindow::SetTutorialOpener(nullptr);
        SettingsWindow::SetMenuOpener(nullptr);
        lm::StoreManager::Initialize(nullptr);
        engine::native::SetVibrator(nullptr);
        engine::native::SetApplication(nullptr);
        engine::native::SetConnectivity(nullptr);
    }

    SettingsWindow* Open(std::function<void()> onClose = {}) {
        auto* w = h.Windows().OpenWindow<SettingsWindow>();
        // The close action is given right after the opening and before any frame runs, so the
        // window has it by the time it is shown.
        w->Initialize(std::move(onClose), false);
        H::Settle();
        return w;
    }
    // The window on top, when it is a T.
    template <typename T>
    T* Top() const {
        return dynamic_cast<T*>(h.Windows().TopWindow());
    }
    template <typename T>
    bool IsOpen() const {
        return h.Windows().IsOpened<T>();
    }
    static bool Active(SettingsWindow* w, const char* path) { return w->GetObject().Find(path)->ActiveSelf(); }
    static std::string Sprite(SettingsWindow* w, const char* path) {
        return w->GetObject().Find(path)->GetComponent<engine::Image>()->sprite();
    }

    H h;
    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::shared_ptr<engine::native::FakeApplication> app = std::make_shared<engine::native::FakeApplication>();
    std::shared_ptr<engine::native::FakeVibrator> vibrator = std::make_shared<engine::native::FakeVibrator>();
    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
    std::vector<engine::media::FakeWebView*> views;
};

// A missing key reads as -1 and so counts as false, the same as a stored 0. A test that must tell
// the two apart has to ask HasKey too.
bool StoredFlag(const char* key) { return engine::PlayerPrefs::GetInt(key, -1) == 1; }

TEST_F(Settings, EachSwitchFlipsItsLookItsStoredValueAndItsEffectAtOnceBothWays) {
    struct Case {
        const char* button;
        const char* key;
        std::function<std::string(SettingsWindow*)> look;  // on, then off
        std::string lookOn, lookOff;
        std::function<bool()> effect;  // true while on
    };
    auto icon = [](const char* path) {
        // The path is captured as a pointer, which holds here because the callers pass string
        // literals.
        return [path](SettingsWindow* w) { return Sprite(w, path); };
    };
    auto vibrates = [this] {
        // Asking has a side effect, as it really tries to vibrate. The growth of the call list is
        // compared and not its size, because earlier tries and presses may have left entries.
        const std::size_t before = vibrator->calls.size();
        lm::VibrationManager::VibrateIfSupportAndEnabled(lm::VibrationType::VIBRATE);
        return vibrator->calls.size() > before;
    };
    // Each effect reads true while the switch is on, so the sound row turns the mute flag of the
    // first pool source around.
    const Case cases[] = {
        {"Panel/SoundsRow/Sounds", "sounds_enabled", icon("Panel/SoundsRow/Sounds/Icon"), "Icons/SoundOn",
         "Icons/SoundOff", [] { return !lm::AudioManagerHelper::Instance()->PoolSource(0)->Mute(); }},
        {"Panel/MusicRow/Music", "music_enabled", icon("Panel/MusicRow/Music/Icon"), "Icons/MusicOn",
         "Icons/MusicOff", [] { return Audio::MusicEnabled(); }},
        {"Panel/VibrationRow/Vibration", "vibration_enabled",
         [](SettingsWindow* w) {
             // The vibration switch keeps its icon and changes the alpha alone, so its look is
             // turned into a word on either side of 0.9 to fit the table.
             const float a = w->GetObject().Find("Panel/VibrationRow/Vibration/Icon")->GetComponent<engine::Image>()->color().a;
             return std::string(a > 0.9f ? "opaque" : "faded");
         },
         "opaque", "faded", vibrates},
    };
    // One window serves all the rows; every row ends switched on again, so none affects the next.
    SettingsWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(c.look(w), c.lookOn);
        EXPECT_TRUE(c.effect());
        H::Press(w, c.button);
        // There is no settling between a press and its checks: the look, the stored value and the
        // effect must all have changed within the press.
        EXPECT_EQ(c.look(w), c.lookOff);
        // Proves that an off state was written, since the flag check below would also pass with no
        // value stored.
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(c.key));
        EXPECT_FALSE(StoredFlag(c.key));
        EXPECT_FALSE(c.effect());
        H::Press(w, c.button);
        EXPECT_EQ(c.look(w), c.lookOn);
        EXPECT_TRUE(StoredFlag(c.key));
        EXPECT_TRUE(c.effect());
    }
}

TEST_F(Settings, TheSwitchesOpenWithTheStoredStates) {
    // Sounds and vibration are turned off before the window exists and music is left alone, so the
    // window must read each state on its own instead of one for all.
    Audio::SetSoundsEnabled(false);
    lm::VibrationManager::SetEnabledSettings(false);
    SettingsWindow* w = Open();
    EXPECT_EQ(Sprite(w, "Panel/SoundsRow/Sounds/Icon"), "Icons/SoundOff");
    EXPECT_EQ(Sprite(w, "Panel/MusicRow/Music/Icon"), "Icons/MusicOn");
    EXPECT_LT(w->GetObject().Find("Panel/VibrationRow/Vibration/Icon")->GetComponent<engine::Image>()->color().a, 0.9f);
    // The vibration row is there, so the music row shows its line.
    EXPECT_TRUE(Active(w, "Panel/VibrationRow"));
    EXPECT_TRUE(Active(w, "Panel/MusicRow/Line"));
}

TEST_F(Settings, TheRestoreRowIsHiddenOnEveryOpen) {
    // The second round catches a row that is hidden on the first open but comes back when the
    // window is opened again.
    for (int i = 0; i < 2; ++i) {
        SettingsWindow* w = Open();
        EXPECT_FALSE(Active(w, "Panel/Restore"));
        EXPECT_FALSE(Active(w, "Panel/RestoreLine"));
        w->Close();
        H::Settle();
    }
}

TEST_F(Settings, TheBottomLayoutFollowsNoAdsAndTheRemoveAdsPurchaseSwitchesItAtOnce) {
    // Ownership is set before the window opens, so this half covers the layout chosen at the
    // opening; the second half covers the change in an open window.
    store->noAds = true;
    SettingsWindow* owned = Open();
    EXPECT_TRUE(Active(owned, "Panel/Bottom1"));
    EXPECT_FALSE(Active(owned, "Panel/Bottom2"));
    owned->Close();
    H::Settle();

    store->noAds = false;
    SettingsWindow* w = Open();
    EXPECT_FALSE(Active(w, "Panel/Bottom1"));
    EXPECT_TRUE(Active(w, "Panel/Bottom2"));
    H::Press(w, "Panel/Bottom2/RemoveAds");
    ASSERT_EQ(store->purchases.size(), 1u);
    const auto& p = store->purchases[0];
    EXPECT_EQ(p.product, "remove_ads");
    EXPECT_EQ(p.placement, "settings");
    // The sink and the source are compared as JSON text, so every field of the report has to
    // match, including the amount of 1 unit.
    EXPECT_EQ(p.sink, lm::BuyProductSink("no_ads", "remove_ads").ToJsonText());
    EXPECT_EQ(p.sources, lm::BuyProductSource("no_ads", "remove_ads", "unit", 1).ToJsonText());
    H::Settle();
    // The fake store answers only when the test calls onBought, which leaves time to see the
    // loading window up.
    EXPECT_TRUE(IsOpen<lm::LoadingWindow>());
    // The flag is set before the callback, so the store already reports the ads as removed when
    // the window reacts to the purchase.
    store->noAds = true;
    p.onBought(true);
    H::Settle();
    EXPECT_FALSE(IsOpen<lm::LoadingWindow>());
    EXPECT_TRUE(Active(w, "Panel/Bottom1"));
    EXPECT_FALSE(Active(w, "Panel/Bottom2"));
}

TEST_F(Settings, AFailedPurchaseClosesTheLoadingWindowAndLeavesTheLayout) {
    SettingsWindow* w = Open();
    H::Press(w, "Panel/Bottom2/RemoveAds");
    H::Settle();
    ASSERT_EQ(store->purchases.size(), 1u);
    // The failure arrives with the no-ads state untouched, so the layout with the remove-ads
    // button has to stay.
    store->purchases[0].onBought(false);
    H::Settle();
    EXPECT_FALSE(IsOpen<lm::LoadingWindow>());
    EXPECT_TRUE(Active(w, "Panel/Bottom2"));
    EXPECT_TRUE(IsOpen<SettingsWindow>());
}

TEST_F(Settings, OfflineRemoveAdsOffersARetryAndItsCloseClosesEveryWindowThenOpensTheMenu) {
    int menus = 0;
    bool allClosedFirst = false;
    SettingsWindow::SetMenuOpener([&](lm::IWindowsManager& windows) {
        ++menus;
        // Looked at inside the opener, because after it returns there would be no way to tell
        // whether the windows closed before or after the menu was asked for.
        allClosedFirst = !windows.IsOpenedAny();
    });
    net->SetOnline(false);
    SettingsWindow* w = Open();
    H::Press(w, "Panel/Bottom2/RemoveAds");
    H::Settle();
    ASSERT_TRUE(IsOpen<lm::OopsWindow>());
    EXPECT_TRUE(store->purchases.empty());
    // Retry while still offline: the oops window again, no purchase.
    auto* oops = Top<lm::OopsWindow>();
    H::Press(oops, "Panel/TryAgain");
    H::Settle();
    ASSERT_TRUE(IsOpen<lm::OopsWindow>());
    EXPECT_TRUE(store->purchases.empty());
    // Going through the retry must not count as a close: the menu is opened by the close button
    // alone.
    EXPECT_EQ(menus, 0);
    // The top window is fetched again, as the one now shown after the retry need not be the one
    // held in oops.
    H::Press(Top<lm::OopsWindow>(), "Panel/Close");
    H::Settle();
    EXPECT_FALSE(h.Windows().IsOpenedAny());
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(allClosedFirst);
}

TEST_F(Settings, OnlineRetryOfRemoveAdsBuys) {
    net->SetOnline(false);
    SettingsWindow* w = Open();
    H::Press(w, "Panel/Bottom2/RemoveAds");
    H::Settle();
    // The connection returns while the oops window is up, so the retry has to check it anew. The
    // single purchase at the end is the retry's own, the offline press having made none.
    net->SetOnline(true);
    H::Press(Top<lm::OopsWindow>(), "Panel/TryAgain");
    H::Settle();
    EXPECT_EQ(store->purchases.size(), 1u);
}

// A session id, a clock and the device's facts fixed.
class Contact : public Settings {
protected:
    void SetUp() override {
        // The base comes first on the way in and last on the way out, so the device fake and the
        // session id are laid over a complete settings setup.
        Settings::SetUp();
        device->operatingSystem = "Debian 12 (Linux 6.1, x86_64)";
        device->type = engine::native::DeviceType::Desktop;
        device->model = "PC";
        device->appVersion = "1.4.0";
        device->buildNumber = 140;
        device->deviceId = "0f1e2d3c-4b5a-4697-8877-665544332211";
        engine::native::SetDeviceInfo(device);
        lm::SessionManager::SetSessionID("7_s");
        using namespace std::chrono;
        // The fourth of March at 05:06:07, with every part different, so swapped fields would
        // show. The mail writes the month first: 03/04/2026 05:06:07.
        lmtest::FrameDriver::SetClock(sys_days{year{2026} / 3 / 4} + hours{5} + minutes{6} + seconds{7});
    }
    void TearDown() override {
        engine::native::SetDeviceInfo(nullptr);
        Settings::TearDown();
    }
    std::shared_ptr<engine::native::FakeDeviceInfo> device = std::make_shared<engine::native::FakeDeviceInfo>();
};

// The body is percent-encoded: %0A is a line break, %20 a space, %3A a colon, and the brackets,
// comma and slashes are escaped too, while dots, hyphens and underscores stay as they are. The
// version line joins the app version and the build number, 1.4.0 and 140, into 1.4.0(140).
const std::string kMail =
    "mailto:support@lettermaze.example?subject=Lettermaze&body="
    "%0A%0A%0A%0A%0A------DO%20NOT%20DELETE------%0A"
    "UTC%20Time%3A%2003%2F04%2F2026%2005%3A06%3A07%0A"
    "OS%3A%20Debian%2012%20%28Linux%206.1%2C%20x86_64%29%0A"
    "Device%20Type%3A%20Desktop%0A"
    "Device%20Model%3A%20PC%0A"
    "Device%20ID%3A%200f1e2d3c-4b5a-4697-8877-665544332211%0A"
    "App%20Version%3A%201.4.0%28140%29%0A"
    "Session%20ID%3A%207_s%0A"
    "-------------------------";

// The link is built by a static function, so no window is opened; the device, the session id and
// the clock of the fixture are enough.
TEST_F(Contact, TheMailLinkCarriesTheDeviceReport) { EXPECT_EQ(SettingsWindow::ContactUrl(), kMail); }

TEST_F(Contact, TheFirstPressAsksForThePrivacyPolicyThenEveryPressMailsAtOnce) {
    // The rest of the test depends on a player who has not accepted yet; with a stored acceptance
    // the first press would mail directly.
    ASSERT_FALSE(Client::AppData::PrivacyPoliceAccepted());
    SettingsWindow* w = Open();
    H::Press(w, "Panel/Contact");
    H::Settle();
    ASSERT_TRUE(IsOpen<lm::PrivacyPoliceWindow>());
    EXPECT_TRUE(app->opened.empty());
    auto* privacy = Top<lm::PrivacyPoliceWindow>();
    H::Press(privacy, "Panel/Accept");
    // The mail waits for the hide.
    EXPECT_TRUE(app->opened.empty());
    H::Settle();
    EXPECT_FALSE(IsOpen<lm::PrivacyPoliceWindow>());
    EXPECT_TRUE(Client::AppData::PrivacyPoliceAccepted());
    // The default of -1 separates an acceptance that was never written from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ppa", -1), 1);
    EXPECT_EQ(app->opened, Strings{kMail});
    // Two presses with no settling between them: once accepted, each one mails within the press,
    // which makes three links with the one sent after the acceptance.
    H::Press(w, "Panel/Contact");
    H::Press(w, "Panel/Contact");
    EXPECT_FALSE(IsOpen<lm::PrivacyPoliceWindow>());
    EXPECT_EQ(app->opened, (Strings{kMail, kMail, kMail}));
}

TEST_F(Contact, ClosingThePrivacyWindowWithoutAcceptingOnlyClosesIt) {
    SettingsWindow* w = Open();
    H::Press(w, "Panel/Contact");
    H::Settle();
    H::Press(Top<lm::PrivacyPoliceWindow>(), "Panel/Close");
    H::Settle();
    EXPECT_FALSE(IsOpen<lm::PrivacyPoliceWindow>());
    EXPECT_FALSE(Client::AppData::PrivacyPoliceAccepted());
    // The mail that was waiting for the acceptance is dropped with the window and not sent on its
    // close.
    EXPECT_TRUE(app->opened.empty());
}

TEST_F(Contact, OnlyThePrivacyLinkOfThePolicyTextOpensAPage) {
    SettingsWindow* w = Open();
    H::Press(w, "Panel/Contact");
    H::Settle();
    auto* privacy = Top<lm::PrivacyPoliceWindow>();
    // The id has to match exactly: another link, an empty id, a capital letter and a trailing
    // space all open nothing.
    for (const char* id : {"terms", "", "Privacy", "privacy "}) privacy->OnLink(id);
    EXPECT_TRUE(app->opened.empty());
    privacy->OnLink("privacy");
    EXPECT_EQ(app->opened, Strings{"https://lettermaze.example/privacy/"});
}

// Exit with the interstitial step on.
class ExitWithInter : public Settings {
protected:
    // Turns the interstitial step on through the remote values, which the harness takes at its
    // construction.
    ExitWithInter() : Settings({{"settings_inter", "1"}}) {}
    static float Overlay() { return lm::WhiteScreen::Instance()->OverlayGroup()->alpha(); }
};

TEST_F(Settings, ExitWithoutTheInterstitialStepRunsTheCloseActionOnceAfterTheHide) {
    int closes = 0;
    SettingsWindow* w = Open([&] { ++closes; });
    H::Press(w, "Panel/Exit");
    // Checked straight after the press and again 0.1 s later: the action waits for the hide to
    // end, so whatever it opens does not meet a window still closing.
    EXPECT_EQ(closes, 0);
    lmtest::FrameDriver::RunFor(0.1);
    EXPECT_EQ(closes, 0);
    H::Settle();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(IsOpen<SettingsWindow>());
    // A search that ends at the end of the list means that no interstitial was asked for at this
    // placement.
    EXPECT_EQ(h.Ads().calls.end(),
              std::find(h.Ads().calls.begin(), h.Ads().calls.end(), "ShowInterstitial settings_close"));
}

TEST_F(ExitWithInter, TheCloseActionRunsAfterTheOverlayFadedWithOrWithoutAnInterstitial) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        // The calls of the round before are dropped, so the count of one at the end holds for each
        // round by itself.
        h.Ads().calls.clear();
        h.Ads().interstitialResult = shown;
        int closes = 0;
        // Starts at a value no overlay alpha has, so the 0 expected later can only have been
        // written by the close action.
        float overlayAtClose = -1.0f;
        SettingsWindow* w = Open([&] {
            ++closes;
            overlayAtClose = Overlay();
        });
        H::Press(w, "Panel/Exit");
        lmtest::FrameDriver::RunFor(0.2);
        EXPECT_EQ(closes, 0);
        EXPECT_TRUE(IsOpen<SettingsWindow>());  // still under the rising overlay
        H::Settle();
        EXPECT_EQ(closes, 1);
        // The alpha was noted inside the action, which shows that the overlay had gone before it
        // ran, not merely by the time everything settled.
        EXPECT_EQ(overlayAtClose, 0.0f);
        EXPECT_FALSE(IsOpen<SettingsWindow>());
        // The interstitial is asked for once in both rounds; whether one was shown changes neither
        // the number of asks nor the close action.
        EXPECT_EQ(std::count(h.Ads().calls.begin(), h.Ads().calls.end(), "ShowInterstitial settings_close"), 1);
    }
}

TEST_F(Settings, MoreGamesOnlineLogsAndOpensThePageOfflineOffersARetry) {
    SettingsWindow* w = Open();
    for (const char* button : {"Panel/Bottom2/MoreGames2"}) {
        H::Press(w, button);
        H::Settle();
        EXPECT_TRUE(IsOpen<lm::MoreGamesWebViewWindow>());
        ASSERT_EQ(views.size(), 1u);
        // Searching backwards from position 0 can match at the very start alone, so this reads as
        // a test that the address begins with https.
        EXPECT_EQ(views[0]->CurrentUrl().rfind("https://", 0), 0u);
        EXPECT_EQ(h.EventsFrom("more_apps_action", "placement"), Strings{"more_apps_action placement=settings"});
    }
    // The page is closed first, so the offline press starts from the settings and a page seen open
    // later must be a new one.
    h.Windows().Close<lm::MoreGamesWebViewWindow>();
    H::Settle();
    net->SetOnline(false);
    H::Press(w, "Panel/Bottom2/MoreGames2");
    H::Settle();
    EXPECT_FALSE(IsOpen<lm::MoreGamesWebViewWindow>());
    ASSERT_TRUE(IsOpen<lm::OopsWindow>());
    net->SetOnline(true);
    H::Press(Top<lm::OopsWindow>(), "Panel/TryAgain");
    H::Settle();
    EXPECT_TRUE(IsOpen<lm::MoreGamesWebViewWindow>());
    // One view for the online press and one for the retry; the offline press must not have made
    // any.
    EXPECT_EQ(views.size(), 2u);
}

TEST_F(Settings, HelpOpensTheTutorialThroughItsOpenerOverTheSettings) {
    SettingsWindow* w = Open();
    H::Press(w, "Panel/Help");  // no opener yet: nothing
    int opened = 0;
    bool settingsStillOpen = false;
    SettingsWindow::SetTutorialOpener([&](lm::IWindowsManager& windows) {
        ++opened;
        settingsStillOpen = windows.IsOpened<SettingsWindow>();
    });
    H::Press(w, "Panel/Help");
    // One and not two: the press made before there was an opener is not remembered and played back
    // later.
    EXPECT_EQ(opened, 1);
    // Noted while the opener runs, so the settings are still open at the moment the tutorial is
    // asked for.
    EXPECT_TRUE(settingsStillOpen);
}

TEST_F(Settings, AboutReplacesTheSettingsAndItsCloseBringsThemBack) {
    SettingsWindow* w = Open();
    H::Press(w, "Panel/About");
    EXPECT_FALSE(IsOpen<lm::AboutWindow>());  // after the hide
    H::Settle();
    EXPECT_TRUE(IsOpen<lm::AboutWindow>());
    EXPECT_FALSE(IsOpen<SettingsWindow>());
    // From here on the test goes by window type and leaves w alone, since the settings that come
    // back need not be the same object.
    H::Press(Top<lm::AboutWindow>(), "Panel/Close");
    H::Settle();
    EXPECT_FALSE(IsOpen<lm::AboutWindow>());
    EXPECT_TRUE(IsOpen<SettingsWindow>());
}

}  // namespace
