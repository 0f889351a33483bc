/*
 * Builds the menu's template, keeps its view in step with the game's state and carries a tap on
 * Play through to the game screen. BuildTemplate fills the pointers that the other methods test
 * before use. UpdateView redraws from the managers' current values and is where the subscriptions
 * made in Start lead. Initialize prepares the pet prompt and the delay that OnShowed uses later.
 * StartGame loads a local level or hands over to StartDownload, and both lead to OpenGameScreen;
 * `_isStarting` is cleared when the game screen shows or the start fails. Stored callbacks hold
 * the window weakly, since it may go before they run.
 */
#include "ui/menu/MainMenuWindow.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/RemoteKey.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/economy/BonesManager.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/GiftProgress.h"
#include "game/economy/PetManager.h"
#include "game/pet/PetAnimations.h"
#include "game/pet/PetView.h"
#include "game/screen/UIGameScreen.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/NetworkConnectionChecker.h"
#include "runtime/extensions/TextFormat.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/Rule.h"
#include "ui/menu/MenuPetPrompt.h"
#include "ui/screen/BannerAreaOffset.h"
#include "ui/popups/LevelLoaderWindow.h"
#include "ui/popups/LoadingWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/tabbar/TabSystem.h"
#include "ui/templates/UiTemplate.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/GiftProgressView.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/ShopWindow.h"

