// The main menu over the game's root scope: its play button's texts, the
// pet prompt, the start of the next level (shipped, not on the device and
// offline, hosts down, a double tap) and what a destroyed menu still hears.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/DM.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Object.h"
#include "engine/di/Scope.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "game/AppData.h"
#include "game/RemoteKey.h"
#include "game/screen/UIGameScreen.h"
#include "monetisation/store/StoreManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "support/GameWindowsHarness.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/Rule.h"
#include "ui/menu/MainMenuWindow.h"
#include "ui/menu/MenuPetPrompt.h"
#include "ui/popups/LevelLoaderWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/windows/ShopWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::AppData;
using lmtest::FrameDriver;
using UI::MainMenuWindow;
using H = lmtest::GameWindowsHarness;

constexpr const char* kHome = "TabBar/Pages/Home/";

std::string TextOf(MainMenuWindow* menu, const std::string& part) {
    engine::Object* o = menu->GetObject().Find(kHome + part);
    EXPECT_NE(o, nullptr) << part;
    return o ? o->GetComponent<engine::Text>()->text() : std::string();
}

bool Shown(MainMenuWindow* menu, const std::string& part) {
    engine::Object* o = menu->GetObject().Find(kHome + part);
    return o && o->ActiveInHierarchy();
}

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        engine::native::SetConnectivity(net);
        // One level host, on a loopback port where nothing listens.
        engine::Resources::SetOverrides(
            {{"Configs/ScriptablePaths", {{"_serverDefaultUrls", engine::Json::array({"http://127.0.0.1:9/"})}}}});
        h.emplace();
        FrameDriver::Steps(5);
        lm::DM::Initialize();
    }
    MainMenuWindow* Open(int completedLevels = 0) {
        AppData::SetClassicGamesEnded(completedLevels);
        menu = h->Windows().OpenWindow<MainMenuWindow>([](MainMenuWindow* m) { m->Initialize(0.0f); });
        H::Settle();
        return menu;
    }
    AppData& Data() const { return h->Scope().Resolve<AppData>(); }
    int Screens() const { return h->Windows().IsOpened<Client::UIGameScreen>() ? 1 : 0; }

    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::optional<H> h;
    MainMenuWindow* menu = nullptr;
};

TEST_F(MainMenu, TheCaptionOffersToContinueOnlyWithASavedLevel) {
    Open();
    const std::string fresh = lm::LocalizationManager::TranslateKey(MainMenuWindow::_keyStart1);
    const std::string resume = lm::LocalizationManager::TranslateKey(MainMenuWindow::_keyStart2);
    ASSERT_NE(fresh, resume);
    EXPECT_EQ(TextOf(menu, "Play/Caption"), fresh);
    const std::string progress = Data().ProgressSaveFilePath();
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
    EXPECT_GE(caption->anchoredPosition().y - line->anchoredPosition().y,
              (caption->rect().height + line->rect().height) / 2)
        << "the two lines do not overlap";
}

// The banner's room: the tab bar and the play button rise by its height
// together, so the bar never covers the button, and drop back when it goes.
TEST_F(MainMenu, ThePlayButtonRisesWithTheTabBarWhileTheBannerShows) {
    h->Ads().bannerHeight = 300;
    Open();
    auto y = [&](const std::string& path) {
        return menu->GetObject().Find(path)->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    };
    const float playAt = y(std::string(kHome) + "Play");
    const float barAt = y("TabBar/Bar");
    h->Ads().bannerHeight = 0;
    h->Ads().bannerEnableChange.Invoke(false);
    EXPECT_FLOAT_EQ(playAt - y(std::string(kHome) + "Play"), 300.0f);
    EXPECT_FLOAT_EQ(barAt - y("TabBar/Bar"), 300.0f);
    h->Ads().bannerHeight = 300;
    h->Ads().bannerEnableChange.Invoke(true);
    EXPECT_FLOAT_EQ(y(std::string(kHome) + "Play"), playAt);
    EXPECT_FLOAT_EQ(y("TabBar/Bar"), barAt);
}

