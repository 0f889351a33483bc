#pragma once
// AppData: the game's persisted settings and its door to level files.
//
// Settings live in the preference store. Those that are read before the
// game's dependency scope exists (and all the plain ones) are static
// accessors over the store; every setter flushes the store unless noted.
// The coins and lives are instance values with a visible copy.
//
// The app-data base finds the paths asset and makes the saves folder; the
// paths are computed again after a successful remote fetch (when the values
// were not fetched yet at start) and after every language change.
//
// Files, under the saves folder (persistent data / "LocalContainer" / "Saves"):
//   levels/<group>/l_<N>.dat   cached level records (JSON)
//   p/p.dat                    the in-level progress (binary record)
//   ser.dat                    the level-host list (JSON array)
// Shipped levels: streaming assets / levels/<group>/l_<N>.dat, known from
// the shipped-file list (EmbeddedPath).
//
// Registered as a singleton of the game's scope: the container injects the
// shipped-file list and calls Initialize after the object factory and before
// the wallet. Remote configuration must be started before it is built.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/KolbrinAppData.h"
#include "engine/core/Event.h"
#include "engine/di/Injection.h"
#include "game/loading/LevelLoadPlan.h"
#include "game/ScriptablePaths.h"
#include "game/level/EmbeddedPath.h"
#include "game/level/LevelModel.h"
#include "game/level/LevelProgress.h"
#include "runtime/DateTime.h"
#include "runtime/prefs/ComplexPrefsInt.h"

namespace engine::di {
class Scope;
}
namespace lm {
class ServerRequestControl;
}

