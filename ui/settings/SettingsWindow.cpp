/*
 * Builds the settings window, shows the stored settings on its switches and carries out each
 * button's action. BuildTemplate binds the widgets, Awake attaches the clicks, and Initialize then
 * fills in the current state and takes the close action. The switches hold no setting of their
 * own: each click reads the audio or vibration manager, flips the value and writes it back.
 * Purchases, ads and window closing finish later through callbacks, which hold the window weakly
 * because it may be gone by then, and the windows manager as a plain pointer, which therefore has
 * to outlive them.
 */
#include "ui/settings/SettingsWindow.h"

#include <utility>

#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/ProductName.h"
#include "engine/native/Application.h"
#include "engine/native/DeviceInfo.h"
#include "engine/di/Scope.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/GameConstants.h"
#include "game/RemoteKey.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/DateTime.h"
#include "runtime/NetworkConnectionChecker.h"
#include "runtime/SessionManager.h"
#include "runtime/VibrationManager.h"
#include "runtime/extensions/StringExtensions.h"
#include "runtime/extensions/TextFormat.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/diagnostics/DDebug.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/moregames/MoreGamesWebViewWindow.h"
#include "ui/popups/LoadingWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/settings/AboutWindow.h"
#include "ui/settings/CloseThenOpen.h"
#include "ui/settings/ActiveSwitcher.h"
#include "ui/settings/ColorSwitcher.h"
#include "ui/settings/PrivacyPoliceWindow.h"
#include "ui/settings/SettingsButton.h"
#include "ui/settings/SpriteSwitcher.h"
#include "ui/settings/SupportLinks.h"
#include "ui/templates/UiTemplate.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {
namespace {

using Audio = AudioManager<AudioKeys::SoundClip>;
using Placements = Client::GameConstants;

// The desktop build stands for the Android player: no restore row.
constexpr bool kIsIPhonePlayer = false;
constexpr const char* kRowSprite = "Panels/Card";

// The opener is a function-local static: it is created at first use, so it can be installed at any
// time, and every settings window shares it.
SettingsWindow::TutorialOpener& TutorialOpenerSlot() {
    static SettingsWindow::TutorialOpener opener;
    return opener;
}
SettingsWindow::MenuOpener& MenuOpenerSlot() {
    static SettingsWindow::MenuOpener opener;
    return opener;
}

// A switch button whose icon shows the state by sprite.
SpriteSwitcher* IconSwitcher(UiTemplate& t, const char* on, const char* off) {
    auto* switcher = t.Last().AddComponent<SpriteSwitcher>();
    engine::Object* icon = t.Last().Find("Icon");
    // A button without an "Icon" child shows the state on its own image instead.
    switcher->_image = icon ? icon->GetComponent<engine::Image>() : t.Last().GetComponent<engine::Image>();
    switcher->_activatedSprite = on;
    switcher->_deactivatedSprite = off;
    // The field is true by default; false keeps the icon at its laid-out size whichever sprite it
    // shows.
    switcher->_isNeedNativeSize = false;
    return switcher;
}

// A list row: the object made last becomes a SettingsButton.
SettingsButton* Row(UiTemplate& t) { return SettingsButton::AddTo(t.Last(), kRowSprite); }

}  // namespace

// Installing an empty function takes the opener away again, since it is tested before each call.
void SettingsWindow::SetTutorialOpener(TutorialOpener opener) { TutorialOpenerSlot() = std::move(opener); }
void SettingsWindow::SetMenuOpener(MenuOpener opener) { MenuOpenerSlot() = std::move(opener); }

void SettingsWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/SettingsWindow");
    SettingsWindow* w = t.Window<SettingsWindow>();
    t.Panel("Panel", "PopupPanel").Label("Title", "Title", "settings_wnd_title");
    t.Button("Exit", "CloseButton").Bind(w->_exitButton);

    t.Group("SoundsRow").Label("Label", "RowText", "settings_wnd_sound_btn");
    t.Button("Sounds", "SwitchButton").Bind(w->_soundsButton);
    w->_soundsButtonSwitcher = IconSwitcher(t, "Icons/SoundOn", "Icons/SoundOff");
    t.End();

    t.Group("MusicRow").Label("Label", "RowText", "settings_wnd_music_btn");
    t.Image("Line", "RowLine");
    auto* line = t.Last().AddComponent<ActiveSwitcher>();
    // The switcher controls the very line it sits on, so switching it off hides that line.
    line->_gameObjects.emplace_back(&t.Last());
    w->_musicBgSwitcher = line;
    t.Button("Music", "SwitchButton").Bind(w->_musicButton);
    w->_musicButtonSwitcher = IconSwitcher(t, "Icons/MusicOn", "Icons/MusicOff");
    t.End();

    t.Group("VibrationRow");
    // Taken before the label is made, while Last() is still the group, so that hiding this object
    // hides the whole row.
    w->_vibrationPanel = &t.Last();
    t.Label("Label", "RowText", "settings_wnd_vibration_btn");
    t.Button("Vibration", "SwitchButton").Bind(w->_vibrationButton);
    auto* vibration = t.Last().AddComponent<ColorSwitcher>();
    // The vibration switch keeps one sprite and shows its state by colour, unlike the other two,
    // which swap sprites.
    if (engine::Object* icon = t.Last().Find("Icon")) {
        icon->GetComponent<engine::Image>()->SetSprite("Icons/Vibration");
        vibration->_graphic = icon->GetComponent<engine::Image>();
    }
    vibration->_activatedState = 0x5A5068FFu;
    vibration->_deactivatedState = 0x5A506855u;
    w->_vibrationButtonSwitcher = vibration;
    t.End();

    t.Button("Help", "SettingsRow", "settings_wnd_tutor_btn");
    w->_faqButton = Row(t);
    t.Image("RestoreLine", "RowLine");
    w->_restoreButtonLine = &t.Last();
    t.Button("Restore", "SettingsRow", "settings_wnd_restore_btn");
    w->_restoreButton = Row(t);
    t.Button("About", "SettingsRow", "settings_wnd_about_btn");
    w->_aboutButton = Row(t);
    t.Button("Contact", "BlueButton", "settings_wnd_support_btn").Bind(w->_contactButton);

    // Two alternative bottoms, of which RefreshBottomPanel shows one. Each needs its own
    // more-games button, and both buttons run the same handler.
    t.Group("Bottom1");
    w->_bottomPanel1Element = &t.Last();
    t.Button("MoreGames", "OrangeButton", "settings_wnd_more_games").Bind(w->_moreGamesButton).End();
    t.Group("Bottom2");
    w->_bottomPanel2Elements = &t.Last();
    t.Button("RemoveAds", "GreenButton", "settings_wnd_noads_btn").Bind(w->_removeAdsButton);
    t.Button("MoreGames2", "OrangeButton", "settings_wnd_more_games").Bind(w->_moreGamesButton2).End();
    t.End();
}

void SettingsWindow::Inject(const engine::di::Scope& scope) {
    // The pointer may stay null; the window works without it, and only the save in BackToMenu is
    // then skipped.
    _gameManager = scope.TryResolve<Client::Managers::GameManager>();
}

void SettingsWindow::Awake() {
    BaseWindowAnimatedPosAlpha::Awake();
    // Attaches a member function to a button and skips a null button, so a template that lacks one
    // still wakes up. The settings rows go through AddListener instead, as they wrap their button.
    auto bind = [this](engine::Button* button, void (SettingsWindow::*action)()) {
        if (button) button->onClick().Add([this, action] { (this->*action)(); });
    };
    bind(_soundsButton, &SettingsWindow::OnSoundsClick);
    bind(_musicButton, &SettingsWindow::OnMusicClick);
    bind(_vibrationButton, &SettingsWindow::OnVibrationClick);
    if (_restoreButton) _restoreButton->AddListener([] { StoreManager::RestorePurchases(); });
    if (_faqButton) _faqButton->AddListener([this] { OnHelpClick(); });
    if (_aboutButton) _aboutButton->AddListener([this] { OnAboutClick(); });
    bind(_removeAdsButton, &SettingsWindow::OnRemoveAdsClick);
    bind(_contactButton, &SettingsWindow::OnContactClick);
    bind(_moreGamesButton, &SettingsWindow::OnMoreGamesClick);
    bind(_moreGamesButton2, &SettingsWindow::OnMoreGamesClick);
    bind(_exitButton, &SettingsWindow::OnExitClick);
}

// Brings the widgets in line with the stored settings. It can be called again on an open window:
// it adds no listeners, and the new onClose replaces the old one.
void SettingsWindow::Initialize(std::function<void()> onClose, bool /*isLangButtonOn*/) {
    const bool isShow = kIsIPhonePlayer;
    DDEBUG_LOG_FORMAT("SettingsWindow : ShowButtonRestore : isShow == {0}", isShow);
    // The line and its row are switched together, so no divider is left without its row.
    if (_restoreButtonLine) _restoreButtonLine->SetActive(isShow);
    if (_restoreButton) _restoreButton->GetObject().SetActive(isShow);

    RefreshBottomPanel();
    if (_musicButtonSwitcher) _musicButtonSwitcher->SetState(Audio::MusicEnabled());
    if (_soundsButtonSwitcher) _soundsButtonSwitcher->SetState(Audio::SoundsEnabled());
    if (_vibrationButtonSwitcher) _vibrationButtonSwitcher->SetState(VibrationManager::EnabledSettings());
    _onClose = std::move(onClose);

    // Without vibration support both the row and the line in the music row go, as that line would
    // have nothing below it to set apart.
    const bool vibration = VibrationManager::IsSupport();
    if (_vibrationPanel) _vibrationPanel->SetActive(vibration);
    if (_musicBgSwitcher) _musicBgSwitcher->SetState(vibration);
}

