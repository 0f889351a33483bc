/*
 * Holds the game's persistent state: settings in the prefs, the running game's progress file, and
 * the places where levels and the host list are found. Initialize works out the folders from the
 * path settings and the server group, then sets up the level hosts, and does the folders again
 * once a remote config fetch succeeds. Level loads gather their facts into a plan that LevelLoader
 * runs, and the variants differ in the inputs they change. Progress saves and removals share a
 * small state object that keeps them in order. File and server work goes through ordered tasks
 * that answer by callback.
 */
#include "game/AppData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <random>

#include <fmt/format.h>

#include "data/DM.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/di/Scope.h"
#include "engine/io/AppFolders.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameAnalytics.h"
#include "game/economy/GiftProgress.h"
#include "game/loading/LevelHostList.h"
#include "game/loading/LevelLoader.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "game/level/LevelCheck.h"
#include "game/level/SnapshotCheck.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/localization/LocalizationManager.h"

namespace Client {
namespace fs = std::filesystem;
using lm::DateTime;
using lm::PlayerPrefsExtensions;
using lm::ProgressManager::LevelModel;
using lm::ProgressManager::LevelProgress;
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using engine::PlayerPrefs;
using lm::DM;
using lm::OrderTaskProvider;
using lm::OrderTaskResultDataType;
using lm::TaskBytes;
using lm::TaskText;

namespace {

// Set by the first AppData to finish Initialize and cleared only by that same object's destructor,
// so a second one neither replaces nor clears it.
AppData* g_instance = nullptr;

std::string Combine(std::initializer_list<std::string_view> parts) {
    // Joins with the platform's separator. An absolute part replaces everything before it, so only
    // the first part should be absolute.
    fs::path p;
    for (auto part : parts) p /= fs::path(part);
    return p.string();
}

// A failure is logged and not passed on, so start-up continues without the folder.
void MakeFolder(const std::string& folder) {
    try {
        DM::InitFolder({folder});
    } catch (const std::exception& e) {
        engine::Log::Error("[AppData] cannot create folder {}: {}", folder, e.what());
    }
}

// The setters built on these helpers save at once, so a setting does not wait for some later save
// of the prefs.
void SetBoolAndSave(const char* key, bool value) {
    PlayerPrefsExtensions::SetBool(key, value);
    PlayerPrefs::Save();
}
void SetIntAndSave(const char* key, std::int32_t value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}
void SetDateAndSave(const char* key, const DateTime& value) {
    PlayerPrefsExtensions::SetDate(key, value);
    PlayerPrefs::Save();
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Reads a whole decimal number with blanks allowed around it. " 12 " gives 12 and "-5" gives -5,
// while "12a", an empty text or a number too large for int gives none.
std::optional<int> ParseDecimal(std::string_view s) {
    s = TrimBlanks(s);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

// The progress file's writes in flight and a removal waiting for them.
struct AppData::ProgressWrites {
    int inFlight = 0;
    bool removeWaiting = false;
    std::string folder;
    std::vector<std::function<void(bool)>> removeEnded;
    // Saves ordered while the removal waits; ordered right after it.
    std::vector<std::function<void()>> held;
};

namespace {

void SettleProgress(const std::shared_ptr<AppData::ProgressWrites>& w);

void OrderProgressSave(const std::shared_ptr<AppData::ProgressWrites>& w, const std::string& path,
                       LevelProgress progress, std::function<void(bool)> onEnded) {
    // Counted before the order is given, since the callback takes it off again and a removal must
    // see this write as running.
    ++w->inFlight;
    auto ended = [w, onEnded = std::move(onEnded)](bool saved) {
        // The count drops before the caller is told, so a removal asked for in onEnded does not
        // wait for this finished write.
        --w->inFlight;
        lm::detail::InvokeCallback("AppData", onEnded, saved);
        // The last write to end starts a waiting removal.
        SettleProgress(w);
    };
    try {
        DM::OrderTask()
            ->GetOrderTaskBuilder<LevelProgress>(OrderTaskProvider::Files, OrderTaskResultDataType::Binary, path, 0)
            .SetSaveObj(std::move(progress))
            .SetCallback(std::function<void(bool)>(ended))
            .BuildAndOrder();
    } catch (const std::exception& e) {
        engine::Log::Error("[AppData] cannot order the progress save: {}", e.what());
        // The task was not ordered, so the end is reported here; otherwise the count would stay up
        // and block every later removal.
        ended(false);
    }
}

// Does the waiting removal once no write is running, since a write ending later would bring the
// file back. Example: with two saves running, a removal and then a third save are asked for. The
// third is held, the count goes from 2 to 0, the files are removed, and only then is the third
// save ordered, so its file remains.
void SettleProgress(const std::shared_ptr<AppData::ProgressWrites>& w) {
    if (!w->removeWaiting || w->inFlight > 0) return;
    w->removeWaiting = false;
    const bool removed = AppData::RemoveProgressFiles(w->folder);
    // Taken out of the shared state before the calls, because a callback may ask for another
    // removal and add to the list being walked.
    auto ended = std::move(w->removeEnded);
    w->removeEnded.clear();
    for (auto& callback : ended) lm::detail::InvokeCallback("AppData", callback, removed);
    // The held orders own the state that owns them; moving them out also ends that circle of
    // ownership once they have run.
    auto held = std::move(w->held);
    w->held.clear();
    for (auto& order : held) order();
}

}  // namespace

AppData::AppData()
    : Coins(Keys::Coins, Remote::GetInt(lm::RemoteKey::coins_count)),
      Lives(Keys::Lives, 0),
      _progressWrites(std::make_shared<ProgressWrites>()) {}

AppData::~AppData() {
    if (g_instance == this) g_instance = nullptr;
}

AppData* AppData::Instance() { return g_instance; }

// Keeps only the address, so the resolved object must outlive this one. Until this is called, no
// shipped level counts as present.
void AppData::Inject(const engine::di::Scope& scope) { _embeddedPath = &scope.Resolve<lm::EmbeddedPath>(); }

std::optional<FileManager::ScriptablePaths> AppData::GetScriptablePaths() {
    return FileManager::ScriptablePaths::Load();
}

const FileManager::ScriptablePaths& AppData::Paths() const {
    // Static, so the returned reference stays valid when no path settings are loaded.
    static const FileManager::ScriptablePaths defaults;
    return _filePaths ? *_filePaths : defaults;
}

void AppData::Initialize() {
    KolbrinAppData::Initialize();

    // The server group may change with the fetched config, so the paths are built from what is
    // known now and again after a successful fetch.
    if (!Remote::FetchedAndActivated()) {
        _fetchConnection = Remote::OnFetchComplete.Connect([this](bool fetched) {
            if (fetched) InitializePaths();
        });
    }
    // Must come before any level or progress access, since the path members are filled here.
    InitializePaths();
    // The default hosts are set first; LoadServersData may replace them later with the saved list
    // and then the server's.
    lm::ServerProvider::InitializeDatabases(Paths().ServerDefaultUrls(), Paths().ServerApi(), "");
    LoadServersData();
    _languageConnection = lm::LocalizationManager::OnChangeLanguageEvent.Connect([this] { OnChangeLanguage(); });

    GameAnalytics::Current().RegisterLevelCounters([] { return PlayerLevel(); }, [] { return ClassicGamesEnded(); });
    // Instance() gives null until this point of the first Initialize.
    if (!g_instance) g_instance = this;
}

// May run more than once: it overwrites each path and makes the folders for the current group.
// Levels are kept in a folder per server group, so the same level number from two groups does not
// collide. The embedded path is only computed, as shipped files are read and not written.
void AppData::InitializePaths() {
    _serverGroup = FileManager::ScriptablePaths::ClassicServerGroup();
    _levelsSavePath = Combine({SavesPath, Paths().LevelsPath(), _serverGroup});
    _embeddedLevelsSavePath =
        Combine({engine::AppFolders::StreamingAssetsPath(), Paths().LevelsPath(), _serverGroup});
    MakeFolder(_levelsSavePath);
    _progressSavePath = Combine({SavesPath, Paths().ProgressSavePath()});
    _progressSaveFilePath = Combine({_progressSavePath, Paths().ProgressSaveFilename()});
    MakeFolder(_progressSavePath);
}

std::string AppData::CachedLevelPath(int levelNumber) const {
    return Combine({_levelsSavePath, Paths().LevelFileName(levelNumber)});
}

std::string AppData::EmbeddedLevelPath(int levelNumber) const {
    return Combine({_embeddedLevelsSavePath, Paths().LevelFileName(levelNumber)});
}

// Encodes one path segment, slashes included, so the separators must be added by the caller. "a
// b/c" becomes "a%20b%2Fc": the blank is 0x20, whose high and low halves pick the digits 2 and 0.
std::string AppData::PercentEncodeSegment(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : segment) {
        // Made unsigned because a negative char is not valid for isalnum and would give a wrong
        // index into kHex.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        }
    }
    return out;
}

// The expected number comes before the level number in the path, the reverse of the parameters.
// For group "g", level 12 and expected 15 the path ends in "g/15/12". It has no host in it.
std::string AppData::ServerLevelPath(int levelNumber, int expectedNumber) const {
    return PercentEncodeSegment(Paths().ServerLevelsPath()) + "/" + PercentEncodeSegment(_serverGroup) + "/" +
           PercentEncodeSegment(std::to_string(expectedNumber)) + "/" +
           PercentEncodeSegment(std::to_string(levelNumber));
}

std::map<int, std::string> AppData::ValidClassicServerGroups() {
    auto groups = Remote::GetClass<RemoteConfig::LanguageServerGroups>(lm::RemoteKey::classic_server_groups);
    return groups ? groups->Groups : std::map<int, std::string>{};
}

std::string AppData::ServersFilePath() const { return Combine({SavesPath, Paths().ServersFileName()}); }

// Uses only the first default host, not the hosts set later. An empty result makes RequestHostList
// do nothing.
std::string AppData::ServersRequestUrl() const {
    const auto& hosts = Paths().ServerDefaultUrls();
    if (hosts.empty()) return std::string();
    // Base URLs end in "/" (LevelHostList).
    return hosts.front() + PercentEncodeSegment(Paths().ServerApi()) + "/" +
           PercentEncodeSegment(Paths().ServersPath());
}

std::optional<std::vector<std::string>> AppData::ReadHostList(std::string_view text) {
    return LevelHostList::Parse(text);
}

namespace {

void RequestHostList(const std::string& file, const std::string& url) {
    if (url.empty()) return;
    try {
        DM::OrderTask()
            ->GetOrderTaskBuilder<TaskText>(OrderTaskProvider::Server, OrderTaskResultDataType::String, url, 0)
            .SetCallback([file](TaskText text) {
                // With no answer, or one that does not parse, both the hosts in use and the saved
                // file stay as they are.
                if (!text) return;
                auto hosts = AppData::ReadHostList(*text);
                if (!hosts) return;
                // The hosts are put to use before the file is written, so a failed write matters
                // only to a later start, which reads the older list.
                lm::ServerProvider::SetDatabaseHosts(*hosts);
                DM::Files()->SaveStringAsync(file, LevelHostList::ToText(*hosts), [file](bool saved) {
                    if (!saved) engine::Log::Warning("[AppData] cannot save the host list to {}", file);
                });
            })
            .BuildAndOrder();
    } catch (const std::exception& e) {
        engine::Log::Error("[AppData] cannot order the host-list request: {}", e.what());
    }
}

}  // namespace

// Reads the saved list first and asks the server only when that read has ended, so the server's
// list, when there is one, is the last to be set. The request goes out whether or not the file
// could be read.
void AppData::LoadServersData() {
    if (!DM::OrderTask() || !DM::Files()) {
        engine::Log::Error("[AppData] the data layer is not started: the default level hosts stay");
        return;
    }
    const std::string file = ServersFilePath();
    const std::string url = ServersRequestUrl();
    try {
        // The callback captures copies of the two strings and not this object, so it can run after
        // AppData is gone.
        DM::OrderTask()
            ->GetOrderTaskBuilder<TaskText>(OrderTaskProvider::Files, OrderTaskResultDataType::String, file, 0)
            .SetCallback([file, url](TaskText text) {
                if (text)
                    if (auto hosts = ReadHostList(*text)) lm::ServerProvider::SetDatabaseHosts(*hosts);
                RequestHostList(file, url);
            })
            .BuildAndOrder();
    } catch (const std::exception& e) {
        engine::Log::Error("[AppData] cannot order the host-list load: {}", e.what());
    }
}

// Plans with the stored expected level and with hosts turned off. The loader's second result,
// whether the level was saved, is not passed on.
void AppData::LoadLocalLevel(int levelNumber, OnLevelLoaded onLoaded, bool skipEmbedded) const {
    LevelLoader::Run(PlanLevelLoad(levelNumber, LevelExpected(), skipEmbedded, false),
                     [onLoaded = std::move(onLoaded)](std::optional<LevelModel> level, bool) {
                         lm::detail::InvokeCallback("AppData", onLoaded, std::move(level));
                     });
}

void AppData::LoadEmbeddedLevel(int levelNumber, OnLevelLoaded onLoaded) const {
    LevelLoadInputs in = PlanLevelLoad(levelNumber, LevelExpected(), false, false).Inputs();
    // Hides a cached copy from the plan, so that it cannot be chosen over the shipped one.
    in.cachedExists = false;
    in.shippedListed = true;  // read it; a missing copy reads as no level
    LevelLoader::Run(LevelLoadPlan(std::move(in)),
                     [onLoaded = std::move(onLoaded)](std::optional<LevelModel> level, bool) {
                         lm::detail::InvokeCallback("AppData", onLoaded, std::move(level));
                     });
}

void AppData::PreloadLevel(int levelNumber, int expectedNumber, const RequestControl&,
                           std::function<void(bool)> onLoaded) const {
    LevelLoadPlan plan = PlanLevelLoad(levelNumber, expectedNumber, false, true);
    // A shipped level with no cached copy needs no work, so success is reported at once, before
    // this method returns and without reading the file.
    if (!plan.Inputs().cachedExists && plan.Inputs().shippedListed) {
        lm::detail::InvokeCallback("AppData", onLoaded, true);
        return;
    }
    // A cached file is read and checked: the load after the preload must find a level.
    LevelLoader::Run(std::move(plan),
                     [onLoaded = std::move(onLoaded)](std::optional<LevelModel> level, bool saved) {
                         // A level that was loaded but not saved counts as a failure, because a
                         // later load would not find it on disk.
                         lm::detail::InvokeCallback("AppData", onLoaded, level.has_value() && saved);
                     });
}

void AppData::LoadServerLevel(int levelNumber, int expectedNumber, const RequestControl&,
                              OnLevelLoaded onLoaded) const {
    // Takes the usual plan and marks both local copies as absent, so the level is not taken from
    // disk even when it is there.
    LevelLoadInputs in = PlanLevelLoad(levelNumber, expectedNumber, true, true).Inputs();
    in.cachedExists = false;
    in.shippedListed = false;
    LevelLoader::Run(
        LevelLoadPlan(std::move(in)),
        [onLoaded = std::move(onLoaded)](std::optional<LevelModel> level, bool) {
            lm::detail::InvokeCallback("AppData", onLoaded, std::move(level));
        },
        false);
}

bool AppData::IsExistLevel(int levelNumber) const {
    std::error_code ec;
    // The error code form does not throw; a path that cannot be examined counts as no file.
    if (fs::is_regular_file(CachedLevelPath(levelNumber), ec)) return true;
    return _embeddedPath && _embeddedPath->IsFileExist(EmbeddedLevelPath(levelNumber));
}

LevelRequest AppData::CurrentLevelRequest() { return {ClassicGamesEnded(), LevelExpected()}; }

// The games ended go up by one in any case, but the expected level only when the current one is
// not a repeat. With 40 ended and 38 expected, the next request is 41 and 39, or 41 and 38 after a
// looped level.
LevelRequest AppData::NextLevelRequest(bool currentLevelIsLooped) {
    return {ClassicGamesEnded() + 1, LevelExpected() + (currentLevelIsLooped ? 0 : 1)};
}

// Gathers what the loader needs, without reading a level. Whether files exist is checked now, so a
// plan should be run soon after it is made; the other load methods adjust a copy of these inputs.
LevelLoadPlan AppData::PlanLevelLoad(int levelNumber, int expectedNumber, bool skipEmbedded, bool useHosts) const {
    LevelLoadInputs in;
    in.number = levelNumber;
    in.expected = expectedNumber;
    in.cachedFile = CachedLevelPath(levelNumber);
    std::error_code ec;
    in.cachedExists = fs::is_regular_file(in.cachedFile, ec);
    in.shippedFile = EmbeddedLevelPath(levelNumber);
    in.shippedListed = _embeddedPath && _embeddedPath->IsFileExist(in.shippedFile);
    in.skipEmbedded = skipEmbedded;
    in.useHosts = useHosts;
    in.serverPath = ServerLevelPath(levelNumber, expectedNumber);
    in.passPhrase = Paths().ServerPassPhrase();
    return LevelLoadPlan(std::move(in));
}

void AppData::LoadTutorialLevel(const std::function<void(std::optional<LevelModel>)>& onLoaded,
                                std::string_view levelDataString) {
    auto level = lm::LevelCheck::FromText(levelDataString, "tutorial level");
    // The text is checked and the callback called before this returns; a text that fails the check
    // gives an empty level.
    if (onLoaded) onLoaded(std::move(level));
}

bool AppData::IsExistCurrentProgress() const {
    std::error_code ec;
    return fs::is_regular_file(_progressSaveFilePath, ec);
}

// Orders the write now, or holds it while a removal waits, so that the removal cannot delete
// progress saved after it was asked for.
void AppData::SaveCurrentProgress(LevelProgress progress, std::function<void(bool)> onEnded) {
    auto w = _progressWrites;
    if (!w->removeWaiting) {
        OrderProgressSave(w, _progressSaveFilePath, std::move(progress), std::move(onEnded));
        return;
    }
    // Keeps the path as it is now, in case the paths are built again before the order runs. The
    // lambda is mutable so that it can move the progress out, which is fine as each held order
    // runs once.
    w->held.push_back([w, path = _progressSaveFilePath, progress = std::move(progress),
                       onEnded = std::move(onEnded)]() mutable {
        OrderProgressSave(w, path, std::move(progress), std::move(onEnded));
    });
}

void AppData::LoadCurrentProgress(std::function<void(std::optional<LevelProgress>)> onLoaded) const {
    try {
        DM::OrderTask()
            ->GetOrderTaskBuilder<TaskBytes>(OrderTaskProvider::Files, OrderTaskResultDataType::Bytes,
                                             _progressSaveFilePath, 0)
            .SetCallback([onLoaded](TaskBytes bytes) {
                std::optional<std::string> raw;
                if (bytes) raw = lm::detail::ToText(*bytes);
                // A missing file and one that fails the check look the same to the caller: both
                // give no progress.
                lm::detail::InvokeCallback("AppData", onLoaded, ReadProgress(raw));
            })
            .BuildAndOrder();
    } catch (const std::exception& e) {
        engine::Log::Error("[AppData] cannot order the progress load: {}", e.what());
        // The caller gets an answer on this way out too, so it is not left waiting for a load that
        // never started.
        lm::detail::InvokeCallback("AppData", onLoaded, std::optional<LevelProgress>());
    }
}

// Removes at once when no write is running, so onEnded may be called before this returns. Removals
// asked for while writes run are done as one, and each caller gets its result.
void AppData::RemoveCurrentProgress(std::function<void(bool)> onEnded) {
    auto w = _progressWrites;
    w->folder = _progressSavePath;
    if (onEnded) w->removeEnded.push_back(std::move(onEnded));
    w->removeWaiting = true;
    SettleProgress(w);
}

std::string AppData::ProgressBytes(const LevelProgress& progress) { return progress.ToBytes(); }

std::optional<LevelProgress> AppData::ReadProgress(const std::optional<std::string>& bytes) {
    if (!bytes) return std::nullopt;
    return lm::SnapshotCheck::Read(*bytes, "progress file");
}

// Deletes the files directly in the folder and leaves subfolders alone. A folder that does not
// exist counts as success, since there is nothing left to remove.
bool AppData::RemoveProgressFiles(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return true;
    bool all = true;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Separate from the loop's own error code, so that one file that cannot be removed does
        // not stop the others from being tried.
        std::error_code fileEc;
        if (it->is_directory(fileEc)) continue;
        // remove also gives false when the file is already gone; only a real error counts as a
        // failure.
        if (!fs::remove(it->path(), fileEc) && fileEc) {
            engine::Log::Error("[AppData] cannot remove {}", it->path().string());
            all = false;
        }
    }
    // Reached when opening or stepping through the folder failed. Some files may be gone by then,
    // but the result is false because the rest were not seen.
    if (ec) {
        engine::Log::Error("[AppData] cannot list {}", folder);
        return false;
    }
    return all;
}

// Reads two numbers with exactly one comma between them, in either order. "50, 20" gives 20 to 50
// and "-5,10" gives 0 to 10, while "10" and "1,2,3" give none.
std::optional<std::pair<int, int>> AppData::ParseCoinRange(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
    auto a = ParseDecimal(text.substr(0, comma));
    auto b = ParseDecimal(text.substr(comma + 1));
    if (!a || !b) return std::nullopt;
    // A reward is never negative.
    const int low = std::max(0, std::min(*a, *b));
    const int high = std::max(0, std::max(*a, *b));
    return std::pair{low, high};
}

int AppData::GetRewardForLevel(int levelsCompleted) {
    // Only a level for which the first number of the gift info is 0 earns coins here.
    if (Scripts::GiftProgress::ReturnLastAndCurrentInfo(levelsCompleted).first != 0) return 0;
    auto range = ParseCoinRange(Remote::GetString(lm::RemoteKey::coins_chest_new));
    if (!range) return DefaultLevelReward;
    // Both ends can be drawn. The distribution needs its low end not above its high end, which
    // ParseCoinRange ensures by sorting the pair.
    std::uniform_int_distribution<int> pick(range->first, range->second);
    return pick(engine::Random::Engine());
}

std::string AppData::GetMonthName(const DateTime& date) {
    static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    // Months count from 1, hence the shift by one; a number outside 1 to 12 gives an empty name.
    // The names are English whatever the current language.
    const int month = date.Month();
    return month >= 1 && month <= 12 ? kMonths[month - 1] : std::string();
}

// ---- settings ----

lm::ComplexPrefsInt& AppData::ClassicGamesEndedValue() {
    // One value for the whole process, made on first use, so the static getter and setter work
    // without an AppData object.
    static lm::ComplexPrefsInt value(Keys::ClassicGamesEnded, 0);
    return value;
}
std::int32_t AppData::ClassicGamesEnded() { return ClassicGamesEndedValue().GetValue(); }
void AppData::SetClassicGamesEnded(std::int32_t value) { ClassicGamesEndedValue().Set(value, true); }

std::int32_t AppData::LevelExpected() { return PlayerPrefs::GetInt(Keys::LevelExpected, 0); }
void AppData::SetLevelExpected(std::int32_t value) { SetIntAndSave(Keys::LevelExpected, value); }

bool AppData::RateUsSubmitted() { return PlayerPrefsExtensions::GetBool(Keys::RateUsSubmitted, false); }
void AppData::SetRateUsSubmitted(bool value) { SetBoolAndSave(Keys::RateUsSubmitted, value); }

bool AppData::TutorialCompleted() { return PlayerPrefsExtensions::GetBool(Keys::TutorialCompleted, false); }
void AppData::SetTutorialCompleted(bool value) { SetBoolAndSave(Keys::TutorialCompleted, value); }

GiftPopUpType AppData::LastGiftPopUp() {
    // Only a stored 1 means the special gift; an unset key or another number falls back to free
    // gems.
    return PlayerPrefs::GetInt(Keys::LastGiftPopUp, 0) == 1 ? GiftPopUpType::SpecialGift : GiftPopUpType::FreeGems;
}
void AppData::SetLastGiftPopUp(GiftPopUpType value) { SetIntAndSave(Keys::LastGiftPopUp, static_cast<int>(value)); }

const std::vector<int>& AppData::SupportLanguages() {
    static const std::vector<int> languages = {EnglishLanguage};
    return languages;
}

// A stored language that is not supported reads as English, but the stored number is left as it
// is.
int AppData::CurrentLanguage() {
    const int stored = PlayerPrefs::GetInt(Keys::CurrentLanguage, EnglishLanguage);
    for (int language : SupportLanguages())
        if (language == stored) return stored;
    return EnglishLanguage;
}
// Stores the number unchecked, as CurrentLanguage checks it on reading, and does not itself tell
// the localization of a change.
void AppData::SetCurrentLanguagePrefsOnly(int language) { SetIntAndSave(Keys::CurrentLanguage, language); }

// MinValue stands for a date that was never stored, so callers must expect it.
DateTime AppData::InstallDate() { return PlayerPrefsExtensions::GetDate(Keys::InstallDate, DateTime::MinValue()); }
void AppData::SetInstallDate(const DateTime& value) { SetDateAndSave(Keys::InstallDate, value); }

bool AppData::PetTutorialShowed() { return PlayerPrefsExtensions::GetBool(Keys::PetTutorialShowed, false); }
void AppData::SetPetTutorialShowed(bool value) { SetBoolAndSave(Keys::PetTutorialShowed, value); }
bool AppData::BoostersTutorialShowed() { return PlayerPrefsExtensions::GetBool(Keys::BoostersTutorialShowed, false); }
void AppData::SetBoostersTutorialShowed(bool value) { SetBoolAndSave(Keys::BoostersTutorialShowed, value); }
bool AppData::FeaturesTutorialShowed() { return PlayerPrefsExtensions::GetBool(Keys::FeaturesTutorialShowed, false); }
void AppData::SetFeaturesTutorialShowed(bool value) { SetBoolAndSave(Keys::FeaturesTutorialShowed, value); }

DateTime AppData::LastWatchNoRewardsWnd() {
    return PlayerPrefsExtensions::GetDate(Keys::LastWatchNoRewardsWnd, DateTime::MinValue());
}
void AppData::SetLastWatchNoRewardsWnd(const DateTime& value) { SetDateAndSave(Keys::LastWatchNoRewardsWnd, value); }

bool AppData::PrivacyPoliceAccepted() { return PlayerPrefsExtensions::GetBool(Keys::PrivacyPoliceAccepted, false); }
void AppData::SetPrivacyPoliceAccepted(bool value) { SetBoolAndSave(Keys::PrivacyPoliceAccepted, value); }

bool AppData::GDPRCompleted() { return PlayerPrefsExtensions::GetBool(Keys::GDPRCompleted, false); }
void AppData::SetGDPRCompleted(bool value) { SetBoolAndSave(Keys::GDPRCompleted, value); }

DateTime AppData::LivesEndRestore() { return PlayerPrefsExtensions::GetDate(Keys::LivesEndRestore, DateTime::MinValue()); }

bool AppData::IsForceShowNewCategory(std::string_view key) {
    // The key's presence is the flag and its value is not looked at. For "animals" the key is
    // "fcs_animals", so both methods must build it the same way.
    return PlayerPrefs::HasKey(fmt::format("fcs_{}", key));
}
void AppData::SetForceShowNewCategory(std::string_view key) {
    PlayerPrefs::SetInt(fmt::format("fcs_{}", key), 1);
    PlayerPrefs::Save();
}

// On unless the player's prefs say otherwise, unlike the other flags here read through GetBool,
// which start as false.
bool AppData::LongtapEnable() { return PlayerPrefsExtensions::GetBool(Keys::LongtapEnable, true); }
void AppData::SetLongtapEnable(bool value) { SetBoolAndSave(Keys::LongtapEnable, value); }

bool AppData::Sound() {
    // The prefs are read only on the first call, and later calls use the kept value. A direct
    // change to the key elsewhere would therefore go unseen, so changes must go through SetSound.
    if (!_sound) _sound = PlayerPrefs::GetInt(Keys::Sound, 1) > 0;
    return *_sound;
}
void AppData::SetSound(bool value) {
    // Set before the event, so a listener that calls Sound() already gets the new state.
    _sound = value;
    if (!OnSoundStateChanged.Empty()) OnSoundStateChanged.Invoke(value);
    PlayerPrefs::SetInt(Keys::Sound, value ? 1 : 0);
}

}  // namespace Client
