// The decisions of a level load carried out over real files: the cache, the
// shipped copy and answers made by the level-host packer; the tutorial level
// and the progress file's contents.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "data/CryptoJsStaticHelper.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/level/LevelCheck.h"
#include "game/level/TutorialLevel.h"
#include "tools/RunCommand.h"

namespace {
namespace fs = std::filesystem;
using Client::AppData;
using Client::LevelLoadAction;
using Client::LevelLoadPlan;
using Client::LevelLoadStep;
using lm::ProgressManager::LevelModel;
using lm::ProgressManager::LevelProgress;
using Strings = std::vector<std::string>;

// The expected traces below spell this number out as themegroup/s/60/60, so a change here has to
// be made in those strings too.
constexpr int kHostLevel = 60;  // the first level that is not shipped

// A missing file, a directory or a failed lookup gives nullopt, while a file that is there but
// empty still goes to ReadFile. The error_code overload keeps a failed lookup from throwing.
std::optional<std::string> ReadIfExists(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return lmtest::ReadFile(path);
}

std::string Shipped(int n) {
    return lmtest::SourceDir() + "/assets/StreamingAssets/levels/s/l_" + std::to_string(n) + ".dat";
}

// What a load came to: the Deliver or Fail step that ended it, and in trace one entry for each
// thing done, in order, so a test can compare the whole route at once.
struct Outcome {
    LevelLoadStep last;
    Strings trace;
};

// Carries the steps out the way the data layer will: files read whole, the
// hosts asked through `hosts` (relative path to answer, nullopt offline).
Outcome Drive(LevelLoadPlan plan, const std::function<std::optional<std::string>(const std::string&)>& hosts) {
    Outcome out;
    // The plan only decides and this loop does the file work: each text read is handed to
    // Continue, which answers with the next step, until a Deliver or Fail step returns.
    LevelLoadStep step = plan.Start();
    for (;;) {
        // The removal comes with the step chosen after a bad cache read, so it is done before that
        // step's own action: "read cache", "remove cache", "request ...". Done after the switch,
        // it would delete the copy a Deliver step has just saved, and a Fail step would return
        // without it.
        if (step.removeCachedFile) {
            fs::remove(plan.Inputs().cachedFile);
            out.trace.push_back("remove cache");
        }
        std::optional<std::string> text;
        switch (step.action) {
            case LevelLoadAction::ReadCache: out.trace.push_back("read cache"); text = ReadIfExists(step.target); break;
            case LevelLoadAction::ReadShipped:
                out.trace.push_back("read shipped");
                text = ReadIfExists(step.target);
                break;
            case LevelLoadAction::RequestHosts:
                out.trace.push_back("request " + step.target);
                text = hosts(step.target);
                break;
            case LevelLoadAction::Deliver:
                // Here target is the cache file to write, not a source to read. The write has to
                // come before the step is moved into out.last, which takes target and cacheText
                // with it.
                if (step.cache) {
                    lmtest::WriteFile(step.target, step.cacheText);
                    out.trace.push_back("save cache");
                }
                out.trace.push_back("deliver");
                out.last = std::move(step);
                return out;
            case LevelLoadAction::Fail:
                out.trace.push_back("fail");
                out.last = std::move(step);
                return out;
        }
        // Reached only after a read or a request, since Deliver and Fail return above. A nullopt
        // text tells the plan that this source had nothing.
        step = plan.Continue(text);
    }
}

// Each test builds a plan from data and lets Drive carry it out, with either the packed folder
// (HostFn) or one fixed reply (Answer) playing the level hosts.
class AppDataLevels : public ::testing::Test {
protected:
    void SetUp() override {
        lmtest::StartGameRemote();
        shipped = *lm::EmbeddedPath::Load();
        data = std::make_unique<AppData>();
        // AppData is given the address of a member, so shipped is declared before data and is
        // destroyed after it.
        data->SetEmbeddedPath(&shipped);
        data->Initialize();
    }