void SettingsWindow::RefreshBottomPanel() {
    // Exactly one of the two panels is active at a time. This runs on opening and again after a
    // purchase attempt, always from the store's current answer.
    const bool noAds = StoreManager::IsNoAds();
    if (_bottomPanel1Element) _bottomPanel1Element->SetActive(noAds);
    if (_bottomPanel2Elements) _bottomPanel2Elements->SetActive(!noAds);
}

void SettingsWindow::OnSoundsClick() {
    // The new value comes from the stored setting, not from the picture on the switch. With sounds
    // on, value is false: the switch takes its off sprite and false is stored. Music and vibration
    // work the same way.
    const bool value = !Audio::SoundsEnabled();
    if (_soundsButtonSwitcher) _soundsButtonSwitcher->SetState(value);
    Audio::SetSoundsEnabled(value);
}

void SettingsWindow::OnMusicClick() {
    const bool value = !Audio::MusicEnabled();
    if (_musicButtonSwitcher) _musicButtonSwitcher->SetState(value);
    Audio::SetMusicEnabled(value);
}

void SettingsWindow::OnVibrationClick() {
    const bool value = !VibrationManager::EnabledSettings();
    if (_vibrationButtonSwitcher) _vibrationButtonSwitcher->SetState(value);
    VibrationManager::SetEnabledSettings(value);
}

void SettingsWindow::OnHelpClick() {
    if (!_windowsManager) return;
    if (!TutorialOpenerSlot()) {
        DDEBUG_LOG_WARNING("SettingsWindow : OnHelpClick : no tutorial screen to open");
        return;
    }
    TutorialOpenerSlot()(*_windowsManager);
}

void SettingsWindow::OnRemoveAdsClick() {
    // Copied to a local because the callbacks below use it without the window.
    IWindowsManager* windows = _windowsManager;
    if (!windows) return;
    if (!NetworkConnectionChecker::IsConnectionReachable()) {
        // The game manager may be destroyed while the oops window is open. Get() then gives null,
        // and BackToMenu goes on without saving.
        engine::Weak<Client::Managers::GameManager> game(_gameManager);
        ShowOops(&SettingsWindow::OnRemoveAdsClick, [windows, game] { BackToMenu(windows, game.Get()); });
        return;
    }
    // Opened before the purchase starts, so the callback has a window to close however early it
    // runs.
    windows->OpenWindow<LoadingWindow>()->Initialize({});
    // The purchase result is ignored in the callback: the bottom panel asks the store again, and
    // the loading window closes after success and failure alike. Only the refresh depends on this
    // window still being there.
    engine::Weak<SettingsWindow> self(this);
    StoreManager::BuyProduct(kRemoveAdsProduct, Placements::PurchasePlacement::Settings,
                             BuyProductSink(kNoAdsResource, kRemoveAdsProduct),
                             {BuyProductSource(kNoAdsResource, kRemoveAdsProduct, "unit", 1)},
                             [self, windows](bool) {
                                 if (SettingsWindow* w = self.Get()) w->RefreshBottomPanel();
                                 windows->Close<LoadingWindow>();
                             });
}

// Needs a windows manager; both callers check for one first. The retry runs the whole handler
// again, connection check included, so a player who is still offline gets the oops window once
// more. If the settings are gone by then, it does nothing.
void SettingsWindow::ShowOops(void (SettingsWindow::*retry)(), std::function<void()> onClose) {
    engine::Weak<SettingsWindow> self(this);
    _windowsManager->OpenWindow<OopsWindow>()->Initialize(
        [self, retry] {
            if (SettingsWindow* w = self.Get()) (w->*retry)();
        },
        std::move(onClose));
}

// Static, so that it works after the settings window is gone. The order is save, close everything,
// then open the menu once the closing sequence completes. The opener is looked up at that last
// moment, so one installed in the meantime is used.
void SettingsWindow::BackToMenu(IWindowsManager* windows, Client::Managers::GameManager* gameManager) {
    if (gameManager) gameManager->SaveProgress();
    engine::Sequence closing = windows->CloseAll(true);
    closing.OnComplete([windows] {
        if (MenuOpenerSlot()) MenuOpenerSlot()(*windows);
    });
}

