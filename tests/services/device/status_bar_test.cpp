// The status bar wrapper: nothing before Initialize, the stored state applied
// to the bar, re-applied when the app regains focus and hidden while it has
// lost it, and the desktop bar's height from the display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/native/fake/FakeDisplayMetrics.h"
#include "services/device/StatusBarDesktop.h"
#include "services/device/StatusBarWrapper.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace sbtest {
using lm::StatusBarTheme;
using lm::StatusBarWrapper;
using lmtest::FrameDriver;

// Records what the wrapper asks of the bar.
class RecordingBar : public lm::IStatusBar {
public:
    explicit RecordingBar(std::vector<std::string>* calls) : _calls(calls) {}
    void SetActive(bool active, StatusBarTheme theme) override {
        _calls->push_back(std::string(active ? "show " : "hide ") + std::string(engine::EnumName(theme)));
    }
    void SetTheme(StatusBarTheme theme) override { _calls->push_back("theme " + std::string(engine::EnumName(theme))); }
    int BarHeight() override { return 75; }

private:
    std::vector<std::string>* _calls;
};

TEST(StatusBarWrapper, FocusChangesHideAndReapplyTheStoredState) {
    std::vector<std::string> calls;
    // Before Initialize: stored, not applied; no height.
    StatusBarWrapper::SetActive(true, StatusBarTheme::Black);
    EXPECT_EQ(StatusBarWrapper::BarHeight(), 0);
    StatusBarWrapper::Initialize(std::make_unique<RecordingBar>(&calls));
    StatusBarWrapper::Initialize();  // later calls change nothing
    EXPECT_EQ(StatusBarWrapper::BarHeight(), 75);
    EXPECT_NE(engine::SceneManager::FindObject("StatusBarWrapper"), nullptr);

    StatusBarWrapper::SetActive(true, StatusBarTheme::Light);
    StatusBarWrapper::SetTheme(StatusBarTheme::Black);  // applied, not stored
    FrameDriver::Focus(false);
    FrameDriver::Step();
    FrameDriver::Focus(true);
    FrameDriver::Step();
    StatusBarWrapper::SetActive(false, StatusBarTheme::Black);
    FrameDriver::Focus(false);
    FrameDriver::Step();
    FrameDriver::Focus(true);
    FrameDriver::Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"show Light", "theme Black", "hide Light", "show Light", "hide Black",
                                               "hide Black", "hide Black"}));
    EXPECT_EQ(StatusBarWrapper::Theme(), StatusBarTheme::Black);
    EXPECT_FALSE(StatusBarWrapper::Active());
    engine::App::Shutdown();
}

TEST(StatusBarWrapper, TheDesktopBarIsAsHighAsTheDisplaySays) {
    auto display = std::make_shared<engine::native::FakeDisplayMetrics>();
    engine::native::SetDisplayMetrics(display);
    lm::StatusBarDesktop bar;
    EXPECT_EQ(bar.BarHeight(), 0);
    display->statusBarHeight = 96;
    EXPECT_EQ(bar.BarHeight(), 96);
    engine::native::SetDisplayMetrics(nullptr);
}

}  // namespace sbtest
