#pragma once
// The menu pages' development scene (--scene MenuPages): the game's
// development start-up (GameDevStartup.h: the ads over the mock-up platform,
// the store over the purchasing stand-in, the game's root scope with the
// window manager and the wallet), then the home screen's tab bar copied
// through the object factory:
// the Home page with its coins panel and the bonus-gift button (which opens
// the shop window at "main_screen"), and the Shop page. The currency panels
// open the shop at their placement.
//
//   Canvas/TabBar/Bar/Home, Canvas/TabBar/Bar/Shop     the tabs
//   Canvas/TabBar/Pages/Home/CoinsPanel                the coins panel (Count)
//   Canvas/TabBar/Pages/Home/GiftButton                the gift button (Timer/Text)
//   Canvas/TabBar/Pages/Shop/ShopWindow/...            the shop as the Shop page
// The windows it opens (ShopWindow, BonusGiftWindow, LoadingWindow,
// OopsWindow, NoRewardsTodayWindow) sit under the window manager's canvas,
// the store's confirmation window is StoreConfirm, the ads' panels sit on
// MockupAdsCanvas.

namespace app {

class MenuPagesScene {
public:
    static constexpr const char* kName = "MenuPages";
    static constexpr const char* kGiftPlacement = "main_screen";
    // Registers the scene builder and the templates it uses.
    static void Register();
};

}  // namespace app
