// The whole game run headless as a player starts it (no --scene), on a warm
// data folder: the Shop tab with a coin pack and the removal of ads bought
// through the store's confirmation window, then the shop left with the
// mock-up's rewarded ad ready, which offers the bonus gift; and settings,
// about and the two erase confirmations, after which the program ends by
// itself, leaving nothing but the emptied preference store and nothing
// outside the folder touched, so the next run is a first start. The runs
// leave their screenshots in the build folder's e2e-shots/.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "runtime/DateTime.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/VersionManager.h"
#include "support/GameRun.h"

namespace {

using lmtest::GameConfig;
using Json = nlohmann::json;

const std::string kBar = "//MainMenuWindow/TabBar/Bar/";
const std::string kHome = "//MainMenuWindow/TabBar/Pages/Home/";
const std::string kShop = "//MainMenuWindow/TabBar/Pages/Shop/ShopWindow/";
const std::string kGift = "//BonusGiftWindow/Panel/";
const std::string kReward = "MockupAdsCanvas/MockupAdsReward/";

GameConfig Config() { return {.interstitials = false}; }

// The cream background under the window manager's shadow (black at 0.7).
constexpr lmtest::Rgb kShadowed = {74, 72, 68};

std::string Shot(const std::string& name) { return "screenshot " + lmtest::ShotPath(name) + "\n"; }

// A purchase through the store's confirmation window, the loading window gone.
std::string Buy(const std::string& tile) {
    return "tap " + tile + "\n"
           "wait-until StoreConfirm/Buy clickable 120\n"
           "tap StoreConfirm/Buy\n"
           "wait-until //LoadingWindow inactive 120\n"
           "seconds 1\n";
}

TEST(WholeGame, TheShopSellsCoinsAndNoAdsAndLeavingItOffersTheBonusGiftOnce) {
    lmtest::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(lmtest::MakeWarmFolder(dir, Config()));
    const int giftsBefore = lmtest::CountEvents(dir, "bonus_gift_popup_show");
    const std::string script =
        lmtest::BootedScript() + "wait-until " + kHome + "Play clickable 300\n" +
        "expect-text " + kHome + "CoinsPanel/Row/Count 50\n" +
        "expect-active " + kHome + "NoAds\n" +
        "expect-active MockupAdsCanvas/MockupAdsBanner\n" +
        // The banner shows: the tab bar stands above it.
        "tap " + kBar + "Shop\n" +
        "wait-until " + kShop + "Content/Coins/Product_0 clickable 120\n" +
        "expect-text " + kShop + "Content/Coins/Product_0/Counter 100\n" +
        "seconds 0.5\n" + Shot("shop") +
        Buy(kShop + "Content/Coins/Product_0") +
        "expect-text " + kShop + "CoinsPanel/Row/Count 150\n" +
        Buy(kShop + "Content/RemoveAds") +
        "expect-inactive " + kShop + "Content/RemoveAds\n" +
        "expect-active " + kShop + "DogNoAds\n" +
        "expect-inactive " + kHome + "NoAds\n" +
        "expect-inactive MockupAdsCanvas/MockupAdsBanner\n" +
        // A press on the Home tab that turns into a drag; the bar is at the
        // bottom again (1740 to 1920), Home's button from x 20 to 520.
        "down 200 1830\n"
        "move 240 1834\n"
        "move 300 1838\n"
        "up 340 1840\n" +
        "wait-until " + kGift + "Page1/Take clickable 120\n" +
        "expect-text " + kGift + "Page1/Take/Label Get 20\n" +
        "seconds 0.5\n" + Shot("bonus_gift") +
        "tap " + kGift + "Page1/Take\n" +
        "wait-until " + kReward + "Reward clickable 120\n" +
        "tap " + kReward + "Reward\n" +
        "tap " + kReward + "Close\n" +
        "wait-until " + kGift + "Page2/Collect clickable 120\n" +
        "expect-text " + kGift + "Page2/Coins +20\n" +
        "tap " + kGift + "Page2/Collect\n" +
        "wait-until //BonusGiftWindow inactive 120\n" +
        "wait-until " + kHome + "Play clickable 120\n" +
        "seconds 1\n" +
        "expect-inactive //BonusGiftWindow\n" +
        "expect-text " + kHome + "CoinsPanel/Row/Count 170\n";
    const auto r = lmtest::RunGame(dir, script, Config());
    ASSERT_EQ(r.code, 0) << r.err;

    EXPECT_EQ(lmtest::CountEvents(dir, "bonus_gift_popup_show") - giftsBefore, 1) << "one gift for one press";
    std::vector<std::string> bought;
    for (const Json& call : lmtest::LogLines(dir, "store.jsonl"))
        if (call.value("op", "") == "confirm_window" && call.value("answer", "") == "buy")
            bought.push_back(call.value("product", ""));
    EXPECT_EQ(bought, (std::vector<std::string>{"coins_small_pack", "remove_ads"}));
    std::vector<std::string> rewarded;
    for (const Json& e : lmtest::LogLines(dir, "firebase.jsonl"))
        if (e.value("op", "") == "event" && e.value("name", "") == "ads_rewarded_impression")
            rewarded.push_back(e["params"].value("placement", ""));
    EXPECT_EQ(rewarded, (std::vector<std::string>{"bonus_gift_rewarded"}));

    lmtest::ExpectPixels({
        {"the small pack's green price", "shop", 108, 641, {61, 160, 75}, true},
        {"the remove-ads tile", "shop", 150, 330, {145, 120, 230}, true},
        {"the Shop tab, current", "shop", 405, 730, {63, 163, 77}, true},
        {"the background, no white overlay", "shop", 20, 280, lmtest::kCream, true},
        {"the dimmed surround", "bonus_gift", 10, 10, kShadowed, true},
        {"the dimmed surround, lower right", "bonus_gift", 530, 800, kShadowed, true},
        {"the take button, green", "bonus_gift", 160, 600, {95, 192, 89}, true},
        {"the pop-up's panel", "bonus_gift", 80, 500, {255, 255, 255}, true},
    });
}

// Days that stand for the dates the erase must replace.
const lm::DateTime kOldDay(2020, 1, 2);

std::optional<lm::DateTime> StoredDate(const engine::PrefsStore& prefs, const char* key) {
    return lm::PlayerPrefsExtensions::DecodeDate(prefs.GetString(key));
}

TEST(WholeGame, ErasingAllDataEndsTheProgramAndTheNextRunIsAFirstStart) {
    lmtest::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(lmtest::MakeWarmFolder(dir, Config()));
    namespace fs = std::filesystem;
    // A link to a file and one to a folder outside the data folder.
    lmtest::WriteFile(dir / "outside.txt", "not the game's");
    fs::create_directories(dir / "outside");
    lmtest::WriteFile(dir / "outside/keep.txt", "nor this");
    fs::create_symlink(dir / "outside.txt", dir / "d/link_to_file");
    fs::create_directory_symlink(dir / "outside", dir / "d/link_to_folder");
    const std::vector<const char*> kept = {Client::AppData::Keys::TutorialCompleted, Client::AppData::Keys::InstallDate,
                                           lm::VersionManager::FIRST_OPEN_TIME_PREFS_KEY, "IABTCF_TCString"};
    {
        engine::PrefsStore prefs(dir / "d/prefs.db");
        prefs.SetString(Client::AppData::Keys::InstallDate, lm::PlayerPrefsExtensions::EncodeDate(kOldDay));
        prefs.SetString(lm::VersionManager::FIRST_OPEN_TIME_PREFS_KEY, lm::PlayerPrefsExtensions::EncodeDate(kOldDay));
        ASSERT_TRUE(prefs.Save());
        for (const char* key : kept) ASSERT_TRUE(prefs.HasKey(key)) << key;
    }
    ASSERT_TRUE(fs::exists(dir / "d/LocalContainer"));

    const std::string s = "//SettingsWindow/Panel/";
    const std::string erase =
        lmtest::BootedScript() + "wait-until " + kHome + "Settings clickable 300\n" +
        "tap " + kHome + "Settings\n" +
        "wait-until " + s + "About clickable 120\n" +
        "seconds 0.5\n" + Shot("settings") +
        "tap " + s + "About\n" +
        "wait-until //AboutWindow/Panel/RemoveData clickable 120\n" +
        "seconds 0.5\n" + Shot("about") +
        "tap //AboutWindow/Panel/RemoveData\n" +
        "wait-until //EraseDataWindow/Panel/Delete clickable 120\n" +
        "tap //EraseDataWindow/Panel/Delete\n" +
        "wait-until //ConfirmEraseWindow/Panel/Delete clickable 120\n" +
        "tap //ConfirmEraseWindow/Panel/Delete\n" +
        // About 5 s of game time later the program ends by itself.
        "seconds 4.8\n" +
        "expect-active //ConfirmEraseWindow\n" +
        "seconds 1\n" +
        "expect-text //ConfirmEraseWindow/NotThere the program is still running\n";
    auto r = lmtest::RunGame(dir, erase, Config());
    ASSERT_EQ(r.code, 0) << r.err;

    for (const auto& entry : fs::directory_iterator(dir / "d"))
        EXPECT_EQ(entry.path().filename().string().rfind("prefs.db", 0), 0u) << entry.path();
    EXPECT_EQ(lmtest::ReadFile(dir / "outside.txt"), "not the game's");
    EXPECT_EQ(lmtest::ReadFile(dir / "outside/keep.txt"), "nor this");
    {
        engine::PrefsStore prefs(dir / "d/prefs.db");
        for (const char* key : kept) EXPECT_FALSE(prefs.HasKey(key)) << key;
    }

    const std::string next = lmtest::BootedScript() +
                             "wait-until //UITutorialScreen/Board/Cells/Cell_0_0 clickable 300\n"
                             "expect-inactive //MainMenuWindow\n"
                             "quit\n";
    r = lmtest::RunGame(dir, next, Config());
    ASSERT_EQ(r.code, 0) << r.err;
    engine::PrefsStore prefs(dir / "d/prefs.db");
    for (const char* key : {Client::AppData::Keys::InstallDate, lm::VersionManager::FIRST_OPEN_TIME_PREFS_KEY}) {
        const auto date = StoredDate(prefs, key);
        ASSERT_TRUE(date.has_value()) << key;
        EXPECT_GT(date->Year(), kOldDay.Year()) << key << ": a new install date";
    }
    EXPECT_EQ(lmtest::CountEvents(dir, "onboarding_tutorial_start"), 1) << "the tutorial of the new start";

    lmtest::ExpectPixels({
        {"the dimmed surround", "settings", 15, 400, kShadowed, true},
        {"the support button, blue", "settings", 200, 570, {68, 132, 226}, true},
        {"the remove-ads button, green", "settings", 90, 700, {74, 173, 81}, true},
        {"the settings panel", "settings", 60, 500, {255, 255, 255}, true},
        {"the dimmed surround", "about", 10, 230, kShadowed, true},
        {"the about panel", "about", 60, 680, {255, 255, 255}, true},
        {"the erase row", "about", 100, 396, {255, 255, 255}, true},
    });
}

}  // namespace
