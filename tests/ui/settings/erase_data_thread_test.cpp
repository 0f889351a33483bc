// Erasing all data from the final confirmation, on the test's own data
// folder with a level cache, the in-level progress, a real preference
// database, links to a file and a folder outside it, and progress saves
// ordered on the worker queue just before: about 5 s after the press the
// app quits once, having logged "user_data_erase" and asked the analytics
// to forget the player once (a double tap included); nothing of the old
// data is left but the store's own, emptied, files; what the links point to
// stays; and no queued save comes back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DM.h"
#include "engine/io/AppFolders.h"
#include "engine/native/fake/FakeApplication.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/level/LevelProgress.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"
#include "ui/settings/ConfirmEraseWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

namespace fs = std::filesystem;
using H = lmtest::GameWindowsHarness;
using Strings = std::vector<std::string>;

// The data layer and a real preference database, before the game's scope.
struct RealData {
    RealData() {
        lm::DM::Initialize();
        engine::PlayerPrefs::Open(Data() + "/prefs.db");
    }
    ~RealData() { engine::PlayerPrefs::UseInMemory(); }
    static std::string Data() { return engine::AppFolders::PersistentDataPath(); }
};

bool QueueIdle() {
    const auto& q = lm::DM::OrderTask();
    return q->PendingCount(lm::OrderTaskProvider::Files) == 0 && q->RunningCount(lm::OrderTaskProvider::Files) == 0;
}

class Erase : public ::testing::Test {
protected:
    void SetUp() override {
        lmtest::UseEnglishTable();
        engine::native::SetApplication(app);
        appData = &h.Scope().Resolve<Client::AppData>();
        const std::string rel = appData->ProgressSaveFilePath();
        progressFile = fs::path(rel).is_absolute() ? rel : data + "/" + rel;
    }
    void TearDown() override { engine::native::SetApplication(nullptr); }

    // The progress saved through the queue, waited for.
    void SaveProgress() {
        bool ended = false;
        appData->SaveCurrentProgress({}, [&](bool) { ended = true; });
        ASSERT_TRUE(lmtest::PumpUntil([&] { return ended; }, 10.0));
    }
    static constexpr int kLateSaves = 60;
    std::string LateSave(int i) const { return data + "/late_save_" + std::to_string(i) + ".dat"; }
    Strings Entries() const {
        Strings names;
        for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    RealData realData;
    H h;
    std::string data = RealData::Data();
    Client::AppData* appData = nullptr;
    std::string progressFile;
    std::shared_ptr<engine::native::FakeApplication> app = std::make_shared<engine::native::FakeApplication>();
    lmtest::TempDir outside;
};

TEST_F(Erase, TheAppQuitsOnceAbout5sAfterThePressLeavingOnlyTheEmptiedStore) {
    // The level cache, the in-level progress, preferences, and two links out.
    const std::string levels = data + "/LocalContainer/Saves/levels/s";
    fs::create_directories(levels);
    lmtest::WriteFile(levels + "/l_1.json", "{}");
    SaveProgress();
    ASSERT_TRUE(fs::exists(progressFile));
    engine::PlayerPrefs::SetInt("tc", 3);
    engine::PlayerPrefs::SetString("lang", "en");
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    lmtest::WriteFile(outside / "keep.txt", "mine");
    fs::create_directories(outside / "dir");
    lmtest::WriteFile(outside / "dir/inner.txt", "mine too");
    fs::create_symlink(outside / "keep.txt", data + "/link_file");
    fs::create_directory_symlink(outside / "dir", data + "/link_dir");

    auto* w = h.Windows().OpenWindow<lm::ConfirmEraseWindow>();
    H::Settle();
    appData->SaveCurrentProgress({}, {});  // ordered just before the press
    H::Press(w, "Panel/Delete");
    H::Press(w, "Panel/Delete");  // a double tap
    EXPECT_TRUE(w->IsErasing());
    lmtest::FrameDriver::RunFor(4.85);
    EXPECT_TRUE(app->quits.empty());
    EXPECT_TRUE(fs::exists(levels + "/l_1.json"));
    // More saves ordered as the delete step nears than the queue's two file
    // slots get through by then: they are waited for.
    appData->SaveCurrentProgress({}, {});
    for (int i = 0; i < kLateSaves; ++i)
        lm::DM::OrderTask()
            ->GetOrderTaskBuilder<lm::ProgressManager::LevelProgress>(lm::OrderTaskProvider::Files,
                                                                      lm::OrderTaskResultDataType::Binary, LateSave(i), 0)
            .SetSaveObj(lm::ProgressManager::LevelProgress{})
            .BuildAndOrder();
    ASSERT_FALSE(QueueIdle());
    // Past the delete step in frames quicker than the queue's two slots get
    // through the saves (a slot takes a new task once per frame at most).
    lmtest::FrameDriver::RunFor(0.3);
    ASSERT_TRUE(lmtest::PumpUntil([&] { return !app->quits.empty(); }, 30.0));
    EXPECT_EQ(app->quits, std::vector<int>{0});

    // Whatever the queue still had to do is done; nothing of it came back.
    ASSERT_TRUE(lmtest::PumpUntil(QueueIdle, 10.0));
    lmtest::FrameDriver::RunFor(1.0);
    EXPECT_EQ(app->quits.size(), 1u);
    for (const std::string& name : Entries()) EXPECT_EQ(name.rfind("prefs.db", 0), 0u) << name;
    EXPECT_FALSE(fs::exists(progressFile));
    for (int i = 0; i < kLateSaves; ++i) EXPECT_FALSE(fs::exists(LateSave(i))) << i;
    EXPECT_FALSE(fs::exists(data + "/LocalContainer"));
    EXPECT_EQ(lmtest::ReadFile(outside / "keep.txt"), "mine");
    EXPECT_EQ(lmtest::ReadFile(outside / "dir/inner.txt"), "mine too");

    engine::PrefsStore reopened(data + "/prefs.db");
    for (const char* key : {"tc", "lang", "ppa", "sounds_enabled"}) EXPECT_FALSE(reopened.HasKey(key)) << key;
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("tc"));

    EXPECT_EQ(h.EventsFrom("user_data_erase"), Strings{"user_data_erase"});
    EXPECT_EQ(h.Calls("forget"), 1);
}

TEST_F(Erase, TheWindowStaysTakingNoCancelAndTheAppQuitsAbout5sLater) {
    auto* w = h.Windows().OpenWindow<lm::ConfirmEraseWindow>();
    H::Settle();
    H::Press(w, "Panel/Delete");
    H::Press(w, "Panel/Cancel");
    lmtest::FrameDriver::RunFor(4.85);
    EXPECT_EQ(h.Windows().TopWindow(), w);
    EXPECT_TRUE(app->quits.empty());
    EXPECT_TRUE(lmtest::FrameDriver::RunUntil([&] { return !app->quits.empty(); }, 30));
    EXPECT_EQ(h.Windows().TopWindow(), w);
}

}  // namespace
