#include "game/AppData.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <random>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/di/Scope.h"
#include "engine/io/AppFolders.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameAnalytics.h"
#include "game/economy/GiftProgress.h"
#include "game/loading/LevelHostList.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "game/level/LevelCheck.h"
#include "game/level/SnapshotCheck.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Client {
namespace fs = std::filesystem;
using lm::DateTime;
using lm::PlayerPrefsExtensions;
using lm::ProgressManager::LevelModel;
using lm::ProgressManager::LevelProgress;
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using engine::PlayerPrefs;

namespace {

AppData* g_instance = nullptr;

std::string Combine(std::initializer_list<std::string_view> parts) {
    fs::path p;
    for (auto part : parts) p /= fs::path(part);
    return p.string();
}

void MakeFolder(const std::string& folder) {
    if (!engine::AppFolders::MakePrivateDir(folder)) engine::Log::Error("[AppData] cannot create folder {}", folder);
}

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

std::optional<int> ParseDecimal(std::string_view s) {
    s = TrimBlanks(s);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

AppData::AppData()
    : Coins(Keys::Coins, Remote::GetInt(lm::RemoteKey::coins_count)), Lives(Keys::Lives, 0) {}

AppData::~AppData() {
    if (g_instance == this) g_instance = nullptr;
}

AppData* AppData::Instance() { return g_instance; }

void AppData::Inject(const engine::di::Scope& scope) { _embeddedPath = &scope.Resolve<lm::EmbeddedPath>(); }

FileManager::ScriptablePaths AppData::GetScriptablePaths() { return FileManager::ScriptablePaths::Load(); }

void AppData::Initialize() {
    _filePaths = GetScriptablePaths();
    _savesPath = Combine({engine::AppFolders::PersistentDataPath(), _filePaths.MainFolder(), _filePaths.SavesSubfolder()});
    MakeFolder(_savesPath);

    if (!Remote::FetchedAndActivated()) {
        _fetchConnection = Remote::OnFetchComplete.Connect([this](bool fetched) {
            if (fetched) InitializePaths();
        });
    }
    InitializePaths();

    GameAnalytics::Current().RegisterLevelCounters([] { return PlayerLevel(); }, [] { return ClassicGamesEnded(); });
    if (!g_instance) g_instance = this;
}

void AppData::InitializePaths() {
    _serverGroup = FileManager::ScriptablePaths::ClassicServerGroup();
    _levelsSavePath = Combine({_savesPath, _filePaths.LevelsPath(), _serverGroup});
    _embeddedLevelsSavePath =
        Combine({engine::AppFolders::StreamingAssetsPath(), _filePaths.LevelsPath(), _serverGroup});
    MakeFolder(_levelsSavePath);
    _progressSavePath = Combine({_savesPath, _filePaths.ProgressSavePath()});
    _progressSaveFilePath = Combine({_progressSavePath, _filePaths.ProgressSaveFilename()});
    MakeFolder(_progressSavePath);
}

std::string AppData::CachedLevelPath(int levelNumber) const {
    return Combine({_levelsSavePath, _filePaths.LevelFileName(levelNumber)});
}

std::string AppData::EmbeddedLevelPath(int levelNumber) const {
    return Combine({_embeddedLevelsSavePath, _filePaths.LevelFileName(levelNumber)});
}

std::string AppData::PercentEncodeSegment(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : segment) {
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

std::string AppData::ServerLevelPath(int levelNumber, int expectedNumber) const {
    return PercentEncodeSegment(_filePaths.ServerLevelsPath()) + "/" + PercentEncodeSegment(_serverGroup) + "/" +
           PercentEncodeSegment(std::to_string(expectedNumber)) + "/" +
           PercentEncodeSegment(std::to_string(levelNumber));
}

std::map<int, std::string> AppData::ValidClassicServerGroups() {
    auto groups = Remote::GetClass<RemoteConfig::LanguageServerGroups>(lm::RemoteKey::classic_server_groups);
    return groups ? groups->Groups : std::map<int, std::string>{};
}

std::string AppData::ServersFilePath() const { return Combine({_savesPath, _filePaths.ServersFileName()}); }

std::string AppData::ServersRequestUrl() const {
    const auto& hosts = _filePaths.ServerDefaultUrls();
    if (hosts.empty()) return std::string();
    // Base URLs end in "/" (LevelHostList).
    return hosts.front() + PercentEncodeSegment(_filePaths.ServerApi()) + "/" +
           PercentEncodeSegment(_filePaths.ServersPath());
}

std::optional<std::vector<std::string>> AppData::ReadHostList(std::string_view text) {
    return LevelHostList::Parse(text);
}

bool AppData::IsExistLevel(int levelNumber) const {
    std::error_code ec;
    if (fs::is_regular_file(CachedLevelPath(levelNumber), ec)) return true;
    return _embeddedPath && _embeddedPath->IsFileExist(EmbeddedLevelPath(levelNumber));
}

LevelRequest AppData::CurrentLevelRequest() { return {ClassicGamesEnded(), LevelExpected()}; }

LevelRequest AppData::NextLevelRequest(bool currentLevelIsLooped) {
    return {ClassicGamesEnded() + 1, LevelExpected() + (currentLevelIsLooped ? 0 : 1)};
}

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
    in.passPhrase = _filePaths.ServerPassPhrase();
    return LevelLoadPlan(std::move(in));
}

void AppData::LoadTutorialLevel(const std::function<void(std::optional<LevelModel>)>& onLoaded,
                                std::string_view levelDataString) {
    auto level = lm::LevelCheck::FromText(levelDataString, "tutorial level");
    if (onLoaded) onLoaded(std::move(level));
}

bool AppData::IsExistCurrentProgress() const {
    std::error_code ec;
    return fs::is_regular_file(_progressSaveFilePath, ec);
}

std::string AppData::ProgressBytes(const LevelProgress& progress) { return progress.ToBytes(); }

std::optional<LevelProgress> AppData::ReadProgress(const std::optional<std::string>& bytes) {
    if (!bytes) return std::nullopt;
    return lm::SnapshotCheck::Read(*bytes, "progress file");
}

bool AppData::RemoveProgressFiles(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return true;
    bool all = true;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_directory(fileEc)) continue;
        if (!fs::remove(it->path(), fileEc) && fileEc) {
            engine::Log::Error("[AppData] cannot remove {}", it->path().string());
            all = false;
        }
    }
    if (ec) {
        engine::Log::Error("[AppData] cannot list {}", folder);
        return false;
    }
    return all;
}