    // Levels 0..kHostLevel packed for the level hosts with the game's pass
    // phrase; level kHostLevel is shipped level 0 under another key.
    void PackHost() {
        const std::string levels = dir / "levels";
        for (int n = 0; n < kHostLevel; ++n) lmtest::WriteFile(levels + "/l_" + std::to_string(n) + ".dat", lmtest::ReadFile(Shipped(n)));
        auto extra = lm::LevelCheck::FromText(lmtest::ReadFile(Shipped(0)), "shipped");
        ASSERT_TRUE(extra);
        // Level 60 otherwise has the content of shipped level 0, so this key is how the tests
        // recognise that the delivered level came from the packed host.
        extra->Key = 777;
        lmtest::WriteFile(levels + "/l_" + std::to_string(kHostLevel) + ".dat", extra->ToJsonText());
        // The phrase is taken from the same Paths() that the load uses, so what the packer
        // encrypts can be decrypted by the plan.
        lmtest::WriteFile(dir / "pass", data->Paths().ServerPassPhrase() + "\n");
        const std::string tool = std::string(LM_BINARY_DIR) + "/levelpack";
        auto r = lmtest::RunCommand(lmtest::ShellQuote(tool) + " --levels " + lmtest::ShellQuote(levels) + " --out " +
                                    lmtest::ShellQuote(dir / "host") + " --pass-file " +
                                    lmtest::ShellQuote(dir / "pass") + " 2>&1");
        // The redirect above puts the tool's error output into r.out as well, so it shows up here.
        // A fatal assertion leaves only PackHost; the calling test is marked failed but runs on.
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    // The packed host folder as a level host that counts its requests.
    std::optional<std::string> Host(const std::string& path) {
        // Counted before the lookup, so a request for a file the host does not have counts too.
        ++requests;
        return ReadIfExists(dir / ("host/" + data->Paths().ServerApi() + "/" + path));
    }
    std::function<std::optional<std::string>(const std::string&)> HostFn() {
        return [this](const std::string& p) { return Host(p); };
    }
    // Gives the same reply whatever path is asked for, and leaves requests untouched.
    static std::function<std::optional<std::string>(const std::string&)> Answer(std::optional<std::string> text) {
        return [text](const std::string&) { return text; };
    }

    lmtest::TempDir dir;
    lm::EmbeddedPath shipped;
    std::unique_ptr<AppData> data;
    int requests = 0;
};

TEST_F(AppDataLevels, AShippedLevelIsReadFromTheShippedCopy) {
    ASSERT_FALSE(fs::exists(data->CachedLevelPath(5)));
    EXPECT_TRUE(data->IsExistLevel(5));
    // The arguments are the level's number, its expected number, whether to skip the shipped copy,
    // and whether the hosts may be asked. The hosts are allowed here, so the zero request count
    // shows that the shipped copy was enough.
    auto out = Drive(data->PlanLevelLoad(5, 5, false, true), HostFn());
    EXPECT_EQ(out.trace, (Strings{"read shipped", "deliver"}));
    ASSERT_TRUE(out.last.level);
    EXPECT_EQ(*out.last.level, *lm::LevelCheck::FromText(lmtest::ReadFile(Shipped(5)), "source"));
    EXPECT_EQ(requests, 0);

    // Skipping the shipped copy, without hosts: no level, though it exists.
    out = Drive(data->PlanLevelLoad(5, 5, true, false), HostFn());
    EXPECT_EQ(out.trace, (Strings{"fail"}));
}

TEST_F(AppDataLevels, ALevelFromTheHostsIsCheckedCachedAndThenFoundOnTheDevice) {
    PackHost();
    const auto request = Client::LevelRequest{kHostLevel, kHostLevel};
    EXPECT_FALSE(data->IsExistLevel(request.number));
    auto out = Drive(data->PlanLevelLoad(request.number, request.expected, false, false), HostFn());
    EXPECT_EQ(out.trace, (Strings{"fail"})) << "offline, nothing on the device";

    out = Drive(data->PlanLevelLoad(request.number, request.expected, false, true), HostFn());
    EXPECT_EQ(out.trace, (Strings{"request themegroup/s/60/60", "save cache", "deliver"}));
    ASSERT_TRUE(out.last.level);
    EXPECT_EQ(out.last.level->Key, 777);
    EXPECT_EQ(out.last.target, data->CachedLevelPath(kHostLevel));
    // The cache holds the level as JSON.
    EXPECT_EQ(LevelModel::FromJsonText(lmtest::ReadFile(data->CachedLevelPath(kHostLevel))), out.last.level);
    // The same question was answered with false before the download; level 60 is not in the
    // shipped list, so the cached file alone makes the difference.
    EXPECT_TRUE(data->IsExistLevel(kHostLevel));

    // The prefetch of a cached level sends no request.
    requests = 0;
    out = Drive(data->PlanLevelLoad(kHostLevel, kHostLevel, false, true), HostFn());
    EXPECT_EQ(out.trace, (Strings{"read cache", "deliver"}));
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(out.last.level->Key, 777);
}

TEST_F(AppDataLevels, ADamagedCachedLevelIsRemovedAndLoadedAgain) {
    PackHost();
    // Three kinds of damage: JSON cut off in the middle, an empty file, and JSON that parses but
    // gives the two-letter word AB a single cell, which only the level check can notice.
    for (const std::string& damage : Strings{"{\"key\": 1, \"lev", "",
                                     R"({"key":5,"level":{"matrix":[["A"]],"indices":[[[0,0]]],"words":["AB"],"questions":["q"]}})"}) {
        // A shipped level: its shipped copy takes over.
        lmtest::WriteFile(data->CachedLevelPath(3), damage);
        auto out = Drive(data->PlanLevelLoad(3, 3, false, true), HostFn());
        EXPECT_EQ(out.trace, (Strings{"read cache", "remove cache", "read shipped", "deliver"}));
        ASSERT_TRUE(out.last.level);
        EXPECT_EQ(*out.last.level, *lm::LevelCheck::FromText(lmtest::ReadFile(Shipped(3)), "source"));
        // A level taken from the shipped copy is not written to the cache, so the removed file
        // stays away.
        EXPECT_FALSE(fs::exists(data->CachedLevelPath(3)));

        // A downloaded level: the hosts are asked again and the cache mended.
        lmtest::WriteFile(data->CachedLevelPath(kHostLevel), damage);
        out = Drive(data->PlanLevelLoad(kHostLevel, kHostLevel, false, true), HostFn());
        EXPECT_EQ(out.trace, (Strings{"read cache", "remove cache", "request themegroup/s/60/60", "save cache", "deliver"}));
        ASSERT_TRUE(out.last.level);
        EXPECT_TRUE(lm::LevelCheck::FromText(lmtest::ReadFile(data->CachedLevelPath(kHostLevel)), "cache"));

        // Offline: no level now, but the bad file is gone, so the retry does not meet it again.
        lmtest::WriteFile(data->CachedLevelPath(kHostLevel), damage);
        out = Drive(data->PlanLevelLoad(kHostLevel, kHostLevel, false, false), HostFn());
        EXPECT_EQ(out.trace, (Strings{"read cache", "remove cache", "fail"}));
        EXPECT_FALSE(data->IsExistLevel(kHostLevel));
    }
}

TEST_F(AppDataLevels, HostAnswersThatAreNoLevel) {
    const std::string pass = data->Paths().ServerPassPhrase();
    using Crypto = lm::StaticHelpers::CryptoJsStaticHelper;
    // This parses as a level, but the word BA starts with B while its first cell, 0,0, holds A.
    const std::string unplayable =
        R"({"key":5,"level":{"matrix":[["A","B"]],"indices":[[[0,0],[0,1]]],"words":["BA"],"questions":["q"]}})";
    const std::map<std::string, std::optional<std::string>> answers = {
        {"no answer", std::nullopt},
        {"empty", std::string()},
        {"garbage", std::string("<html>502 Bad Gateway</html>")},
        {"another pass phrase", Crypto::EncryptAes(lmtest::ReadFile(Shipped(0)), "not-the-pass-phrase")},
        {"not JSON inside", Crypto::EncryptAes("hello", pass)},
        {"fails the level check", Crypto::EncryptAes(unplayable, pass)},
    };
    for (const auto& [what, answer] : answers) {
        // Every case starts without a cached file, because the one before saved nothing; that is
        // why no trace begins with "read cache".
        auto out = Drive(data->PlanLevelLoad(kHostLevel, kHostLevel, false, true), Answer(answer));
        EXPECT_EQ(out.trace, (Strings{"request themegroup/s/60/60", "fail"})) << what;
        EXPECT_FALSE(out.last.level) << what;
        EXPECT_FALSE(fs::exists(data->CachedLevelPath(kHostLevel))) << what << ": nothing is cached";
    }
    // The same encryption of a playable level is accepted, so the cases above
    // fail for their content alone.
    auto good = Drive(data->PlanLevelLoad(kHostLevel, kHostLevel, false, true),
                      Answer(Crypto::EncryptAes(lmtest::ReadFile(Shipped(0)), pass)));
    EXPECT_EQ(good.trace.back(), "deliver");
}

TEST_F(AppDataLevels, AShippedListEntryWithoutItsFileFallsToTheHosts) {
    PackHost();
    lm::EmbeddedPath listed;
    listed.SetPaths({"levels/s/l_" + std::to_string(kHostLevel) + ".dat"});
    data->SetEmbeddedPath(&listed);
    // The answer comes from the list alone: the file it names is not there, which the load finds
    // out only when "read shipped" yields no text.
    EXPECT_TRUE(data->IsExistLevel(kHostLevel));
    auto out = Drive(data->PlanLevelLoad(kHostLevel, kHostLevel, false, true), HostFn());
    EXPECT_EQ(out.trace, (Strings{"read shipped", "request themegroup/s/60/60", "save cache", "deliver"}));
}

TEST_F(AppDataLevels, LevelNumbersToLoadAndPrefetch) {
    // The two counters differ on purpose, so a mix-up would show. With 14 games ended and 11
    // expected, the next request is number 15 with expected 12, or still 11 when the flag is true.
    AppData::SetClassicGamesEnded(14);
    AppData::SetLevelExpected(11);
    EXPECT_EQ(AppData::CurrentLevelRequest(), (Client::LevelRequest{14, 11}));
    EXPECT_EQ(AppData::NextLevelRequest(false), (Client::LevelRequest{15, 12}));
    EXPECT_EQ(AppData::NextLevelRequest(true), (Client::LevelRequest{15, 11}));
    // The expected number comes first in the path and the level's number last, an order that 60/60
    // in the other tests cannot show.
    EXPECT_EQ(data->PlanLevelLoad(15, 12, false, true).Inputs().serverPath, "themegroup/s/12/15");
}

TEST_F(AppDataLevels, TheTutorialLevel) {
    std::vector<std::optional<LevelModel>> got;
    AppData::LoadTutorialLevel([&](std::optional<LevelModel> m) { got.push_back(std::move(m)); },
                               lm::TutorialLevel::Text());
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->Key, lm::TutorialLevel::kKey);
    EXPECT_EQ(got[0]->level.words, (Strings{"HAVE", "NICE", "DAY", "FRIEND"}));
    // Unreadable text still calls the callback once, with nullopt, before the function returns, so
    // a caller is not left waiting.
    AppData::LoadTutorialLevel([&](std::optional<LevelModel> m) { got.push_back(std::move(m)); }, "{not json");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[1]);
}