namespace Client {

enum class GiftPopUpType { FreeGems = 0, SpecialGift = 1 };

// A level to load: its number in the classic sequence and the host-side index.
struct LevelRequest {
    int number = 0;
    int expected = 0;
    bool operator==(const LevelRequest&) const = default;
};

class AppData : public lm::KolbrinAppData<FileManager::ScriptablePaths>,
                public engine::di::IInjectable,
                public engine::di::IInitializable {
public:
    // The language enumeration's number of English.
    static constexpr int EnglishLanguage = 10;

    struct Keys {
        static constexpr const char* ClassicGamesEnded = "cpl";
        static constexpr const char* LevelExpected = "lexp";
        static constexpr const char* RateUsSubmitted = "rus";
        static constexpr const char* TutorialCompleted = "tc";
        static constexpr const char* LastGiftPopUp = "lgs";
        static constexpr const char* CurrentLanguage = "lang";
        static constexpr const char* InstallDate = "innstdk";
        static constexpr const char* PetTutorialShowed = "pet_tut_showed";
        static constexpr const char* BoostersTutorialShowed = "boost_tut_showed";
        static constexpr const char* FeaturesTutorialShowed = "boost_2_tut_showed";
        static constexpr const char* LastWatchNoRewardsWnd = "last_no_reward_wnd";
        static constexpr const char* PrivacyPoliceAccepted = "ppa";
        static constexpr const char* Coins = "ccc";
        static constexpr const char* Lives = "lcc";
        static constexpr const char* GDPRCompleted = "gdprc";
        static constexpr const char* LivesEndRestore = "alrt";
        static constexpr const char* ForceShowNewCategory = "fcs_{0}";
        static constexpr const char* LongtapEnable = "local_longtap_enable";
        static constexpr const char* Sound = "settings_sound";
    };

    // The coin balance takes the remote coins_count as its default now.
    AppData();
    ~AppData() override;
    AppData(const AppData&) = delete;
    AppData& operator=(const AppData&) = delete;

    // The first initialised instance; nullptr before.
    static AppData* Instance();

    void Inject(const engine::di::Scope& scope) override;
    void SetEmbeddedPath(const lm::EmbeddedPath* embeddedPath) { _embeddedPath = embeddedPath; }
    // The base's start (paths asset, saves folder), the level and progress
    // paths, the level hosts, the language-changed subscription and the
    // level counters for analytics.
    void Initialize() override;

    // ---- paths ----
    // The paths asset; its defaults before Initialize.
    const FileManager::ScriptablePaths& Paths() const;
    // Loads "Configs/ScriptablePaths"; throws std::runtime_error without it.
    std::optional<FileManager::ScriptablePaths> GetScriptablePaths() override;
    void InitializePaths();
    // Runs InitializePaths; subscribed to the localisation's language-changed event.
    void OnChangeLanguage() { InitializePaths(); }
    const std::string& LevelsSavePath() const { return _levelsSavePath; }
    const std::string& EmbeddedLevelsSavePath() const { return _embeddedLevelsSavePath; }
    const std::string& ProgressSavePath() const { return _progressSavePath; }
    const std::string& ProgressSaveFilePath() const { return _progressSaveFilePath; }
    std::string CachedLevelPath(int levelNumber) const;
    std::string EmbeddedLevelPath(int levelNumber) const;
    // The request path of a level under the hosts' API prefix,
    // "themegroup/<group>/<expected>/<N>", every segment percent-encoded.
    std::string ServerLevelPath(int levelNumber, int expectedNumber) const;
    // The group used by the paths computed last.
    const std::string& ServerGroup() const { return _serverGroup; }
    // The remote table from language number to group ({} when it gives nothing).
    static std::map<int, std::string> ValidClassicServerGroups();
    // A URL path segment with everything but A-Z a-z 0-9 - . _ ~ percent-encoded.
    static std::string PercentEncodeSegment(std::string_view segment);

    // ---- host list ----
    std::string ServersFilePath() const;
    // first default host / "db" / "servers", used as given.
    std::string ServersRequestUrl() const;
    // A "ser.dat" text or "db/servers" answer as the new host list; nullopt
    // leaves the hosts in use (and "ser.dat") as they are.
    static std::optional<std::vector<std::string>> ReadHostList(std::string_view text);
    // Loads "ser.dat" (a list in it becomes the host list), then requests
    // ServersRequestUrl as given; an accepted answer becomes the host list and
    // is saved to "ser.dat". Needs the data facade (DM).
    void LoadServersData();

    // ---- levels ----
    // The cached file exists or the shipped-file list holds the shipped copy.
    bool IsExistLevel(int levelNumber) const;
    // What the main menu loads: (ClassicGamesEnded, LevelExpected).
    static LevelRequest CurrentLevelRequest();
    // The prefetch when a level starts: the next number, the next expected
    // index unless the current level is looped.
    static LevelRequest NextLevelRequest(bool currentLevelIsLooped);
    // The decisions of one load. useHosts: the hosts may be asked (the
    // caller is online and wants them).
    LevelLoadPlan PlanLevelLoad(int levelNumber, int expectedNumber, bool skipEmbedded, bool useHosts) const;
    // Parses and checks the level text and calls onLoaded with it (or none) at once.
    using OnLevelLoaded = std::function<void(std::optional<lm::ProgressManager::LevelModel>)>;
    using RequestControl = std::shared_ptr<lm::ServerRequestControl>;
    // The cached file, else (unless skipEmbedded) the shipped copy; a damaged
    // cached file is removed first. Never asks the hosts.
    void LoadLocalLevel(int levelNumber, OnLevelLoaded onLoaded, bool skipEmbedded) const;
    // The shipped copy only.
    void LoadEmbeddedLevel(int levelNumber, OnLevelLoaded onLoaded) const;
    // Makes sure the level is on the device: true at once for a shipped
    // level that is not cached; a cached file is read and checked first (a
    // damaged one is removed and the level is taken as if it were not
    // cached); else the level hosts are asked and onLoaded gets whether the
    // checked level was saved to the cache. The request control is accepted
    // and not passed on.
    void PreloadLevel(int levelNumber, int expectedNumber, const RequestControl& requestControl,
                      std::function<void(bool)> onLoaded) const;
    // The level hosts only, through the all-hosts queue; nothing is cached.
    void LoadServerLevel(int levelNumber, int expectedNumber, const RequestControl& requestControl,
                         OnLevelLoaded onLoaded) const;
    static void LoadTutorialLevel(const std::function<void(std::optional<lm::ProgressManager::LevelModel>)>& onLoaded,
                                  std::string_view levelDataString);

    // ---- in-level progress ----
    bool IsExistCurrentProgress() const;
    // Orders the binary save of the snapshot to the progress file (Files, priority 0).
    void SaveCurrentProgress(lm::ProgressManager::LevelProgress progress, std::function<void(bool)> onEnded = nullptr);
    // The progress file through the Files queue; none for a missing, foreign or damaged file.
    void LoadCurrentProgress(std::function<void(std::optional<lm::ProgressManager::LevelProgress>)> onLoaded) const;
    // Empties the progress folder once every snapshot save ordered before
    // has ended; saves ordered meanwhile wait for the removal, so a snapshot
    // saved just before a win never outlives it. onEnded: every file went.
    void RemoveCurrentProgress(std::function<void(bool)> onEnded = nullptr);
    static std::string ProgressBytes(const lm::ProgressManager::LevelProgress& progress);
    // The progress file's bytes as a snapshot; none for a missing, foreign or damaged file.
    static std::optional<lm::ProgressManager::LevelProgress> ReadProgress(const std::optional<std::string>& bytes);
    // Deletes every file in the folder and keeps the folder; a missing folder
    // is no error. False when a file could not be removed.
    static bool RemoveProgressFiles(const std::string& folder);
    // The progress file's writes in flight (AppData.cpp).
    struct ProgressWrites;

    // ---- rewards and texts ----
    // Coins for a won level (n: completed levels including it): a random
    // amount from the remote coins_chest_new range on a gift step, else 0.
    static int GetRewardForLevel(int levelsCompleted);
    static constexpr int DefaultLevelReward = 15;
    // "a,b" as the ordered range [min, max] with both ends at least 0;
    // blanks around the parts allowed.
    static std::optional<std::pair<int, int>> ParseCoinRange(std::string_view text);
    static std::string GetMinutesFormat() { return "{0:D2}m {1:D2}s"; }
    static std::string GetHoursFormat() { return "{0:D2}h {1:D2}m"; }
    static std::string GetDaysFormat() { return "{0:D1}d {1:D2}h"; }
    static std::string GetMonthName(const lm::DateTime& date);
    static std::string ClassicServerGroup() { return std::string(); }
    static std::string QuizServerGroup() { return std::string(); }

    // ---- settings ----
    static std::int32_t ClassicGamesEnded();
    // Sets the count with its visible copy. Does not flush: the win's
    // bookkeeping flushes once after all its writes.
    static void SetClassicGamesEnded(std::int32_t value);
    // The completed-level counter with its visible copy.
    static lm::ComplexPrefsInt& ClassicGamesEndedValue();
    static std::int32_t PlayerLevel() { return ClassicGamesEnded() + 1; }
    static std::int32_t LevelExpected();
    static void SetLevelExpected(std::int32_t value);
    static bool RateUsSubmitted();
    static void SetRateUsSubmitted(bool value);
    static bool TutorialCompleted();
    static void SetTutorialCompleted(bool value);
    static GiftPopUpType LastGiftPopUp();
    static void SetLastGiftPopUp(GiftPopUpType value);
    // The stored language when the game offers it, else English.
    static int CurrentLanguage();
    // Stores the language as it is (the boot stores the device's one).
    static void SetCurrentLanguagePrefsOnly(int language);
    static const std::vector<int>& SupportLanguages();
    static lm::DateTime InstallDate();
    static void SetInstallDate(const lm::DateTime& value);
    static bool PetTutorialShowed();
    static void SetPetTutorialShowed(bool value);
    static bool BoostersTutorialShowed();
    static void SetBoostersTutorialShowed(bool value);
    static bool FeaturesTutorialShowed();
    static void SetFeaturesTutorialShowed(bool value);
    static lm::DateTime LastWatchNoRewardsWnd();
    static void SetLastWatchNoRewardsWnd(const lm::DateTime& value);
    static bool PrivacyPoliceAccepted();
    static void SetPrivacyPoliceAccepted(bool value);
    // Kept for other builds; nothing in this game calls them.
    static bool GDPRCompleted();
    static void SetGDPRCompleted(bool value);
    static lm::DateTime LivesEndRestore();
    static bool IsForceShowNewCategory(std::string_view key);
    static void SetForceShowNewCategory(std::string_view key);
    static bool LongtapEnable();
    static void SetLongtapEnable(bool value);
    // Read once from the store; the setter does not flush.
    static bool Sound();
    static void SetSound(bool value);
    static inline engine::Event<bool> OnSoundStateChanged;

    lm::ComplexPrefsInt Coins;
    lm::ComplexPrefsInt Lives;

    // In memory only.
    bool IsShowedLogoMainScreen = false;
    static inline bool IsHidedSplashScreen = false;
    static inline bool IsNeedShowPetPrompt = false;
    static inline bool SkipReward = false;
    static inline bool SkipInter = false;

private:
    const lm::EmbeddedPath* _embeddedPath = nullptr;
    std::string _serverGroup;
    std::string _levelsSavePath;
    std::string _embeddedLevelsSavePath;
    std::string _progressSavePath;
    std::string _progressSaveFilePath;
    engine::Connection _fetchConnection;
    engine::Connection _languageConnection;
    std::shared_ptr<ProgressWrites> _progressWrites;
    static inline std::optional<bool> _sound;
};

}  // namespace Client