std::optional<std::pair<int, int>> AppData::ParseCoinRange(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
    auto a = ParseDecimal(text.substr(0, comma));
    auto b = ParseDecimal(text.substr(comma + 1));
    if (!a || !b) return std::nullopt;
    if (*b < *a) return std::pair{*b, *a};
    return std::pair{*a, *b};
}

int AppData::GetRewardForLevel(int levelsCompleted) {
    if (Scripts::GiftProgress::ReturnLastAndCurrentInfo(levelsCompleted).first != 0) return 0;
    auto range = ParseCoinRange(Remote::GetString(lm::RemoteKey::coins_chest_new));
    if (!range) return DefaultLevelReward;
    std::uniform_int_distribution<int> pick(range->first, range->second);
    return pick(engine::Random::Engine());
}

std::string AppData::GetMonthName(const DateTime& date) {
    static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    const int month = date.Month();
    return month >= 1 && month <= 12 ? kMonths[month - 1] : std::string();
}

// ---- settings ----

lm::ComplexPrefsInt& AppData::ClassicGamesEndedValue() {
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
    return PlayerPrefs::GetInt(Keys::LastGiftPopUp, 0) == 1 ? GiftPopUpType::SpecialGift : GiftPopUpType::FreeGems;
}
void AppData::SetLastGiftPopUp(GiftPopUpType value) { SetIntAndSave(Keys::LastGiftPopUp, static_cast<int>(value)); }

const std::vector<int>& AppData::SupportLanguages() {
    static const std::vector<int> languages = {EnglishLanguage};
    return languages;
}

int AppData::CurrentLanguage() {
    const int stored = PlayerPrefs::GetInt(Keys::CurrentLanguage, EnglishLanguage);
    for (int language : SupportLanguages())
        if (language == stored) return stored;
    return EnglishLanguage;
}
void AppData::SetCurrentLanguagePrefsOnly(int language) { SetIntAndSave(Keys::CurrentLanguage, language); }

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
    return PlayerPrefs::HasKey(fmt::format("fcs_{}", key));
}
void AppData::SetForceShowNewCategory(std::string_view key) {
    PlayerPrefs::SetInt(fmt::format("fcs_{}", key), 1);
    PlayerPrefs::Save();
}

bool AppData::LongtapEnable() { return PlayerPrefsExtensions::GetBool(Keys::LongtapEnable, true); }
void AppData::SetLongtapEnable(bool value) { SetBoolAndSave(Keys::LongtapEnable, value); }

bool AppData::Sound() {
    if (!_sound) _sound = PlayerPrefs::GetInt(Keys::Sound, 1) > 0;
    return *_sound;
}
void AppData::SetSound(bool value) {
    _sound = value;
    if (!OnSoundStateChanged.Empty()) OnSoundStateChanged.Invoke(value);
    PlayerPrefs::SetInt(Keys::Sound, value ? 1 : 0);
}

}  // namespace Client
