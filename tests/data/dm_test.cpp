// The data facade's own parts: start-up, folders, the app-data base and its
// paths interface, and the crash report of an answer that is not Base64.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/CryptoJsStaticHelper.h"
#include "data/DM.h"
#include "data/KolbrinAppData.h"
#include "engine/io/Resources.h"
#include "engine/sdk/Firebase.h"
#include "engine/json/Json.h"
#include "engine/sdk/StandInLog.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using lm::DM;

namespace {
// Fixed folder names, so the saves path that the base class puts together is known: the persistent
// path, then "LocalContainer", then "Saves". GetAdjustTokensUrl is inherited, so the URL test runs
// the interface's own code.
struct Paths : lm::IScriptablePaths {
    std::string MainFolder() const override { return "LocalContainer"; }
    std::string SavesSubfolder() const override { return "Saves"; }
    std::string DanvikGoogleUrl() const override { return "https://example.invalid/sheet"; }
};

// Answers in place of the paths asset. With hasAsset false it returns no paths, which Initialize
// turns into a std::runtime_error.
struct AppData : lm::KolbrinAppData<Paths> {
    bool hasAsset = true;
    std::optional<Paths> GetScriptablePaths() override {
        if (!hasAsset) return std::nullopt;
        return Paths{};
    }
    const std::optional<Paths>& FilePaths() const { return _filePaths; }
};

std::vector<engine::Json> CrashReports() {
    std::vector<engine::Json> out;
    // Each entry goes through text and is parsed again, so callers get plain engine::Json whatever
    // type the log reader yields.
    for (auto& l : engine::sdk::StandInLog::Read(engine::sdk::firebase::kLogFile))
        if (l["service"] == "crashlytics" && l["op"] == "non_fatal") out.push_back(engine::Json::parse(l.dump()));
    return out;
}
}  // namespace

TEST(DM, InitializeMakesEveryProviderAndTheQueueOnce) {
    // These null checks need a facade that nothing in the process has started yet.
    EXPECT_EQ(DM::Files(), nullptr);
    EXPECT_EQ(DM::OrderTask(), nullptr);
    DM::Initialize();
    ASSERT_NE(DM::Files(), nullptr);
    ASSERT_NE(DM::Resources(), nullptr);
    ASSERT_NE(DM::Server(), nullptr);
    ASSERT_NE(DM::Streaming(), nullptr);
    ASSERT_NE(DM::OrderTask(), nullptr);
    EXPECT_TRUE(DM::Streaming()->Config());  // the shipped list of streaming files
    EXPECT_TRUE(DM::Streaming()->IsFileExist("levels/s/l_0.dat", false));
    // Compared by pointer after a second start-up: code that took the queue earlier would
    // otherwise go on ordering from a different one than new callers.
    auto queue = DM::OrderTask();
    DM::Initialize();
    EXPECT_EQ(DM::OrderTask(), queue);
    EXPECT_EQ(DM::PersistentPath(), lmtest::ProcessEnvironment::DataDir());
}

