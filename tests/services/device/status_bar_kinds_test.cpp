// The editor, iOS and Android status bars: the height above the safe area,
// and the calls the Android bar makes of the status-bar plugin, also behind
// the wrapper's focus changes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/native/AndroidActivity.h"
#include "engine/native/StatusBarPlugin.h"
#include "engine/native/fake/FakeAndroidActivity.h"
#include "engine/native/fake/FakeDisplayMetrics.h"
#include "engine/native/fake/FakeStatusBarPlugin.h"
#include "services/device/AndroidTools.h"
#include "services/device/StatusBarAndroid.h"
#include "services/device/StatusBarEditor.h"
#include "services/device/StatusBarIOS.h"
#include "services/device/StatusBarWrapper.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

using engine::native::ActivityHandle;
using engine::native::StatusBarPluginCall;
using Kind = engine::native::StatusBarPluginCall::Kind;
using lm::StatusBarTheme;

TEST(StatusBarEditorAndIOS, TheHeightIsTheScreenAboveTheSafeAreaTruncated) {
    auto display = std::make_shared<engine::native::FakeDisplayMetrics>();
    engine::native::SetDisplayMetrics(display);
    const struct {
        int height;
        engine::native::PixelRect safe;
        int bar;
    } cases[] = {
        {2400, {0, 0, 1080, 2400}, 0},           // no cut-out
        {2400, {0, 0, 1080, 2310}, 90},          // a notch at the top
        {2400, {0, 48, 1080, 2262}, 90},         // and a home bar at the bottom
        {2400, {0, 33.5f, 1080, 2300.7f}, 65},   // 65.8 truncated
        {2436, {0, 102, 1125, 2202}, 132},       // a portrait phone with both insets
        {960, {0, 0, 540, 960.5f}, 0},           // -0.5 truncated toward zero
        {960, {0, 10, 540, 960}, -10},           // a safe area past the top edge
    };
    lm::StatusBarEditor editor;
    lm::StatusBarIOS ios;
    for (const auto& c : cases) {
        display->height = c.height;
        display->safeArea = c.safe;
        EXPECT_EQ(editor.BarHeight(), c.bar) << c.height << " " << c.safe.y << " " << c.safe.height;
        EXPECT_EQ(ios.BarHeight(), c.bar);
    }
    // Nothing to show, hide or theme: the height does not move.
    editor.SetActive(false, StatusBarTheme::Black);
    ios.SetTheme(StatusBarTheme::Black);
    EXPECT_EQ(editor.BarHeight(), -10);
    engine::native::SetDisplayMetrics(nullptr);
}

TEST(StatusBarAndroid, RegistersTheActivityOnceAndPassesEachCallToThePlugin) {
    auto plugin = std::make_shared<engine::native::FakeStatusBarPlugin>();
    auto activity = std::make_shared<engine::native::FakeAndroidActivity>();
    engine::native::SetStatusBarPlugin(plugin);
    engine::native::SetAndroidActivity(activity);
    {
        lm::StatusBarAndroid bar;
        bar.SetActive(true, StatusBarTheme::Black);
        bar.SetActive(false, StatusBarTheme::Light);
        bar.SetTheme(StatusBarTheme::Black);
        EXPECT_EQ(bar.BarHeight(), 63);
    }
    lm::StatusBarAndroid second;  // the activity is read once for the process
    EXPECT_EQ(activity->activityReads, 1);
    EXPECT_EQ(plugin->calls, (std::vector<StatusBarPluginCall>{
                                 {Kind::InitializeActivity, ActivityHandle{7}, false, 0},
                                 {Kind::SetActive, {}, true, 1},
                                 {Kind::SetActive, {}, false, 0},
                                 {Kind::SetThemeStatusBar, {}, false, 1},
                                 {Kind::GetHeight, {}, false, 0},
                                 {Kind::InitializeActivity, ActivityHandle{7}, false, 0},
                             }));

    // Behind the wrapper: stored state, focus lost and regained.
    plugin->calls.clear();
    lm::StatusBarWrapper::Initialize(std::make_unique<lm::StatusBarAndroid>());
    lm::StatusBarWrapper::SetActive(true, StatusBarTheme::Black);
    lmtest::FrameDriver::Focus(false);
    lmtest::FrameDriver::Step();
    lmtest::FrameDriver::Focus(true);
    lmtest::FrameDriver::Step();
    plugin->height = 84;
    EXPECT_EQ(lm::StatusBarWrapper::BarHeight(), 84);
    EXPECT_EQ(plugin->calls, (std::vector<StatusBarPluginCall>{
                                 {Kind::InitializeActivity, ActivityHandle{7}, false, 0},
                                 {Kind::SetActive, {}, true, 1},
                                 {Kind::SetActive, {}, false, 1},
                                 {Kind::SetActive, {}, true, 1},
                                 {Kind::GetHeight, {}, false, 0},
                             }));
    engine::App::Shutdown();
    engine::native::SetStatusBarPlugin(nullptr);
    engine::native::SetAndroidActivity(nullptr);
    lm::AndroidTools::ResetState();
}

TEST(DesktopStatusBarPlugin, KeepsWhatItIsToldAndReportsTheDisplaysBar) {
    auto display = std::make_shared<engine::native::FakeDisplayMetrics>();
    engine::native::SetDisplayMetrics(display);
    engine::native::DesktopStatusBarPlugin plugin;
    EXPECT_TRUE(plugin.Active());
    EXPECT_EQ(plugin.Theme(), 0);
    plugin.InitializeActivity(ActivityHandle{3});
    plugin.SetActive(false, 1);
    EXPECT_FALSE(plugin.Active());
    EXPECT_EQ(plugin.Theme(), 1);
    plugin.SetThemeStatusBar(0);
    EXPECT_EQ(plugin.Theme(), 0);
    EXPECT_FALSE(plugin.Active());
    EXPECT_EQ(plugin.Activity(), ActivityHandle{3});
    EXPECT_EQ(plugin.GetHeight(), 0);
    display->statusBarHeight = 72;
    EXPECT_EQ(plugin.GetHeight(), 72);
    engine::native::SetDisplayMetrics(nullptr);
}
