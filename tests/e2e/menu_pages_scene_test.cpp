// The program run headless by a script over the menu pages scene, outside
// the consent region: the shop tab, a coin pack bought through the store's
// confirmation window, the shop left with a rewarded ad ready, the bonus gift
// taken through the mock-up ad and collected into the coins panel, and a
// screenshot of the Home page with the Home tab current.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/TestEnv.h"

namespace {
using Json = nlohmann::json;

const std::string kBar = "Canvas/TabBar/Bar";
const std::string kCoins = "Canvas/TabBar/Pages/Home/CoinsPanel/Row/Count";
const std::string kShop = "Canvas/TabBar/Pages/Shop/ShopWindow";
const std::string kGift = "WindowsManager/Canvas/BonusGiftWindow";

std::string Options(const lmtest::TempDir& dir, Json remote = {{"inter_start", 0}, {"bonus_gift_count", 25}}) {
    return "--scene MenuPages " + lmtest::ConfigOptions(dir, {.consentRegion = false, .remote = std::move(remote)});
}

TEST(MenuPagesScene, BuyAPackLeaveTheShopAndCollectTheBonusGift) {
    lmtest::TempDir dir;
    const std::string png = dir / "home.png";
    const std::string script =
        "wait-until Canvas/TabBar active 60\n"
        "frames 5\n"
        "expect-text " + kCoins + " 50\n"
        "tap " + kBar + "/Shop\n"
        "frames 30\n"
        "expect-text " + kShop + "/Content/Coins/Product_0/Counter 100\n"
        "tap " + kShop + "/Content/Coins/Product_0\n"
        "wait-until StoreConfirm active 5\n"
        "tap StoreConfirm/Buy\n"
        "frames 90\n"
        "expect-text " + kCoins + " 150\n"
        "tap " + kBar + "/Home\n"
        "wait-until " + kGift + " active 5\n"
        "frames 30\n"
        "expect-text " + kGift + "/Panel/Page1/Take/Label Get 25\n"
        "tap " + kGift + "/Panel/Page1/Take\n"
        "wait-until MockupAdsCanvas/MockupAdsReward active 5\n"
        "tap MockupAdsCanvas/MockupAdsReward/Reward\n"
        "frames 2\n"
        "tap MockupAdsCanvas/MockupAdsReward/Close\n"
        "frames 30\n"
        "expect-text " + kGift + "/Panel/Page2/Coins +25\n"
        "expect-text " + kCoins + " 150\n"
        "tap " + kGift + "/Panel/Page2/Collect\n"
        "frames 90\n"
        "expect-text " + kCoins + " 175\n"
        "screenshot " + png + "\n";
    const auto r = lmtest::RunHeadlessScript(dir, script, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    // The Home tab is current: its button in the highlighted green, the Shop tab's in the normal beige.
    const auto home = lmtest::PngPixel(png, 135, 730);
    const auto shop = lmtest::PngPixel(png, 405, 730);
    EXPECT_GT(home[1], home[0] + 40) << "green";
    EXPECT_GT(shop[0], 200) << "beige";
}

}  // namespace

namespace {

TEST(MenuPagesScene, TheGiftButtonIsHiddenWhileTheBonusGiftIsSwitchedOff) {
    lmtest::TempDir dir;
    const std::string script =
        "wait-until Canvas/TabBar active 60\n"
        "frames 5\n"
        "wait-until Canvas/TabBar/Pages/Home/GiftButton inactive 1\n"
        "tap Canvas/TabBar/Bar/Shop\n"
        "frames 30\n"
        "tap Canvas/TabBar/Bar/Home\n"
        "frames 30\n"
        "wait-until WindowsManager/Canvas/BonusGiftWindow inactive 1\n";
    const auto r = lmtest::RunHeadlessScript(dir, script, Options(dir, {{"bonus_gift_enabled", 0}}));
    ASSERT_EQ(r.code, 0) << r.err;
}

}  // namespace