TEST_F(MainMenu, TheLevelLineNamesTheNextLevel) {
    const std::string line =
        lm::Rule::ToUpper(lm::LocalizationManager::TranslateKey(MainMenuWindow::_keyStartDescr));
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
    EXPECT_FALSE(Shown(menu, "Pet/Prompt"));
    EXPECT_TRUE(Shown(menu, "NoAds"));
}

TEST_F(MainMenu, TheSettingsButtonOpensTheSettingsOverTheMenu) {
    Open();
    H::Press(menu, (std::string(kHome) + "Settings").c_str());
    H::Settle();
    EXPECT_TRUE(h->Windows().IsOpened<lm::SettingsWindow>());
    EXPECT_TRUE(h->Windows().IsOpened<MainMenuWindow>());
}

TEST_F(MainMenu, AShippedLevelOpensTheGameScreenAndClosesTheMenu) {
    Open(3);
    H::Press(menu, (std::string(kHome) + "Play").c_str());
    H::Settle();
    EXPECT_EQ(Screens(), 1);
    EXPECT_FALSE(h->Windows().IsOpened<MainMenuWindow>());
    EXPECT_FALSE(menu->IsStarting());
}

TEST_F(MainMenu, ADoubleTapStartsOneLevel) {
    Open(3);
    const std::string play = std::string(kHome) + "Play";
    H::Press(menu, play.c_str());
    EXPECT_TRUE(menu->IsStarting());
    H::Press(menu, play.c_str());
    H::Settle();
    int screens = 0;
    for (lm::BaseWindow* w : h->Windows().Windows())
        if (dynamic_cast<Client::UIGameScreen*>(w)) ++screens;
    EXPECT_EQ(screens, 1);
}

TEST_F(MainMenu, OfflineWithoutTheLevelOpensTheOopsWindowWhoseRetryStartsAgain) {
    net->SetOnline(false);
    Open(200);
    H::Press(menu, (std::string(kHome) + "Play").c_str());
    H::Settle();
    ASSERT_TRUE(h->Windows().IsOpened<lm::OopsWindow>());
    EXPECT_FALSE(h->Windows().IsOpened<lm::LevelLoaderWindow>());
    EXPECT_FALSE(menu->IsStarting()) << "the oops window ends the start";
    AppData::SetClassicGamesEnded(2);  // the level is on the device now
    auto* oops = dynamic_cast<lm::OopsWindow*>(h->Windows().TopWindow());
    ASSERT_NE(oops, nullptr);
    H::Press(oops, "Panel/TryAgain");
    H::Settle();
    EXPECT_EQ(Screens(), 1);
}

TEST_F(MainMenu, UnreachableHostsBringTheMenuBack) {
    Open(200);
    H::Press(menu, (std::string(kHome) + "Play").c_str());
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return !menu->IsStarting(); }, 60 * 30));
    H::Settle();
    EXPECT_TRUE(h->Windows().IsOpened<MainMenuWindow>());
    EXPECT_FALSE(h->Windows().IsOpened<lm::LevelLoaderWindow>());
    EXPECT_EQ(Screens(), 0);
    EXPECT_FLOAT_EQ(menu->DelayPetPrompt(), 0.0f);
}

TEST_F(MainMenu, ADestroyedMenuHearsNoMoreEvents) {
    Open();
    const std::size_t fetches = lm::RemoteConfigManager<lm::RemoteKey>::OnFetchComplete.Count();
    const std::size_t languages = lm::LocalizationManager::OnChangeLanguageEvent.Count();
    const std::size_t noAds = lm::StoreManager::OnNoAdsChanged.Count();
    const std::size_t closed = lm::ShopWindow::OnClosedWindow.Count();
    const std::size_t opening = lm::ShopWindow::OnStartOpenWindow.Count();
    engine::Object::Destroy(&menu->GetObject());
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

}  // namespace
