/*
 * Fills the template registry with the builder functions of the interface, in one static pass that
 * keeps no state of its own. Two routes are used: a few templates are registered directly under a
 * name the class supplies, and the windows go through WindowTemplates, which is given the window
 * type along with the builder. No call uses the result of another. The builders are handed over by
 * address and are not called here.
 */
#include "ui/menu/MainMenuWindow.h"
#include "ui/UiTemplates.h"

#include "engine/templates/TemplateRegistry.h"
#include "game/screen/UIGameScreen.h"
#include "game/windows/ChangeBrushesWindow.h"
#include "game/windows/ConfirmSkipLevelWindow.h"
#include "game/windows/EndLevelWindow.h"
#include "game/tutorial/UITutorialScreen.h"
#include "game/windows/EndLevelWindowTutor.h"
#include "monetisation/consent/GDPRWindow.h"
#include "ui/popups/LevelLoaderWindow.h"
#include "ui/popups/LoadingWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/popups/RateUsWindow.h"
#include "ui/moregames/MoreGamesWebViewWindow.h"
#include "ui/settings/AboutWindow.h"
#include "ui/settings/ConfirmEraseWindow.h"
#include "ui/settings/EraseDataWindow.h"
#include "ui/settings/PrivacyPoliceWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/FreeGemsWindow.h"
#include "ui/windows/NoRewardsTodayWindow.h"
#include "ui/windows/NotEnoughCoinsWindow.h"
#include "ui/windows/PetEatingWindow.h"
#include "ui/windows/PetTutorialWindow.h"
#include "ui/windows/SpecialGiftWindow.h"
#include "ui/windows/ShopWindow.h"
#include "ui/tabbar/PaginationItem.h"
#include "ui/tabbar/TabSystem.h"
#include "game/bonus/BonusGiftWindow.h"
#include "ui/windows/WindowTemplates.h"
#include "ui/windows/WindowsManager.h"

namespace lm {

// A new window needs its header included above and one line below. The type is named twice in such
// a line, as template argument and as owner of BuildTemplate, and the two must stay the same
// class, or one window's template would be registered for another.
void UiTemplates::Register() {
    using engine::templates::TemplateRegistry;
    // The explicit std::string makes the key here; a constant held as std::string_view, for
    // example, would not convert to a string parameter by itself.
    TemplateRegistry::Register(std::string(WindowsManager::kTemplateName), &WindowsManager::BuildTemplate);
    TemplateRegistry::Register(std::string(WhiteScreen::kTemplateName), &WhiteScreen::BuildTemplate);
    // This window takes the direct route, so its key is its own kTemplateName, without the prefix
    // of the window templates.
    TemplateRegistry::Register(std::string(GDPRWindow::kTemplateName), &GDPRWindow::BuildTemplate);
    TemplateRegistry::Register(UI::TabSystem::kTemplateName, &UI::TabSystem::BuildTemplate);
    TemplateRegistry::Register(UI::PaginationItem::kTemplateName, &UI::PaginationItem::BuildTemplate);

    WindowTemplates::Register<OopsWindow>(&OopsWindow::BuildTemplate);
    WindowTemplates::Register<LevelLoaderWindow>(&LevelLoaderWindow::BuildTemplate);
    WindowTemplates::Register<LoadingWindow>(&LoadingWindow::BuildTemplate);
    WindowTemplates::Register<RateUsWindow>(&RateUsWindow::BuildTemplate);
    WindowTemplates::Register<Client::ConfirmSkipLevelWindow>(&Client::ConfirmSkipLevelWindow::BuildTemplate);
    WindowTemplates::Register<Client::ChangeBrushesWindow>(&Client::ChangeBrushesWindow::BuildTemplate);
    WindowTemplates::Register<PetEatingWindow>(&PetEatingWindow::BuildTemplate);
    WindowTemplates::Register<PetTutorialWindow>(&PetTutorialWindow::BuildTemplate);
    WindowTemplates::Register<NoRewardsTodayWindow>(&NoRewardsTodayWindow::BuildTemplate);
    // The game screen goes by the window route too, just like the pop-ups around it.
    WindowTemplates::Register<Client::UIGameScreen>(&Client::UIGameScreen::BuildTemplate);
    WindowTemplates::Register<Client::EndLevelWindow>(&Client::EndLevelWindow::BuildTemplate);
    WindowTemplates::Register<Client::EndLevelWindowTutor>(&Client::EndLevelWindowTutor::BuildTemplate);
    // The UI inside this name lies under Client::Scripts and is a different namespace from the
    // lm::UI that holds TabSystem and MainMenuWindow, so the full path is needed.
    WindowTemplates::Register<Client::Scripts::UI::UI::Screens::UITutorialScreen>(
        &Client::Scripts::UI::UI::Screens::UITutorialScreen::BuildTemplate);
    WindowTemplates::Register<FreeGemsWindow>(&FreeGemsWindow::BuildTemplate);
    WindowTemplates::Register<SpecialGiftWindow>(&SpecialGiftWindow::BuildTemplate);
    WindowTemplates::Register<NotEnoughCoinsWindow>(&NotEnoughCoinsWindow::BuildTemplate);
    WindowTemplates::Register<SettingsWindow>(&SettingsWindow::BuildTemplate);
    WindowTemplates::Register<AboutWindow>(&AboutWindow::BuildTemplate);
    WindowTemplates::Register<EraseDataWindow>(&EraseDataWindow::BuildTemplate);
    WindowTemplates::Register<ConfirmEraseWindow>(&ConfirmEraseWindow::BuildTemplate);
    WindowTemplates::Register<PrivacyPoliceWindow>(&PrivacyPoliceWindow::BuildTemplate);
    WindowTemplates::Register<MoreGamesWebViewWindow>(&MoreGamesWebViewWindow::BuildTemplate);
    WindowTemplates::Register<ShopWindow>(&ShopWindow::BuildTemplate);
    WindowTemplates::Register<Client::BonusGiftWindow>(&Client::BonusGiftWindow::BuildTemplate);
    WindowTemplates::Register<UI::MainMenuWindow>(&UI::MainMenuWindow::BuildTemplate);
}

}  // namespace lm