TEST_F(AppDataLevels, TheProgressFileContentAndItsRemoval) {
    LevelProgress progress;
    progress.Number = 4;
    progress.SizeX = 6;
    progress.SizeY = 7;
    progress.InsertedWords = {{"HAVE", 2, 5}};
    progress.BoneKey = -1;
    EXPECT_EQ(AppData::ReadProgress(AppData::ProgressBytes(progress)), progress);
    EXPECT_FALSE(AppData::ReadProgress(std::nullopt));
    EXPECT_FALSE(AppData::ReadProgress(std::string("not a snapshot")));
    // The first 20 bytes alone are refused as a whole; no partly filled progress comes back.
    EXPECT_FALSE(AppData::ReadProgress(AppData::ProgressBytes(progress).substr(0, 20))) << "truncated";

    // Removing empties the folder and keeps it.
    EXPECT_FALSE(data->IsExistCurrentProgress());
    lmtest::WriteFile(data->ProgressSaveFilePath(), AppData::ProgressBytes(progress));
    // A second file beside the snapshot shows that the removal clears the whole folder and not
    // just the progress file.
    lmtest::WriteFile(data->ProgressSaveFilePath() + ".tmp", "left over");
    EXPECT_TRUE(data->IsExistCurrentProgress());
    EXPECT_TRUE(AppData::RemoveProgressFiles(data->ProgressSavePath()));
    EXPECT_FALSE(data->IsExistCurrentProgress());
    EXPECT_TRUE(fs::is_directory(data->ProgressSavePath()));
    EXPECT_TRUE(fs::is_empty(data->ProgressSavePath()));
    // No folder at all is no error.
    fs::remove_all(data->ProgressSavePath());
    EXPECT_TRUE(AppData::RemoveProgressFiles(data->ProgressSavePath()));
}

}  // namespace