void SettingsWindow::OnContactClick() {
    // Once accepted, the mail opens at once and needs no windows manager. Otherwise the privacy
    // window comes first and opens the mail on acceptance; it stores the acceptance, so the next
    // click takes the short way.
    if (Client::AppData::PrivacyPoliceAccepted()) {
        OpenMail();
        return;
    }
    if (!_windowsManager) return;
    _windowsManager->OpenWindow<PrivacyPoliceWindow>()->Initialize([] { OpenMail(); });
}

void SettingsWindow::OpenMail() { engine::native::Application().OpenUrl(ContactUrl()); }

std::string SettingsWindow::ContactUrl() {
    // Subject and body are escaped because they sit in a URL query: the spaces and line breaks of
    // the report would otherwise break it. The address goes in as it is.
    return "mailto:" + SupportLinks::Load().supportEmail + "?subject=" +
           StringExtensions::UrlEscape(engine::kProductName) + "&body=" + StringExtensions::UrlEscape(ContactBody());
}

std::string SettingsWindow::ContactBody() {
    engine::native::IDeviceInfo& device = engine::native::DeviceInfo();
    // The leading line breaks leave room above the marker for the player's own text, so the report
    // stays at the end of the mail.
    std::string body = "\n\n\n\n\n------DO NOT DELETE------\n";
    body += "UTC Time: " + FormatText("{0}", DateTime::UtcNow()) + "\n";
    body += "OS: " + device.OperatingSystem() + "\n";
    body += "Device Type: " + engine::EnumNameString(device.Type()) + "\n";
    body += "Device Model: " + device.Model() + "\n";
    body += "Device ID: " + device.DeviceId() + "\n";
    // Version 1.2.0 with build number 34 gives "App Version: 1.2.0(34)".
    body += "App Version: " + device.AppVersion() + "(" + std::to_string(device.BuildNumber()) + ")\n";
    body += "Session ID: " + SessionManager::SessionID() + "\n";
    body += "-------------------------";
    return body;
}

void SettingsWindow::OnMoreGamesClick() {
    IWindowsManager* windows = _windowsManager;
    if (!windows) return;
    if (!NetworkConnectionChecker::IsConnectionReachable()) {
        // The close action is empty here, so dismissing the oops window leaves the player in the
        // settings, while the offline remove-ads path goes on to the menu.
        ShowOops(&SettingsWindow::OnMoreGamesClick, {});
        return;
    }
    // Reported only past the connection check, so an offline tap is not counted until a retry gets
    // through.
    AnalyticsManager::MoreAppsAction(Placements::PurchasePlacement::Settings);
    windows->OpenWindow<MoreGamesWebViewWindow>()->Initialize({});
}

void SettingsWindow::OnExitClick() {
    // Taking the action out of the member makes it run at most once, even if exit is clicked again
    // while the window is closing.
    std::function<void()> onClose = std::exchange(_onClose, {});
    WhiteScreen* white = WhiteScreen::Instance();
    // The remote flag is a number: on when not 0.
    const bool interStep = RemoteConfigManager<RemoteKey>::GetInt(RemoteKey::settings_inter) != 0;
    // The ad path needs the flag, the overlay and the windows manager; when one is lacking, the
    // window closes normally and the action follows.
    if (!interStep || !white || !_windowsManager) {
        Close([onClose = std::move(onClose)] {
            if (onClose) onClose();
        });
        return;
    }
    IWindowsManager* windows = _windowsManager;
    engine::Weak<SettingsWindow> self(this);
    // The steps are nested so that each waits for the one before: overlay shown, settings closed
    // behind it, interstitial, overlay hidden, then the caller's action. The lambdas are mutable
    // because moving onClose onward changes their captured copy.
    white->Show([self, windows, onClose = std::move(onClose)]() mutable {
        if (SettingsWindow* w = self.Get()) windows->CloseFast(w);
        AdsManager::ShowInterstitial(
            Placements::AdsPlacement::SettingsClose,
            [onClose = std::move(onClose)](bool) mutable {
                // Asked for again because the overlay may have gone while the ad was up. The ad's
                // result is ignored, so the action follows whether or not an ad was shown.
                WhiteScreen* overlay = WhiteScreen::Instance();
                auto done = [onClose = std::move(onClose)] {
                    if (onClose) onClose();
                };
                // With an overlay the action is handed to Hide; without one there is nothing to
                // hide, and it runs directly.
                if (overlay) overlay->Hide(std::move(done), 0.0f);
                else done();
            },
            false);
    });
}

void SettingsWindow::OnAboutClick() { CloseThenOpen<AboutWindow>(*this, _windowsManager, false); }

// An earlier caller's close action is not carried over, so exit after a reopen only closes the
// window.
void SettingsWindow::Reopen(SettingsWindow& window) { window.Initialize({}, true); }

}  // namespace lm
