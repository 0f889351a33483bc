// The paths asset, the server group per language and the level, progress
// and host-list paths that AppData computes from them.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/di/Scope.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"
#include "game/AppData.h"
#include "game/ScriptablePaths.h"
#include "game/level/EmbeddedPath.h"
#include "ui/localization/LocalizationManager.h"

namespace {
namespace fs = std::filesystem;
using Client::AppData;
using Client::FileManager::ScriptablePaths;

// Spelled out from the persistent path and not taken from AppData, so the path tests compare
// against a value computed separately.
std::string Saves() { return engine::AppFolders::PersistentDataPath() + "/LocalContainer/Saves"; }

TEST(ScriptablePaths, TheShippedAsset) {
    const auto paths = ScriptablePaths::Load();
    EXPECT_EQ(paths.ServersFileName(), "ser.dat");
    EXPECT_EQ(paths.ServerApi(), "db");
    EXPECT_EQ(paths.ServersPath(), "servers");
    EXPECT_EQ(paths.LevelsPath(), "levels");
    EXPECT_EQ(paths.LevelsFilenameTemplate(), "l_{0}.dat");
    // The {0} in the file name template is replaced by the level number.
    EXPECT_EQ(paths.LevelFileName(42), "l_42.dat");
    EXPECT_EQ(paths.ServerLevelsPath(), "themegroup");
    EXPECT_EQ(paths.ProgressSavePath(), "p");
    EXPECT_EQ(paths.ProgressSaveFilename(), "p.dat");
    EXPECT_EQ(paths.MainFolder(), "LocalContainer");
    EXPECT_EQ(paths.SavesSubfolder(), "Saves");
    ASSERT_EQ(paths.ServerDefaultUrls().size(), 1u);
    // A starts-with test. Here and for the pass phrase only the form is pinned, so the host or the
    // phrase can change without breaking this test as long as the scheme and the length stay.
    EXPECT_EQ(paths.ServerDefaultUrls()[0].rfind("https://", 0), 0u);
    EXPECT_EQ(paths.ServerPassPhrase().size(), 16u);
    EXPECT_FALSE(paths.DanvikGoogleUrl().empty());
}

TEST(ScriptablePaths, ConfigOverridesAndBadFields) {
    engine::Resources::SetOverrides(engine::Json{
        {"Configs/ScriptablePaths",
         {{"_serverDefaultUrls", {"http://127.0.0.1:8000", "http://10.1.2.3/", "https://b.example"}},
          {"_serverPassPhrase", "0123456789abcdef"},
          {"_levelsFilenameTemplate", "lvl{0}-{0}.json"},
          {"_serversFileName", 12}}}});
    const auto paths = ScriptablePaths::Load();
    EXPECT_EQ(paths.ServerDefaultUrls(), (std::vector<std::string>{"http://127.0.0.1:8000/", "https://b.example/"}));
    EXPECT_EQ(paths.ServerPassPhrase(), "0123456789abcdef");
    // Every {0} is replaced, not just the first one: lvl{0}-{0}.json with 3 gives lvl3-3.json.
    EXPECT_EQ(paths.LevelFileName(3), "lvl3-3.json");
    EXPECT_EQ(paths.ServersFileName(), "ser.dat") << "a field of the wrong type keeps its default";
    EXPECT_EQ(paths.ServerApi(), "db") << "untouched fields come from the asset";

    // FromJson works on the given object alone and does not merge in the asset, so an empty object
    // shows the built-in defaults.
    const auto empty = ScriptablePaths::FromJson(engine::Json::object());
    EXPECT_TRUE(empty.ServerDefaultUrls().empty()) << "no built-in host";
    EXPECT_TRUE(empty.ServerPassPhrase().empty()) << "no built-in pass phrase";
}

TEST(ScriptablePaths, AMissingAssetIsABrokenBuild) {
    lmtest::TempDir assets;
    // Only the assets folder moves to an empty one; the persistent folder stays as it was. Load
    // must then throw instead of carrying on with empty settings.
    engine::AppFolders::Configure(engine::AppFolders::PersistentDataPath(), assets.Path());
    EXPECT_THROW(ScriptablePaths::Load(), std::runtime_error);
}

TEST(ServerGroup, NamesThatMayGoIntoUrlsAndFolders) {
    // The last name has 32 characters, the longest allowed. Letters, digits, hyphen and underscore
    // are accepted.
    for (const char* ok : {"s", "en", "A-z_09", "abcdefghijklmnopqrstuvwxyz012345"})
        EXPECT_TRUE(ScriptablePaths::IsValidServerGroup(ok)) << ok;
    // The second name is the 32-character one plus one more. A dot is refused in any place shown,
    // as are slashes, percent signs, spaces and the bytes of a non-ASCII letter, because the name
    // becomes both a folder and a URL segment.
    for (const char* bad : {"", "abcdefghijklmnopqrstuvwxyz0123456", "..", "../x", "a/b", "a b", "a%2Fb", "s?x",
                            "s#", "\xC3\xA9", "a\\b", ".s"})
        EXPECT_FALSE(ScriptablePaths::IsValidServerGroup(bad)) << bad;
}

TEST(ServerGroup, TheLanguagesEntryElseEnglishElseS) {
    using G = std::map<int, std::string>;
    struct Case {
        G groups;
        int language;
        const char* expected;
    };
    // An invalid entry counts as missing: with 14 mapped to ../fr, language 14 falls back to the
    // entry of 10, which is English. If that is missing or invalid too, the answer is s; another
    // language's entry, such as fr for language 10, is not borrowed.
    const std::vector<Case> cases = {
        {{{10, "s"}}, 10, "s"},
        {{{10, "en"}, {14, "fr"}}, 14, "fr"},
        {{{10, "en"}, {14, "fr"}}, 22, "en"},
        {{{10, "en"}, {14, "../fr"}}, 14, "en"},
        {{{14, "fr"}}, 10, "s"},
        {{{10, "a/b"}}, 10, "s"},
        {{{10, ""}}, 10, "s"},
        {{}, 10, "s"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScriptablePaths::PickServerGroup(c.groups, c.language), c.expected);
}

TEST(ServerGroup, PercentEncodedSegments) {
    EXPECT_EQ(AppData::PercentEncodeSegment("themegroup"), "themegroup");
    EXPECT_EQ(AppData::PercentEncodeSegment("a-b_c.d~e"), "a-b_c.d~e");
    // The input is one segment, so its slash is encoded as well; left alone, it would split the
    // URL path in two. A space becomes %20, not a plus sign.
    EXPECT_EQ(AppData::PercentEncodeSegment("a/b c?%"), "a%2Fb%20c%3F%25");
    // Encoding goes byte by byte, so a letter of two UTF-8 bytes gives two escapes, with
    // upper-case hex digits.
    EXPECT_EQ(AppData::PercentEncodeSegment("\xC3\xA9"), "%C3%A9");
}

TEST(AppDataPaths, DefaultGroupPathsFoldersAndHook) {
    lmtest::StartGameRemote();
    // Installed before Initialize, so that the call Initialize makes is recorded.
    auto analytics = lmtest::RecordingGameAnalytics::Install();
    lm::EmbeddedPath shipped = *lm::EmbeddedPath::Load();
    AppData data;
    data.SetEmbeddedPath(&shipped);
    // Constructing the object does not publish it; Initialize does.
    EXPECT_EQ(AppData::Instance(), nullptr);
    data.Initialize();
    EXPECT_EQ(AppData::Instance(), &data);

    EXPECT_EQ(data.ServerGroup(), "s");
    EXPECT_EQ(data.SavesPath, Saves());
    EXPECT_EQ(data.LevelsSavePath(), Saves() + "/levels/s");
    EXPECT_EQ(data.CachedLevelPath(7), Saves() + "/levels/s/l_7.dat");
    EXPECT_EQ(data.EmbeddedLevelsSavePath(), engine::AppFolders::StreamingAssetsPath() + "/levels/s");
    EXPECT_EQ(data.EmbeddedLevelPath(7), engine::AppFolders::StreamingAssetsPath() + "/levels/s/l_7.dat");
    EXPECT_EQ(data.ProgressSavePath(), Saves() + "/p");
    EXPECT_EQ(data.ProgressSaveFilePath(), Saves() + "/p/p.dat");
    EXPECT_EQ(data.ServersFilePath(), Saves() + "/ser.dat");
    // The arguments and the path run in opposite order: 15 is passed first but comes last.
    EXPECT_EQ(data.ServerLevelPath(15, 12), "themegroup/s/12/15");
    // The default URL already ends with a slash, so none is added between the two parts.
    EXPECT_EQ(data.ServersRequestUrl(), data.Paths().ServerDefaultUrls()[0] + "db/servers");
    // Every folder it makes is the user's alone.
    for (const auto& folder : {Saves() + "/..", data.SavesPath, Saves() + "/levels", data.LevelsSavePath(),
                               data.ProgressSavePath()}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
        // The comparison is exact: one permission bit for the group or for others makes it fail.
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    }

    ASSERT_EQ(analytics->calls, std::vector<std::string>{"counters"});
    AppData::SetClassicGamesEnded(9);
    // The count is set after Initialize, so the recorder must fetch the current values when asked:
    // 9 completed games give level 10.
    EXPECT_EQ(analytics->playerLevel(), 10);
    EXPECT_EQ(analytics->classicGamesEnded(), 9);
}

TEST(AppDataPaths, AGroupFetchedAfterStartMovesThePaths) {
    // The group table is keyed by language number. The fetch is held back, so Initialize has to
    // start with the fallback group s.
    auto service = lmtest::StartGameRemote({{"classic_server_groups", R"({"10":"en-2"})"}}, /*fetched=*/false);
    lm::EmbeddedPath none;
    AppData data;
    data.SetEmbeddedPath(&none);
    data.Initialize();
    EXPECT_EQ(data.ServerGroup(), "s");

    // The fetch arrives, then its activation and the fetch-complete event.
    for (int i = 0; i < 10 && !lmtest::GameRemote::FetchedAndActivated(); ++i) {
        // One frame lets requests go out, then the held answers are released one by one. After ten
        // rounds the loop gives up and the assertion below reports it.
        lmtest::RunFrames(1);
        while (!service->held.empty()) service->Release(0);
    }
    // These extra frames give the fetch-complete event time to reach AppData, which changes its
    // group in response.
    lmtest::RunFrames(2);
    ASSERT_TRUE(lmtest::GameRemote::FetchedAndActivated());
    EXPECT_EQ(data.ServerGroup(), "en-2");
    EXPECT_EQ(data.CachedLevelPath(3), Saves() + "/levels/en-2/l_3.dat");
    EXPECT_EQ(data.ServerLevelPath(3, 2), "themegroup/en-2/2/3");
    EXPECT_TRUE(fs::is_directory(Saves() + "/levels/en-2"));
}

TEST(AppDataPaths, ALanguageChangeMovesThePaths) {
    auto service = lmtest::StartGameRemote();
    lm::EmbeddedPath none;
    {
        AppData data;
        data.SetEmbeddedPath(&none);
        data.Initialize();
        EXPECT_EQ(data.ServerGroup(), "s");
        // The group table now names another group; the next language switch reads it.
        service->active["classic_server_groups"] = R"({"10":"en-3"})";
        // Changing the table alone has no effect: the group is kept until an event makes AppData
        // pick again.
        EXPECT_EQ(data.ServerGroup(), "s");
        lm::LocalizationManager::OnChangeLanguageEvent.Invoke();
        EXPECT_EQ(data.ServerGroup(), "en-3");
        EXPECT_EQ(data.CachedLevelPath(4), Saves() + "/levels/en-3/l_4.dat");
        EXPECT_TRUE(fs::is_directory(Saves() + "/levels/en-3"));
    }
    // A switch after the settings object went reaches nothing.
    service->active["classic_server_groups"] = R"({"10":"en-4"})";
    lm::LocalizationManager::OnChangeLanguageEvent.Invoke();
    // The switch to en-3 created its folder, so a handler still connected after the destructor
    // would have created this one.
    EXPECT_FALSE(fs::exists(Saves() + "/levels/en-4"));
}

TEST(AppDataPaths, AGroupThatIsNoSafeNameIsNotUsed) {
    lmtest::StartGameRemote({{"classic_server_groups", R"({"10":"../../etc"})"}});
    lm::EmbeddedPath none;
    AppData data;
    data.SetEmbeddedPath(&none);
    data.Initialize();
    // The dots and slashes make the name invalid, and language 10 has no other entry to fall back
    // on, so the group is s and the folders stay under Saves.
    EXPECT_EQ(data.ServerGroup(), "s");
    EXPECT_EQ(data.LevelsSavePath(), Saves() + "/levels/s");
    EXPECT_FALSE(fs::exists(Saves() + "/../../etc/l_0.dat"));
}

TEST(AppDataPaths, BuiltByTheContainerWithTheShippedList) {
    lmtest::StartGameRemote();
    auto shipped = std::make_shared<lm::EmbeddedPath>(*lm::EmbeddedPath::Load());
    engine::di::ScopeBuilder builder;
    builder.Instance<lm::EmbeddedPath>(shipped);
    // The test calls neither SetEmbeddedPath nor Initialize on the result. The checks below pass
    // only if the container hands over the shipped list and initialises the object.
    builder.Singleton<AppData>();
    auto scope = engine::di::Scope::Build(std::move(builder));
    auto& data = scope->Resolve<AppData>();
    EXPECT_EQ(AppData::Instance(), &data) << "initialised by the container";
    EXPECT_TRUE(data.IsExistLevel(0)) << "shipped";
    EXPECT_FALSE(data.IsExistLevel(100000));
}

}  // namespace
