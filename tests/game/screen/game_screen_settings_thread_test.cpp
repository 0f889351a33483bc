// The game screen's settings button: the settings window opens over the
// level; offline, the remove-ads oops window's close saves the level in play
// first, then closes every window and then opens the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <optional>

#include "data/DM.h"
#include "data/order/OrderTask.h"
#include "engine/di/Scope.h"
#include "engine/io/AppFolders.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "game/AppData.h"
#include "game/level/LevelCheck.h"
#include "game/screen/UIGameScreen.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "support/RecordingStore.h"
#include "support/TestEnv.h"
#include "ui/popups/OopsWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using lmtest::FrameDriver;
using H = lmtest::GameWindowsHarness;
namespace fs = std::filesystem;

// Both counts are needed: a save that a worker has already picked up may no longer be pending, but
// its file is not finished while it is still running.
bool FilesIdle() {
    const auto& q = lm::DM::OrderTask();
    return q->PendingCount(lm::OrderTaskProvider::Files) == 0 && q->RunningCount(lm::OrderTaskProvider::Files) == 0;
}

// Frames until the condition holds (10 s of real time at most): file saves
// run on a worker.
bool WaitFor(const std::function<bool()>& done) {
    // The limit is measured on the steady clock because the worker runs in real time, however many
    // frames the driver steps.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // The frame lets work on the main thread go on, and the short sleep gives the worker time
        // to run. The condition is tested before the deadline, so a result that arrives late still
        // counts.
        FrameDriver::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class GameScreenSettings : public ::testing::Test {
protected:
    // A failed assertion in here keeps the test body from running, so the tests can use the screen
    // without checking it again.
    void SetUp() override {
        FrameDriver::Steps(5);  // the remote values' fetch and activation
        lm::DM::Initialize();
        engine::native::SetConnectivity(net);
        lm::StoreManager::Initialize(store);
        auto level = lm::LevelCheck::FromText(
            lmtest::ReadFile(lmtest::SourceDir() + "/assets/StreamingAssets/levels/s/l_1.dat"), "shipped");
        ASSERT_TRUE(level.has_value());
        screen = h.Windows().GetWindow<Client::UIGameScreen>();
        screen->Initialize(level, Client::AppData::ClassicGamesEnded(), false, false, false, false);
        h.Windows().ShowWindow(screen);
        // The tests press buttons right away, so set-up waits until the level is ready for play
        // and the windows have settled.
        ASSERT_TRUE(FrameDriver::RunUntil([&] { return screen->BoostersUsable(); }, 30));
        H::Settle();
    }
    // The connectivity, the store and the menu opener are installed globally and would outlive the
    // test. The opener in particular captures locals of the test body by reference, and those are
    // gone by now.
    void TearDown() override {
        lm::SettingsWindow::SetMenuOpener(nullptr);
        lm::StoreManager::Initialize(nullptr);
        engine::native::SetConnectivity(nullptr);
    }
    template <typename T>
    T* Top() const {
        // Gives null when the top window is of another type, so a non-null result proves which
        // window is on top.
        return dynamic_cast<T*>(h.Windows().TopWindow());
    }
    std::string ProgressFile() const {
        const std::string rel = h.Scope().Resolve<Client::AppData>().ProgressSaveFilePath();
        // The save path may be relative; it is then taken from the persistent data folder.
        return fs::path(rel).is_absolute() ? rel : engine::AppFolders::PersistentDataPath() + "/" + rel;
    }

    H h;
    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::shared_ptr<lmtest::RecordingStore> store = std::make_shared<lmtest::RecordingStore>();
    Client::UIGameScreen* screen = nullptr;
};

TEST_F(GameScreenSettings, TheSettingsButtonOpensTheSettingsOverTheLevel) {
    H::Press(screen, "TopBar/Settings");
    H::Settle();
    EXPECT_NE(Top<lm::SettingsWindow>(), nullptr);
    EXPECT_TRUE(h.Windows().IsOpened<Client::UIGameScreen>());
}

TEST_F(GameScreenSettings, OfflineRemoveAdsCloseSavesTheLevelThenClosesEverythingThenOpensTheMenu) {
    int menus = 0;
    bool closedFirst = false;
    lm::SettingsWindow::SetMenuOpener([&](lm::IWindowsManager& windows) {
        ++menus;
        // Recorded at the moment of the call, because a check after the test's last frames could
        // not tell whether the windows closed before or after the menu was asked for.
        closedFirst = !windows.IsOpenedAny();
    });
    H::Press(screen, "TopBar/Settings");
    H::Settle();
    net->SetOnline(false);
    H::Press(Top<lm::SettingsWindow>(), "Panel/Bottom2/RemoveAds");
    H::Settle();
    ASSERT_NE(Top<lm::OopsWindow>(), nullptr);
    // Earlier saves must be finished before the file is removed. One that ended later would write
    // the file again, and the check below would pass without the save made on closing.
    ASSERT_TRUE(WaitFor(FilesIdle));
    fs::remove(ProgressFile());
    H::Press(Top<lm::OopsWindow>(), "Panel/Close");
    H::Settle();
    // The save runs on a worker, so the file may appear some frames after the windows have closed.
    EXPECT_TRUE(WaitFor([this] { return fs::exists(ProgressFile()); }));
    EXPECT_FALSE(h.Windows().IsOpenedAny());
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(closedFirst);
}

}  // namespace