TEST(DM, InitFolderMakesParentsAndStopsAtTheFirstFolderItCannotMake) {
    const std::string root = DM::PersistentPath();
    // The repeated entry shows that a folder which already exists is no error.
    DM::InitFolder({root + "/a/b/c", root + "/a/b/c", root + "/d"});
    EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
    EXPECT_TRUE(fs::is_directory(root + "/d"));
    // Every folder it made is the user's alone; one that was there keeps its permissions.
    for (const char* made : {"/a", "/a/b", "/a/b/c", "/d"})
        EXPECT_EQ(fs::status(root + made).permissions(), fs::perms::owner_all) << made;
    // The permissions are set explicitly because those of a new folder depend on the process's
    // umask. With group bits present, a reset to owner-only would show.
    fs::create_directory(root + "/shared");
    fs::permissions(root + "/shared", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    DM::InitFolder({root + "/shared/own"});
    EXPECT_EQ(fs::status(root + "/shared").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(fs::status(root + "/shared/own").permissions(), fs::perms::owner_all);
    lmtest::WriteFile(root + "/file", "x");
    // A plain file cannot hold a subfolder, so the first entry throws and the second is never
    // reached.
    EXPECT_THROW(DM::InitFolder({root + "/file/sub", root + "/after"}), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(root + "/after"));
}

TEST(DM, TheAppDataBaseMakesTheSavesFolderFromThePathsAsset) {
    AppData data;
    EXPECT_TRUE(data.SavesPath.empty());
    data.Initialize();
    EXPECT_EQ(data.SavesPath, DM::PersistentPath() + "/LocalContainer/Saves");
    EXPECT_TRUE(fs::is_directory(data.SavesPath));
    ASSERT_TRUE(data.FilePaths());

    AppData missing;
    missing.hasAsset = false;
    // There is no default to fall back on: without paths, Initialize throws.
    EXPECT_THROW(missing.Initialize(), std::runtime_error);
}

TEST(DM, AdjustTokensUrlNamesThePlatformsKeyAndPage) {
    Paths paths;
    // Overrides replace an asset by name, here AdjustKeys, so the two platforms get keys that are
    // easy to tell apart in the URL.
    engine::Resources::SetOverrides(engine::Json{{"AdjustKeys", {{"GooglePlayKey", "gpkey"}, {"IosKey", "ioskey"}}}});
    EXPECT_EQ(paths.GetAdjustTokensUrl("gp", 2),
              "https://api.adjust.com/dashboard/api/apps/gpkey/event_types?include_archived=false&page=2&per=30");
    EXPECT_EQ(paths.GetAdjustTokensUrl("ios", 0),
              "https://api.adjust.com/dashboard/api/apps/ioskey/event_types?include_archived=false&page=0&per=30");
    // A platform without a key gives an empty string instead of a URL with a gap in it.
    EXPECT_EQ(paths.GetAdjustTokensUrl("huawei", 1), "");
    // An empty object drops the overrides. The same platform then gives another key, so the key is
    // looked up on each call and not remembered.
    engine::Resources::SetOverrides(engine::Json::object());
    // The shipped keys asset.
    EXPECT_EQ(paths.GetAdjustTokensUrl("gp", 1),
              "https://api.adjust.com/dashboard/api/apps/lmgoogleplay/event_types?include_archived=false&page=1&per=30");
}

TEST(DM, AnAnswerThatIsNotBase64LeavesOneFormatErrorReportWithoutTheTextOrPassPhrase) {
    using lm::StaticHelpers::CryptoJsStaticHelper;
    EXPECT_EQ(CryptoJsStaticHelper::DecryptAes("not*base64", "pass-phrase-1234"), "");
    EXPECT_TRUE(CrashReports().empty());  // nothing reports before start-up

    DM::Initialize();
    EXPECT_EQ(CryptoJsStaticHelper::DecryptAes("not*base64", "pass-phrase-1234"), "");
    // Both failures return the same empty string, so a caller cannot tell them apart by the
    // result; only the format error leaves a report.
    EXPECT_EQ(CryptoJsStaticHelper::DecryptAes("U2FsdGVkX18=", "pass-phrase-1234"), "");  // short: no report
    auto reports = CrashReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["type"], "lm::FormatException");
    EXPECT_EQ(reports[0]["message"], "Custom exception DecryptAes.");
    // The reported exception wraps the one that started it, and the cause keeps its own type and
    // message.
    ASSERT_EQ(reports[0]["causes"].size(), 1u);
    EXPECT_EQ(reports[0]["causes"][0]["type"], "std::invalid_argument");
    EXPECT_NE(reports[0]["causes"][0]["message"].get<std::string>().find("Base64"), std::string::npos);
    // The search covers the whole report, so input text repeated in a cause would be found as well
    // as in the main message.
    const std::string dump = reports[0].dump();
    EXPECT_EQ(dump.find("not*base64"), std::string::npos);
    EXPECT_EQ(dump.find("pass-phrase"), std::string::npos);
}