namespace UI {
namespace {

using Client::AppData;
using Client::PetAnimations;
using Client::PetManager;
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using Sound = lm::AudioKeys::SoundClip;

// The pet is sad: active, hungry and its tutorial shown.
bool IsPetSad() { return PetManager::IsActive() && PetManager::IsHungry() && AppData::PetTutorialShowed(); }

void HideWhiteScreen() {
    if (auto* white = lm::WhiteScreen::Instance()) white->Hide({}, MainMenuWindow::kWhiteHideDelay);
}

// Moves the last line's object under a parent (keeping its layout placement).
engine::Object& Under(engine::Object& child, engine::Object& parent) {
    child.GetComponent<engine::RectTransform>()->SetParent(parent.GetComponent<engine::RectTransform>(), false);
    return child;
}

}  // namespace

// ---- template

void MainMenuWindow::BuildTemplate(engine::Object& root) {
    lm::UiTemplate t(root, "Windows/MainMenuWindow");
    MainMenuWindow* w = t.Window<MainMenuWindow>();
    t.Image("Background", "Backdrop");
    engine::RectTransform* barRect = engine::UIFactory::CreateObject("TabBar", &root);
    TabSystem::BuildTemplate(barRect->GetObject());
    // The tab bar has to be built first, because the Home page comes from its template. The result
    // is dereferenced unchecked, so "Pages/Home" must exist there, while the coins panel and gift
    // button below may be missing.
    engine::Object& home = *barRect->GetObject().Find("Pages/Home");
    if (engine::Object* coins = home.Find("CoinsPanel")) w->_coinsPanel = coins->GetComponent<CoinsPanel>();
    if (engine::Object* gift = home.Find("GiftButton")) w->_buttonGift = gift->GetComponent<Client::GiftMenuButton>();

    // The menu's own parts on the Home page; their layout is below "Home".
    lm::UiTemplate h(home, "Windows/MainMenuWindow");
    h.Button("Settings", "SettingsButton").Bind(w->_buttonSettings);
    h.Button("NoAds", "NoAdsButton").Bind(w->_buttonNoAds);
    h.Group("Pet");
    engine::Object& pet = h.Last();
    h.Group("Puppy");
    w->_petView = Client::PetView::Build(h.Last());
    h.End();
    h.Image("Toy", "PetToy");
    w->_toyObject = &h.Last();
    engine::CanvasGroup* promptGroup = nullptr;
    engine::Text* promptText = nullptr;
    h.Panel("Prompt", "TooltipPanel").With<engine::CanvasGroup>(&promptGroup).With<MenuPetPrompt>(&w->_menuPetPrompt);
    h.Label("Text", "Caption", "").Bind(promptText).End();
    // The two locals are filled by With and Bind above, so the prompt can take its parts only
    // after the label is built.
    w->_menuPetPrompt->SetParts(promptText, promptGroup);
    h.End();
    (void)pet;

    h.Group("GiftProgress").Group("Bar").End();
    w->_giftProgress = lm::GiftProgressView::Build(h.Last());
    h.End();

    h.Panel("CounterBonesView", "CostBadge");
    w->_counterBones = &h.Last();
    h.Label("Title", "BadgeText", "").Bind(w->_bonesTitle).End();
    // Starts hidden; UpdateView turns it on while the pet is hungry.
    w->_counterBones->SetActive(false);

    // Last, so it is drawn over the pet when the banner lifts it.
    h.Button("Play", "GreenButton").Bind(w->_buttonPlay);
    // Taken now because h.Last() moves on with each new element, and both labels below still have
    // to be put under this button.
    engine::Object& play = h.Last();
    // Rises with the tab bar while the banner shows.
    play.AddComponent<lm::BannerAreaOffset>();
    h.Label("Caption", "Title", "").Bind(w->_textButtonPlay);
    Under(h.Last(), play);
    h.Label("Description", "Caption", "").Bind(w->_textButtonPlayDescription);
    Under(h.Last(), play);
}

// ---- life

void MainMenuWindow::Inject(const engine::di::Scope& scope) { _appData = &scope.Resolve<AppData>(); }

void MainMenuWindow::Awake() { BaseWindowAnimatedMultiple::Awake(); }

void MainMenuWindow::Start() {
    // Draws the current state once; the subscriptions below only report later changes.
    UpdateView();
    // The events and buttons keep their callbacks, so each one asks this weak handle for the
    // window and does nothing once it is gone.
    const engine::Weak<MainMenuWindow> self(this);
    auto refresh = [self] {
        if (MainMenuWindow* w = self.Get()) w->UpdateView();
    };
    // A failed fetch brings no new values, so the view is left alone.
    _connections += Remote::OnFetchComplete.Connect([refresh](bool isFetched) {
        if (isFetched) refresh();
    });
    _connections += lm::LocalizationManager::OnChangeLanguageEvent.Connect(refresh);
    _connections += lm::StoreManager::OnNoAdsChanged.Connect([self](bool isNoAds) {
        if (MainMenuWindow* w = self.Get()) w->OnNoAdsChanged(isNoAds);
    });
    _connections += lm::ShopWindow::OnClosedWindow.Connect(refresh);
    _connections += lm::ShopWindow::OnStartOpenWindow.Connect([self] {
        if (MainMenuWindow* w = self.Get()) w->StopPetSound();
    });
    // The button listeners are not kept in _connections, unlike the event subscriptions; they rely
    // on the weak handle alone.
    if (_buttonSettings) _buttonSettings->onClick().Add([self] {
        if (MainMenuWindow* w = self.Get()) w->OnClickSettings();
    });
    if (_buttonPlay) _buttonPlay->onClick().Add([self] {
        if (MainMenuWindow* w = self.Get()) w->OnClickPlayButton();
    });
    if (_buttonNoAds) _buttonNoAds->onClick().Add([self] {
        if (MainMenuWindow* w = self.Get()) w->OnClickRemoveAds();
    });
    if (_buttonGift) _connections += _buttonGift->OnClickEvent.Connect([self] {
        if (MainMenuWindow* w = self.Get()) w->OnClickGift();
    });
    if (_coinsPanel) _coinsPanel->OnActivate();
}

void MainMenuWindow::OnDestroy() {
    // The static events outlive this window, so its subscriptions are dropped before the base
    // class tears down.
    _connections.Clear();
    BaseWindowAnimatedMultiple::OnDestroy();
}

// ---- view

void MainMenuWindow::Initialize(float delayPetPrompt) {
    UpdateView();
    PreInitializePetPrompt();
    // Only stored here; OnShowed reads it when the show has finished, so Initialize has to run
    // before that for the delay to count.
    _delayPetPrompt = delayPetPrompt;
}

void MainMenuWindow::UpdateView() {
    if (_buttonNoAds) _buttonNoAds->GetObject().SetActive(!lm::StoreManager::IsNoAds());
    if (_buttonGift) _buttonGift->UpdateView();
    if (_coinsPanel) _coinsPanel->UpdateView(Client::CurrencyType::Coin);
    if (_counterBones) {
        // The same three conditions as IsPetSad, so the counter shows in just the states where
        // OnStartShow picks a sad animation. The title reads owned over needed, for example "3/5"
        // with 3 bones when a feed takes 5.
        _counterBones->SetActive(PetManager::IsActive() && PetManager::IsHungry() && AppData::PetTutorialShowed());
        if (_bonesTitle)
            _bonesTitle->SetText(lm::FormatText("{0}/{1}", Client::BonesManager::BonesCount(),
                                                Client::BonesManager::BonesForFeed()));
    }
    SetPlayButtonText();
    if (_giftProgress) {
        const auto [levelCurrent, levelToGift] =
            Client::Scripts::GiftProgress::ReturnLastAndCurrentInfo(AppData::ClassicGamesEnded());
        _giftProgress->Initialize(levelCurrent, levelToGift);
    }
}

void MainMenuWindow::SetPlayButtonText() {
    if (!_textButtonPlay) {
        engine::Log::Error("MainMenuWindow : SetPlayButtonText : _textButtonPlay == null");
        return;
    }
    if (!_textButtonPlayDescription) {
        engine::Log::Error("MainMenuWindow : SetPlayButtonText : _textButtonPlayDescription == null");
        return;
    }
    // Without AppData there is no saved progress to continue, so the first caption is used.
    const bool saved = _appData && _appData->IsExistCurrentProgress();
    _textButtonPlay->SetText(lm::LocalizationManager::TranslateKey(saved ? _keyStart2 : _keyStart1, false));
    // The count of ended games doubles as the index of the next level, and players see it from 1:
    // after 4 ended games the label ends in 5 while StartGame asks for level 4. Only the
    // translated word is upper-cased.
    _textButtonPlayDescription->SetText(lm::FormatText(
        "{0} {1}", lm::Rule::ToUpper(lm::LocalizationManager::TranslateKey(_keyStartDescr, false)),
        AppData::ClassicGamesEnded() + 1));
}

void MainMenuWindow::PreInitializePetPrompt() {
    if (!_menuPetPrompt) return;
    // The prompt appears only once ads are removed. The active state set here is the answer
    // OnShowed and OnBoughtRemoveAds look at before they call Show, so this method has to run
    // before them.
    if (!lm::StoreManager::IsNoAds()) {
        _menuPetPrompt->GetObject().SetActive(false);
        return;
    }
    _menuPetPrompt->GetObject().SetActive(true);
    const bool content = PetManager::IsActive() && !PetManager::IsHungry();
    // A contented pet draws from the texts numbered from 1, a hungry or inactive one from those
    // numbered from 6. An n of 7 gives the key "menu_pet_title_7".
    const int n = content ? engine::Random::Range(1, 6) : engine::Random::Range(6, 11);
    _menuPetPrompt->PreInitialize(lm::LocalizationManager::TranslateKey(lm::FormatText(kPetTitleKey, n)));
}

void MainMenuWindow::OnNoAdsChanged(bool /*isNoAds*/) { UpdateView(); }

// ---- window operations

void MainMenuWindow::OnStartShow() {
    BaseWindowAnimatedMultiple::OnStartShow();
    if (!_petView) return;
    auto toy = [this](bool visible) {
        if (_toyObject) _toyObject->SetActive(visible);
    };
    // Read once, so the animation, the toy and the sound all follow the same state even though
    // several managers are asked.
    const bool sad = IsPetSad();
    // The first show of this window plays a waking animation with a delayed sound; later shows go
    // straight to the sad or happy animation and start no sound.
    if (!_isShowedUnsleep) {
        if (sad) {
            toy(true);
            _petView->PlayAnimation(PetAnimations::unsleep_to_sad);
            _petView->PlaySoundForAnimation(kPetSoundDelay, Sound::Sad);
        } else {
            const bool ball = engine::Random::Range(0, 2) == 1;
            // The toy object and the ball animations exclude each other: a ball animation hides
            // the toy, the plain happy one shows it.
            toy(!ball);
            _petView->PlayAnimation(ball ? PetAnimations::unsleep_to_happy_ball : PetAnimations::unsleep_to_happy);
            _petView->PlaySoundForAnimation(kPetSoundDelay, Sound::WinScreenHappyBark);
        }
        // Set only when a pet view exists, because the method returns earlier without one.
        _isShowedUnsleep = true;
        return;
    }
    if (sad) {
        toy(true);
        _petView->PlayAnimation(PetAnimations::sad);
        return;
    }
    const bool ball = engine::Random::Range(0, 2) == 1;
    toy(!ball);
    _petView->PlayAnimation(ball ? PetAnimations::happy_ball : PetAnimations::happy);
}

void MainMenuWindow::OnShowed() {
    BaseWindowAnimatedMultiple::OnShowed();
    // An inactive prompt means PreInitializePetPrompt decided against it, so it is not shown.
    if (_menuPetPrompt && _menuPetPrompt->GetObject().ActiveSelf()) _menuPetPrompt->Show(_delayPetPrompt);
}

void MainMenuWindow::OnHided() { BaseWindowAnimatedMultiple::OnHided(); }

void MainMenuWindow::StopPetSound() {
    if (_petView) _petView->StopSound();
}

// ---- buttons

void MainMenuWindow::InstallMenuOpener() {
    // The opener captures nothing and gets the windows manager as its argument, so it stays usable
    // after any one menu is destroyed.
    lm::SettingsWindow::SetMenuOpener([](lm::IWindowsManager& windows) {
        windows.OpenWindow<MainMenuWindow>([](MainMenuWindow* menu) { menu->Initialize(0.0f); });
    });
}

void MainMenuWindow::OnClickSettings() {
    StopPetSound();
    if (_windowsManager) _windowsManager->OpenWindow<lm::SettingsWindow>()->Initialize({}, false);
}

void MainMenuWindow::OnClickPlayButton() {
    StopPetSound();
    StartGame();
}

void MainMenuWindow::OnClickRemoveAds() {
    StopPetSound();
    if (!_windowsManager) return;
    const engine::Weak<MainMenuWindow> self(this);
    auto bought = [self](bool success) {
        if (MainMenuWindow* w = self.Get()) w->OnBoughtRemoveAds(success);
    };
    // Checked before the loading window opens, so the offline path has no loading window to close.
    if (!lm::NetworkConnectionChecker::IsConnected()) {
        _windowsManager->OpenWindow<lm::OopsWindow>([self](lm::OopsWindow* oops) {
            oops->Initialize(
                [self] {
                    // Runs the whole method again, so a retry that is still offline ends at the
                    // oops window once more.
                    if (MainMenuWindow* w = self.Get()) w->OnClickRemoveAds();
                },
                nullptr);
        });
        return;
    }
    // Opened before the purchase starts, so that OnBoughtRemoveAds finds it to close even if the
    // result comes back at once.
    _windowsManager->OpenWindow<lm::LoadingWindow>();
    const lm::BuyProductSink sink("no_ads", kRemoveAdsProduct);
    const std::vector<lm::BuyProductSource> sources{lm::BuyProductSource("no_ads", kRemoveAdsProduct, "unit", 1)};
    lm::StoreManager::BuyProduct(kRemoveAdsProduct, Client::GameConstants::PurchasePlacement::MainMenu, sink, sources,
                                 bought);
}

void MainMenuWindow::OnBoughtRemoveAds(bool success) {
    // Closed on success and failure alike; after a failure the menu stays as it was.
    if (_windowsManager) _windowsManager->Close<lm::LoadingWindow>();
    if (!success) return;
    UpdateView();
    // Ads are now off, so the prompt that was switched off may become active. The menu has already
    // been shown and OnShowed will not run for this, which is why Show is called here, with no
    // delay.
    PreInitializePetPrompt();
    if (_menuPetPrompt && _menuPetPrompt->GetObject().ActiveSelf()) _menuPetPrompt->Show(0.0f);
}

void MainMenuWindow::OnClickGift() {
    if (_windowsManager) lm::ShopWindow::Open(*_windowsManager, kGiftPlacement, nullptr);
}

// ---- the next level

void MainMenuWindow::StartGame() {
    // A second tap during a start ends here. The flag is set before the branches below, so it
    // already holds while a level is being loaded or downloaded.
    if (_isStarting || !_appData || !_windowsManager) return;
    _isStarting = true;
    const int n = AppData::ClassicGamesEnded();
    const engine::Weak<MainMenuWindow> self(this);
    // The device comes first, so a level that is already stored starts without a connection.
    if (_appData->IsExistLevel(n)) {
        _appData->LoadLocalLevel(
            n,
            [self](std::optional<lm::ProgressManager::LevelModel> level) {
                if (MainMenuWindow* w = self.Get()) w->OpenNewGameWindow(std::move(level));
            },
            false);
        return;
    }
    if (lm::NetworkConnectionChecker::IsConnected()) {
        StartDownload(n);
        return;
    }
    // Cleared before the oops window opens; otherwise its retry would be stopped by the guard at
    // the top.
    _isStarting = false;
    _windowsManager->OpenWindow<lm::OopsWindow>([self](lm::OopsWindow* oops) {
        oops->Initialize(
            [self] {
                if (MainMenuWindow* w = self.Get()) w->StartGame();
            },
            nullptr);
    });
}

void MainMenuWindow::StartDownload(int levelNumber) {
    // The menu closes at the end of this method while the download goes on, so the manager and
    // AppData are copied into locals for the callbacks instead of being read through the menu.
    // They are plain pointers and must outlive the download; the menu and the loader are held
    // weakly.
    lm::IWindowsManager* windows = _windowsManager;
    const engine::Weak<MainMenuWindow> self(this);
    AppData* appData = _appData;
    windows->OpenWindow<lm::LevelLoaderWindow>([self, windows, appData, levelNumber](lm::LevelLoaderWindow* loader) {
        const engine::Weak<lm::LevelLoaderWindow> weakLoader(loader);
        // The download is handed to the loader window as a callback and so belongs to its
        // Initialize, not to this method.
        loader->Initialize([self, windows, appData, levelNumber, weakLoader] {
            appData->PreloadLevel(levelNumber, AppData::LevelExpected(), nullptr,
                                  [self, windows, appData, levelNumber, weakLoader](bool saved) {
                                      auto failed = [self] {
                                          if (MainMenuWindow* w = self.Get()) w->ShowAgainAfterFailedLoad();
                                      };
                                      // There are two ways to fail: the file was not saved, or it
                                      // was saved but gives no level when read back. Both bring
                                      // the menu back through the same lambda.
                                      if (!saved) {
                                          failed();
                                          return;
                                      }
                                      appData->LoadLocalLevel(
                                          levelNumber,
                                          [self, windows, weakLoader, failed](
                                              std::optional<lm::ProgressManager::LevelModel> level) {
                                              if (!level) {
                                                  failed();
                                                  return;
                                              }
                                              // Static, so the game can open even if the menu is
                                              // gone by now. The loader, not the menu, is the
                                              // window to close here.
                                              OpenGameScreen(*windows, std::move(level), weakLoader.Get(), [self] {
                                                  if (MainMenuWindow* w = self.Get()) w->_isStarting = false;
                                              });
                                          },
                                          false);
                                  });
        });
    });
    // Has to come before Close, so that the menu leaves with the alpha animation.
    PreInitializeAnimation(lm::AnimationWindowType::alpha, lm::Side::Right, lm::Side::Left);
    windows->Close(this);
}

void MainMenuWindow::ShowAgainAfterFailedLoad() {
    // Lets the play button work again, even when there is no manager to show the menu with.
    _isStarting = false;
    if (!_windowsManager) return;
    // The menu was closed when the download began, so it is fetched from the manager again, and
    // that instance is the one refreshed and shown.
    MainMenuWindow* menu = _windowsManager->GetWindow<MainMenuWindow>();
    menu->PreInitializeAnimation(lm::AnimationWindowType::alpha, lm::Side::Right, lm::Side::Left);
    menu->UpdateView();
    menu->PreInitializePetPrompt();
    // Set before ShowWindow, because OnShowed reads it; the prompt then comes without a wait.
    menu->_delayPetPrompt = 0.0f;
    // The menu is shown before the loader closes, so the screen is not left without a window
    // between the two.
    _windowsManager->ShowWindow(menu);
    _windowsManager->Close<lm::LevelLoaderWindow>();
}

// The end of StartGame's local branch. `_isStarting` stays set until the game screen has been
// shown, so taps while the overlay comes up do nothing.
void MainMenuWindow::OpenNewGameWindow(std::optional<lm::ProgressManager::LevelModel> levelModel) {
    if (!_windowsManager) return;
    const engine::Weak<MainMenuWindow> self(this);
    // A missing record goes as it is: the game screen reports it and brings the menu back.
    OpenGameScreen(*_windowsManager, std::move(levelModel), this, [self] {
        if (MainMenuWindow* w = self.Get()) w->_isStarting = false;
    });
}

void MainMenuWindow::OpenGameScreen(lm::IWindowsManager& windows, std::optional<lm::ProgressManager::LevelModel> level,
                                    lm::BaseWindow* toClose, std::function<void()> onShown) {
    lm::IWindowsManager* manager = &windows;
    // The window may go while the overlay is coming up; it is then simply not closed.
    const engine::Weak<lm::BaseWindow> closing(toClose);
    // The overlay may run this after the function has returned, so the level and onShown are moved
    // into the lambda. The manager is a plain pointer and has to live until then.
    auto show = [manager, closing, level = std::move(level), onShown = std::move(onShown)] {
        auto* screen = manager->GetWindow<Client::UIGameScreen>();
        // The screen gets its level before it is shown, and the old window closes only after that,
        // so the game screen is already up when it goes.
        screen->Initialize(level, 1, false, false, true, false);
        manager->ShowFastWindow(screen);
        screen->OpenPetTutorial();
        if (lm::BaseWindow* w = closing.Get()) manager->CloseFast(w);
        if (onShown) onShown();
        // The overlay is hidden from the interstitial's callback and stays up until then; the bool
        // is ignored, so it goes whether or not an ad was shown.
        lm::AdsManager::ShowInterstitial(Client::GameConstants::AdsPlacement::LevelStart,
                                         [](bool) { HideWhiteScreen(); });
    };
    // Without an overlay the same steps run at once, inside this call, and HideWhiteScreen later
    // finds nothing to hide.
    if (auto* white = lm::WhiteScreen::Instance())
        white->Show(std::move(show));
    else
        show();
}

}  // namespace UI
