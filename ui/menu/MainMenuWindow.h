#pragma once
// The home screen: the coins, the play button with the next level's number,
// the progress towards the next level gift,
// the pet with its toy and prompt, the bones counter while the pet is
// hungry, the remove-ads button while ads are on, the settings and bonus-gift
// buttons, over the tab bar (Home: this menu; Shop: the shop's content).
//
// The play button starts the next level: from the device when its file is
// there, else from the level hosts behind the level loader window, else
// (offline) the oops window with a retry. One start runs at a time: further
// taps do nothing until the game screen shows, the menu is back or the oops
// window opens. The game screen opens under the white overlay and the
// "level_start" interstitial.
//
// Refreshed on a successful remote fetch, a language change, a no-ads change
// and when the shop window closes; those subscriptions end with the window.
//
// The template "Windows/MainMenuWindow" (layout in
// assets/Resources/Windows/MainMenuWindow.json):
//   MainMenuWindow/TabBar                      the tab bar ("UI/TabBar")
//   MainMenuWindow/TabBar/Pages/Home/CoinsPanel, .../GiftButton
//   MainMenuWindow/TabBar/Pages/Home/Settings, .../NoAds
//   MainMenuWindow/TabBar/Pages/Home/Play (Caption, Description)
//   MainMenuWindow/TabBar/Pages/Home/Pet (Puppy, Toy, Prompt/Text)
//   MainMenuWindow/TabBar/Pages/Home/GiftProgress (the level-gift bar)
//   MainMenuWindow/TabBar/Pages/Home/CounterBonesView (Title)
//
// Injected: AppData. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/di/Injection.h"
#include "game/level/LevelModel.h"
#include "ui/windows/BaseWindowAnimatedMultiple.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine
namespace Client {
class AppData;
class GiftMenuButton;
class PetView;
}  // namespace Client
namespace lm {
class GiftProgressView;
class IWindowsManager;
}  // namespace lm

namespace UI {

class CoinsPanel;
class MenuPetPrompt;

class MainMenuWindow : public lm::BaseWindowAnimatedMultiple, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "MainMenuWindow";
    static constexpr const char* _keyStart1 = "wnd_main_btn_start_text_1";
    static constexpr const char* _keyStart2 = "wnd_main_btn_start_text_2";
    static constexpr const char* _keyStartDescr = "wnd_main_btn_start_description";
    static constexpr const char* kPetTitleKey = "menu_pet_title_{0}";
    static constexpr float kPetSoundDelay = 7.3f;
    static constexpr float kWhiteHideDelay = 0.1f;
    static constexpr const char* kRemoveAdsProduct = "remove_ads";
    static constexpr const char* kGiftPlacement = "main_screen";

    static void BuildTemplate(engine::Object& root);

    void Inject(const engine::di::Scope& scope) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // UpdateView, PreInitializePetPrompt, then the prompt's delay.
    void Initialize(float delayPetPrompt);
    void UpdateView();
    void PreInitializePetPrompt();
    // Starts the next level (the play button, the oops window's retry).
    void StartGame();
    // The game screen on a level on the device; this menu closes.
    void OpenNewGameWindow(std::optional<lm::ProgressManager::LevelModel> levelModel);
    // Under the white overlay: the game screen on the level (shown at once,
    // then its pet tutorial), toClose closed at once, then the "level_start"
    // interstitial, after which the overlay fades 0.1 s later.
    static void OpenGameScreen(lm::IWindowsManager& windows, std::optional<lm::ProgressManager::LevelModel> level,
                               lm::BaseWindow* toClose, std::function<void()> onShown = nullptr);

    // The settings window's way back to this menu (refreshed, its pet prompt
    // prepared with no delay).
    static void InstallMenuOpener();

    void OnClickSettings();
    void OnClickPlayButton();
    void OnClickRemoveAds();
    void OnClickGift();
    void OnBoughtRemoveAds(bool success);
    void OnNoAdsChanged(bool isNoAds);

    void OnStartShow() override;
    void OnShowed() override;
    void OnHided() override;
    std::string ClassName() const { return std::string(kTypeName); }

    // A start is running (the play button does nothing until it ends).
    bool IsStarting() const { return _isStarting; }
    float DelayPetPrompt() const { return _delayPetPrompt; }
    Client::PetView* GetPetView() const { return _petView; }
    engine::Object* ToyObject() const { return _toyObject; }

private:
    // The level is not on the device: the loader window, then the download.
    void StartDownload(int levelNumber);
    // The download failed or gave nothing readable: the menu comes back.
    void ShowAgainAfterFailedLoad();
    void SetPlayButtonText();
    void StopPetSound();

    lm::GiftProgressView* _giftProgress = nullptr;
    engine::Object* _counterBones = nullptr;
    engine::Text* _bonesTitle = nullptr;
    CoinsPanel* _coinsPanel = nullptr;
    engine::Text* _textButtonPlay = nullptr;
    engine::Text* _textButtonPlayDescription = nullptr;
    engine::Button* _buttonSettings = nullptr;
    engine::Button* _buttonPlay = nullptr;
    engine::Button* _buttonNoAds = nullptr;
    Client::GiftMenuButton* _buttonGift = nullptr;
    Client::PetView* _petView = nullptr;
    engine::Object* _toyObject = nullptr;
    MenuPetPrompt* _menuPetPrompt = nullptr;

    Client::AppData* _appData = nullptr;
    bool _isShowedUnsleep = false;
    float _delayPetPrompt = 0.0f;
    bool _isStarting = false;
    engine::ConnectionSet _connections;
};

}  // namespace UI
