#pragma once
// The settings: sounds, music and vibration switches, the tutorial again
// (help), restoring purchases (iOS only: hidden here), removing ads, a
// support mail with a device report, two more-games buttons, about, and the
// exit button, which may go through the white overlay and an interstitial.
//
//   SettingsWindow/Panel/Title, .../Panel/Exit,
//   .../Panel/SoundsRow/Sounds, .../Panel/MusicRow/Music (line: MusicRow/Line),
//   .../Panel/VibrationRow/Vibration, .../Panel/Help, .../Panel/RestoreLine,
//   .../Panel/Restore, .../Panel/About, .../Panel/Contact,
//   .../Panel/Bottom1/MoreGames (no-ads owned),
//   .../Panel/Bottom2/RemoveAds and .../Panel/Bottom2/MoreGames2
//
// The tutorial screen and the main menu are opened through the openers their
// owners install (SetTutorialOpener, SetMenuOpener); while none is installed
// help does nothing and the offline remove-ads path ends with every window
// closed. Injected: the game manager (when the scope has one), whose level
// in play is saved before that path closes every window.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/di/Injection.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace Client::Managers {
class GameManager;
}

namespace lm {

class ASwitcher;
class SettingsButton;

class SettingsWindow : public BaseWindowAnimatedPosAlpha, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "SettingsWindow";
    static constexpr const char* ClassName = "SettingsWindow";
    static constexpr const char* kRemoveAdsProduct = "remove_ads";
    static constexpr const char* kNoAdsResource = "no_ads";

    // Opens the tutorial screen over the settings, in its from-settings mode.
    using TutorialOpener = std::function<void(IWindowsManager& windows)>;
    static void SetTutorialOpener(TutorialOpener opener);
    // Opens the main menu once every window has closed (refreshed, its pet
    // prompt prepared with no delay).
    using MenuOpener = std::function<void(IWindowsManager& windows)>;
    static void SetMenuOpener(MenuOpener opener);

    static void BuildTemplate(engine::Object& root);

    // Right after opening. onClose runs once after the exit button closed
    // the window; isLangButtonOn has no effect.
    void Initialize(std::function<void()> onClose, bool isLangButtonOn);
    // As the about and confirm-erase windows reopen it: no action.
    static void Reopen(SettingsWindow& window);

    void Inject(const engine::di::Scope& scope) override;
    void Awake() override;

    // The support mail: "mailto:" with the subject and the device report.
    static std::string ContactUrl();
    static std::string ContactBody();

    void OnSoundsClick();
    void OnMusicClick();
    void OnVibrationClick();
    void OnHelpClick();
    void OnRemoveAdsClick();
    void OnContactClick();
    void OnMoreGamesClick();
    void OnExitClick();
    void OnAboutClick();

private:
    void RefreshBottomPanel();
    static void OpenMail();
    // The oops window: its retry repeats the step.
    void ShowOops(void (SettingsWindow::*retry)(), std::function<void()> onClose);
    // The oops window's close after an offline remove-ads: the level in play
    // saved (its clock kept), every window closed, then the menu.
    static void BackToMenu(IWindowsManager* windows, Client::Managers::GameManager* gameManager);

    engine::Button* _soundsButton = nullptr;
    ASwitcher* _soundsButtonSwitcher = nullptr;
    engine::Button* _musicButton = nullptr;
    ASwitcher* _musicButtonSwitcher = nullptr;
    engine::Button* _vibrationButton = nullptr;
    ASwitcher* _vibrationButtonSwitcher = nullptr;
    engine::Object* _vibrationPanel = nullptr;
    ASwitcher* _musicBgSwitcher = nullptr;
    SettingsButton* _faqButton = nullptr;
    SettingsButton* _restoreButton = nullptr;
    SettingsButton* _aboutButton = nullptr;
    engine::Object* _restoreButtonLine = nullptr;
    engine::Button* _removeAdsButton = nullptr;
    engine::Button* _contactButton = nullptr;
    engine::Button* _moreGamesButton = nullptr;
    engine::Button* _moreGamesButton2 = nullptr;
    engine::Button* _exitButton = nullptr;
    engine::Object* _bottomPanel1Element = nullptr;
    engine::Object* _bottomPanel2Elements = nullptr;

    std::function<void()> _onClose;
    Client::Managers::GameManager* _gameManager = nullptr;
};

}  // namespace lm
